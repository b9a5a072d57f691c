// The HTTP client against a real server on 127.0.0.1, the asynchronous hand-over, and
// the fake network of the driver.
#include "platform/http.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "engine/runtime.h"
#include "helpers.h"
#include "platform/os.h"
#include "platform/settings.h"

namespace vz {
namespace {

using test::PlatformTest;

// A tiny HTTP/1.0 server: one thread per connection, answers by path.
class LocalServer {
 public:
  // Listening starts before the acceptor thread does, so a client that connects at once waits in
  // the backlog instead of being refused.
  LocalServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // The port stays zero, which lets the kernel pick a free one; getsockname then reads it back
    // for Url.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener_, 16) != 0)
      throw std::runtime_error("cannot listen");
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { Accept(); });
  }
  // The order matters: stop_ frees the accept loop and any handler held in /slow, and the acceptor
  // is joined before connections_ is walked, because it is the thread that adds to that list.
  ~LocalServer() {
    stop_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    acceptor_.join();
    std::lock_guard lock(mutex_);
    for (auto& t : connections_) t.join();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int requests() const { return requests_; }

 private:
  void Accept() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      // The 50 ms limit makes the loop look at stop_ regularly even when no client connects.
      if (::poll(&p, 1, 50) <= 0) continue;
      int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      std::lock_guard lock(mutex_);
      connections_.emplace_back([this, fd] { Serve(fd); });
    }
  }
  // Runs on its own thread per connection, so a client stuck on /slow does not hold up the others.
  // It answers one request and closes the socket.
  void Serve(int fd) {
    std::string request;
    char buf[4096];
    // A request may arrive in pieces, so reading goes on until the blank line that ends the
    // headers. Request bodies are not read.
    while (request.find("\r\n\r\n") == std::string::npos) {
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<size_t>(n));
    }
    ++requests_;
    // Skips the four characters of "GET " and stops at the next space: in "GET /ok HTTP/1.1" that
    // space is at index 7, so three characters, "/ok", are taken.
    std::string path = request.substr(4, request.find(' ', 4) - 4);
    std::string status = "200 OK", body, extra;
    if (path == "/ok") {
      body = "hello";
    } else if (path.rfind("/status/", 0) == 0) {
      status = path.substr(8) + " Whatever";
      body = "error page";
    } else if (path.rfind("/big/", 0) == 0) {
      body.assign(std::stoul(path.substr(5)), 'b');
    } else if (path == "/slow") {
      while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      ::close(fd);
      return;
    } else if (path.rfind("/redirect/", 0) == 0) {
      // Counts down one hop per request: /redirect/2 leads to /redirect/1, then to /redirect/0,
      // which answers. The number is thus how many redirects the client must follow.
      int n = std::stoi(path.substr(10));
      if (n > 0) {
        status = "302 Found";
        extra = "Location: /redirect/" + std::to_string(n - 1) + "\r\n";
      } else {
        body = "arrived";
      }
    } else if (path == "/to-file") {
      status = "302 Found";
      extra = "Location: file:///etc/passwd\r\n";
    } else {
      status = "404 Not Found";
    }
    std::string answer = "HTTP/1.0 " + status +
                         "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extra +
                         "Connection: close\r\n\r\n" + body;
    size_t done = 0;
    while (done < answer.size()) {
      // send may take only part of the answer, hence the loop. MSG_NOSIGNAL matters because a
      // client may hang up early, for instance on a body that is too big; the resulting SIGPIPE
      // would end the whole test process.
      ssize_t n = ::send(fd, answer.data() + done, answer.size() - done, MSG_NOSIGNAL);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::close(fd);
  }

  int listener_ = -1;
  int port_ = 0;
  // Atomic because the test thread sets it while the acceptor and the connection threads poll it.
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::thread acceptor_;
  // Guards connections_, which the acceptor extends and the destructor joins.
  std::mutex mutex_;
  std::vector<std::thread> connections_;
};

// Binds to a port the kernel picks, notes its number and closes the socket without ever listening,
// so a connection to that port is refused.
int ClosedPort() {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  int port = ntohs(addr.sin_port);
  ::close(s);
  return port;
}

class HttpTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // Written before Install, next to the shipped settings; the version address in those settings
    // leads to this file.
    test::WriteFile(shipped() + "/version.json", R"({"versionCode": "1.5"})");
    Install(false);
  }
  // As a fixture member it outlives TearDown, so the platform is shut down while the server is
  // still up.
  LocalServer server_;
};

TEST_F(HttpTest, AnswersByStatusAndBody) {
  struct Case {
    std::string path;
    HttpOutcome outcome;
    long status;
    std::string body;
  };
  // An HTTP error status still counts as Done, because the server did answer. The pairs mark the
  // limits: 65536 bytes pass and 65537 fail, five redirects are followed and a sixth is not. A
  // redirect to a file address is refused as well.
  const Case cases[] = {
      {"/ok", HttpOutcome::Done, 200, "hello"},
      {"/status/404", HttpOutcome::Done, 404, "error page"},
      {"/status/500", HttpOutcome::Done, 500, "error page"},
      {"/big/65536", HttpOutcome::Done, 200, std::string(65536, 'b')},
      {"/big/65537", HttpOutcome::OtherError, 0, ""},
      {"/big/1000000", HttpOutcome::OtherError, 0, ""},
      {"/redirect/5", HttpOutcome::Done, 200, "arrived"},
      {"/redirect/6", HttpOutcome::OtherError, 0, ""},
      {"/to-file", HttpOutcome::OtherError, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    HttpResult r = Http::Get(server_.Url(c.path));
    EXPECT_EQ(r.outcome, c.outcome) << r.error;
    if (c.outcome == HttpOutcome::Done) {
      EXPECT_EQ(r.status, c.status);
      EXPECT_EQ(r.body, c.body);
    } else {
      // A failed request gives a message and no partial body, even when some bytes had arrived.
      EXPECT_FALSE(r.error.empty());
      EXPECT_TRUE(r.body.empty());
    }
  }
  EXPECT_NE(Http::Get(server_.Url("/big/70000")).error.find("larger than 65536"),
            std::string::npos);
}

TEST_F(HttpTest, ATimeOutAndARefusedConnectionAreConnectionErrors) {
  HttpOptions quick;
  quick.timeout = std::chrono::milliseconds(300);
  auto started = std::chrono::steady_clock::now();
  HttpResult slow = Http::Get(server_.Url("/slow"), quick);
  auto took = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(slow.outcome, HttpOutcome::ConnectionError) << slow.error;
  EXPECT_LT(took, std::chrono::seconds(3));
  // The lower bound shows that the 300 ms limit ended the request rather than an early failure; it
  // leaves 50 ms of slack for timing.
  EXPECT_GE(took, std::chrono::milliseconds(250));

  HttpResult refused = Http::Get("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
  EXPECT_EQ(refused.outcome, HttpOutcome::ConnectionError) << refused.error;
}

TEST_F(HttpTest, OnlyTheVersionFileMayBeAFileAddress) {
  HttpResult version = Http::Get(Settings::Get(Settings::kVersionUrl));
  ASSERT_EQ(version.outcome, HttpOutcome::Done) << version.error;
  EXPECT_EQ(version.status, 200);
  EXPECT_EQ(version.body, R"({"versionCode": "1.5"})");

  // The first address is a neighbour of the version file in the same folder, so the permission
  // covers that one file and not its folder.
  for (std::string url :
       {"file://" + shipped() + "/settings.json", std::string("file:///etc/passwd"),
        std::string("ftp://127.0.0.1/x"), std::string("gopher://127.0.0.1/")}) {
    HttpResult r = Http::Get(url);
    EXPECT_EQ(r.outcome, HttpOutcome::OtherError) << url;
    EXPECT_TRUE(r.body.empty()) << url;
  }
}

// The asynchronous request completes on the main thread, at step 9 of a frame.
TEST_F(HttpTest, SendDeliversOnTheMainThreadDuringAFrame) {
  Runtime runtime;
  auto main = std::this_thread::get_id();
  bool called = false;
  // The callback refers to locals of this test, which works because it runs inside a Frame call
  // below.
  auto request = Http::Send(server_.Url("/ok"), [&](const HttpResult& r) {
    called = true;
    EXPECT_EQ(std::this_thread::get_id(), main);
    EXPECT_EQ(r.body, "hello");
  });
  EXPECT_FALSE(request->isDone());
  // Long enough for the local answer to arrive, so a request that is still open afterwards is
  // waiting for a frame and not for the network.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(request->isDone()) << "not before a frame runs";
  // Bounded, so a lost answer fails the assertion below after a few seconds instead of hanging the
  // test.
  for (int i = 0; i < 500 && !request->isDone(); ++i) {
    runtime.Frame(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(request->isDone());
  EXPECT_TRUE(called);
  EXPECT_EQ(request->result().status, 200);
  EXPECT_EQ(request->url(), server_.Url("/ok"));
}

// The driver's restart: a new game in the same process never gets the old game's answers.
TEST_F(HttpTest, AnswersToAGameThatQuitNeverArrive) {
  for (bool fake : {false, true}) {
    SCOPED_TRACE(fake ? "fake" : "libcurl");
    // Replaces the platform that SetUp installed, so both back ends go through the same steps.
    Install(fake);
    Runtime runtime;
    int called = 0;
    auto request = Http::Send(server_.Url("/ok"), [&](const HttpResult&) { ++called; });
    // No frame has run yet, so the answer cannot have been delivered. The pause and the 50 frames
    // that follow give a late one every chance to show up.
    Platform::OnApplicationQuit();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (int i = 0; i < 50; ++i) {
      runtime.Frame(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(request->isDone());
    // The next game's requests are answered as ever.
    auto next = Http::Send(server_.Url("/ok"), [&](const HttpResult&) { ++called; });
    for (int i = 0; i < 500 && !next->isDone(); ++i) {
      runtime.Frame(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(next->isDone());
    // Exactly one call: the new request's, with no late one from the old game. What was answered
    // is not checked, since the fake does not reach the local server.
    EXPECT_EQ(called, 1);
  }
}

TEST_F(HttpTest, ShutdownDoesNotWaitForASlowRequest) {
  auto request = Http::Send(server_.Url("/slow"));
  // Gives the request time to get under way before the shutdown.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  auto started = std::chrono::steady_clock::now();
  // The server holds /slow until its destructor runs, after this test body, so Shutdown has to
  // abandon the request. It then stays not done rather than being completed with an error.
  Platform::Shutdown();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  EXPECT_FALSE(request->isDone());
}

class FakeHttpTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    Install(true);
  }
  // A real server runs beside the fake network, so that its request count can prove nothing was
  // sent out.
  LocalServer server_;
};

TEST_F(FakeHttpTest, DefaultsLetTheBootThroughAndNothingLeaves) {
  HttpResult probe = Http::Get(Settings::Get(Settings::kProbeUrl));
  EXPECT_EQ(probe.outcome, HttpOutcome::Done);
  EXPECT_EQ(probe.status, 200);
  HttpResult version = Http::Get(Settings::Get(Settings::kVersionUrl));
  EXPECT_EQ(version.outcome, HttpOutcome::Done);
  EXPECT_EQ(version.body, "{\"versionCode\": \"" + OS::AppVersion() + "\"}");
  EXPECT_EQ(Http::Get(server_.Url("/ok")).outcome, HttpOutcome::ConnectionError)
      << "the fake never goes out";
  EXPECT_EQ(server_.requests(), 0);
  EXPECT_TRUE(Network::Reachable());
  // The log counts what the game asked for, including the request that ended in a connection
  // error.
  EXPECT_EQ(Fakes::HttpRequestsSent().size(), 3u);
}

TEST_F(FakeHttpTest, AnswersAliasesAndNetStates) {
  // Answers can be keyed by a short alias, which stands for the address in the settings, or by a
  // full address.
  Fakes::SetHttpAnswer("version", 200, R"({"versionCode": "9.9"})");
  Fakes::SetHttpAnswer("https://x.test/a", 404, "nope");
  EXPECT_EQ(Http::Get(Settings::Get(Settings::kVersionUrl)).body, R"({"versionCode": "9.9"})");
  HttpResult a = Http::Get("https://x.test/a");
  EXPECT_EQ(a.status, 404);
  EXPECT_EQ(a.body, "nope");
  // Overrides the answer set for the same alias a few lines above.
  Fakes::SetHttpConnectionError("version");
  EXPECT_EQ(Http::Get(Settings::Get(Settings::kVersionUrl)).outcome, HttpOutcome::ConnectionError);
  EXPECT_EQ(Fakes::ResolveUrlAlias("probe"), "https://probe.test/");

  // In this state the device still counts as reachable and the answer prepared for the other
  // address still arrives; the probe alone fails.
  Fakes::SetNet(Fakes::NetState::ProbeFails);
  EXPECT_TRUE(Network::Reachable());
  EXPECT_EQ(Http::Get("https://probe.test/").outcome, HttpOutcome::ConnectionError);
  EXPECT_EQ(Http::Get("https://x.test/a").status, 404);

  Fakes::SetNet(Fakes::NetState::Offline);
  EXPECT_FALSE(Network::Reachable());
  // Being offline takes precedence over the 404 prepared for this address.
  EXPECT_EQ(Http::Get("https://x.test/a").outcome, HttpOutcome::ConnectionError);

  Fakes::SetNet(Fakes::NetState::Online);
  EXPECT_EQ(Http::Get("https://probe.test/").status, 200);
}

TEST_F(FakeHttpTest, FakeSendAlsoWaitsForAFrame) {
  Runtime runtime;
  auto request = Http::Send(Settings::Get(Settings::kProbeUrl));
  EXPECT_FALSE(request->isDone());
  // One frame is enough here, with no waiting loop as for the real client, because the fake has no
  // transfer to wait for.
  runtime.Frame(1.0f / 60.0f);
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->result().outcome, HttpOutcome::Done);
}

}  // namespace
}  // namespace vz
