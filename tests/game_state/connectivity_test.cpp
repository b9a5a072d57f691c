// The version check's decision on each kind of answer, and the boot checks driven through the
// fake network: which panel each failure shows and what is requested.
#include "game/services/connectivity.h"

#include "state_fixture.h"

namespace vz {
namespace {

using test::StateTest;

// Feeds answers to the version decision directly, and runs the boot checks in a small scene whose
// network replies are faked, reading the result from which panel is active. The replies have to be
// in place before the scene boots, because the checks start with it and finish within a few
// frames. Tests that boot once per table row end the row by quitting and resetting the runtime.
// The object pointers belong to the runtime of the latest boot, so they must not be read after
// that reset.
class ConnectivityTest : public StateTest {
 protected:
  // All four panels start inactive, so a panel seen active afterwards was switched on by one of
  // the checks.
  void BootChecks() {
    Boot([this] {
      auto panel = [](const char* name) {
        GameObject& go = GameObject::Create(name);
        go.SetActive(false);
        return &go;
      };
      noConnection = panel("NoConnectionPanel");
      versionFailed = panel("VersionCheckFailed");
      newUpdate = panel("NewUpdate");
      extractJson = panel("ExtractJSON");
      updateObject = &GameObject::Create("CheckUpdate");
      update = &updateObject->AddComponent<CheckUpdate>();
      update->jsonDataURL = "https://version.test/version.json";
      update->VersionCheckFailed = *versionFailed;
      update->NewUpdate = *newUpdate;
      update->ExtractJson = *extractJson;
      // The version check starts dormant and is handed to the probe below. The rows with a failing
      // probe expect NoConnectionPanel alone, so nothing of the version check may show before the
      // probe has passed.
      updateObject->SetActive(false);
      probe =
          &GameObject::Create("CheckInternetConnection").AddComponent<CheckInternetConnection>();
      probe->CheckUpdate = *updateObject;
      probe->NoConnectionPanel = *noConnection;
    });
    // Leaves time for the probe and for the version request that follows it.
    Frames(3);
  }
  // Joins the active panels in a fixed order. Two at once would give
  // "VersionCheckFailed+NewUpdate", which equals no single name, so comparing with one name also
  // proves that the others are hidden. With nothing active the result is empty.
  std::string Shown() const {
    std::string s;
    for (GameObject* g : {noConnection, versionFailed, newUpdate, extractJson})
      if (g->activeSelf()) s += (s.empty() ? "" : "+") + g->name();
    return s;
  }
  std::string Version(const char* v) { return std::string("{\"versionCode\": \"") + v + "\"}"; }

  // These five have no initial value, so Shown may only be called after BootChecks has filled
  // them.
  GameObject *noConnection, *versionFailed, *newUpdate, *extractJson, *updateObject;
  CheckUpdate* update = nullptr;
  CheckInternetConnection* probe = nullptr;
};

TEST_F(ConnectivityTest, EvaluateEachAnswer) {
  // Versions compare as decimal numbers, not part by part: "1.10" reads as 1.1, which is below
  // 1.9, so no update is asked for, and "2.0" equals "2". A lower remote number also counts as up
  // to date. A versionCode that is absent, unquoted or written with a comma is a bad file, and so
  // is an installed version with two dots.
  struct Row {
    const char* answer;
    const char* installed;
    CheckUpdate::Outcome outcome;
  } rows[] = {
      {R"({"versionCode": "1.5"})", "1.5", CheckUpdate::Outcome::UpToDate},
      {R"({"versionCode": "1.6"})", "1.5", CheckUpdate::Outcome::UpdateNeeded},
      {R"({"versionCode": "1.10"})", "1.9", CheckUpdate::Outcome::UpToDate},
      {R"({"versionCode": "2.0"})", "2", CheckUpdate::Outcome::UpToDate},
      {R"({"versionCode": "1.4"})", "1.5", CheckUpdate::Outcome::UpToDate},
      {R"({})", "1.5", CheckUpdate::Outcome::BadFile},
      {R"({"versionCode": 1.6})", "1.5", CheckUpdate::Outcome::BadFile},
      {R"({"versionCode": "1,6"})", "1.5", CheckUpdate::Outcome::BadFile},
      {R"({"versionCode": "1.6"})", "0.1.0", CheckUpdate::Outcome::BadFile},
      {"<html><body>404 Not Found</body></html>", "1.5", CheckUpdate::Outcome::BadFile},
      {"", "1.5", CheckUpdate::Outcome::BadFile},
  };
  for (const Row& r : rows) {
    // Evaluate runs on a bare component with no game object or panels, so the decision must not
    // depend on the scene.
    CheckUpdate check;
    EXPECT_EQ(check.Evaluate(r.answer, r.installed), r.outcome)
        << r.answer << " vs " << r.installed;
  }
}

// An answer nested past the depth limit reads as a bad file, like any answer that is not one.
TEST_F(ConnectivityTest, AVersionAnswerNestedTooDeepIsABadFile) {
  // The brackets are balanced and 9.9 is newer than 1.5, so only the nesting can turn this answer
  // into a bad file instead of an update.
  std::string deep =
      R"({"versionCode": "9.9", "x": )" + std::string(100, '[') + std::string(100, ']') + "}";
  CheckUpdate check;
  EXPECT_EQ(check.Evaluate(deep, "1.5"), CheckUpdate::Outcome::BadFile);
  EXPECT_TRUE(Logged("c'è un problema con il file json"));
}

// Exactly the lines each answer writes, in order, and the remote number kept.
TEST_F(ConnectivityTest, EvaluateLogs) {
  // The list is compared whole, so an extra or reordered line fails. "{}" still logs the
  // found-version line with nothing after the colon, while the HTML page fails earlier and logs
  // only the problem.
  struct Row {
    const char* answer;
    const char* installed;
    std::vector<std::string> lines;
    float remote;  // gameVersionFloat afterwards (it starts at 0)
  } rows[] = {
      {R"({"versionCode": "1.6"})",
       "1.5",
       {"[info] Versione trovata nel DB: 1.6", "[info] Devi aggiornare l'applicazione",
        "[info] versione installata: 1.5"},
       1.6f},
      {R"({"versionCode": "1.5"})",
       "1.5",
       {"[info] Versione trovata nel DB: 1.5",
        "[info] Stai utilizzando l'ultima versione disponibile"},
       1.5f},
      {"{}",
       "1.5",
       {"[info] Versione trovata nel DB: ", "[info] c'è un problema con il file json"},
       0.0f},
      {"<html>Not Found</html>", "1.5", {"[info] c'è un problema con il file json"}, 0.0f},
      // The remote number is kept even when the game's own version does not read.
      {R"({"versionCode": "1.6"})",
       "0.1.0",
       {"[info] Versione trovata nel DB: 1.6", "[info] c'è un problema con il file json"},
       1.6f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.answer) + " vs " + r.installed);
    // A new component per row, so gameVersionFloat starts at 0 and cannot carry over from the row
    // before.
    CheckUpdate check;
    const size_t mark = Fakes::LogMark();
    check.Evaluate(r.answer, r.installed);
    EXPECT_EQ(Fakes::LogLinesSince(mark), r.lines);
    EXPECT_FLOAT_EQ(check.gameVersionFloat, r.remote);
  }
}

TEST_F(ConnectivityTest, BootChecksShowThePanelOfEachFailure) {
  // The installed version depends on the build and may not read as a number, as with "0.1.0". The
  // last two rows then expect VersionCheckFailed, so the test holds for either kind of build.
  const std::string installed = InstalledVersionString();
  const bool installedReadable = ParseVersionNumber(installed).has_value();
  struct Row {
    const char* what;
    std::function<void()> setUp;
    std::string shown;
  } rows[] = {
      {"offline", [] { Fakes::SetNet(Fakes::NetState::Offline); }, "NoConnectionPanel"},
      {"probe fails", [] { Fakes::SetNet(Fakes::NetState::ProbeFails); }, "NoConnectionPanel"},
      {"probe answers 503", [] { Fakes::SetHttpAnswer("probe", 503, "busy"); },
       "NoConnectionPanel"},
      {"version unreachable",
       [] { Fakes::SetHttpConnectionError("https://version.test/version.json"); },
       "VersionCheckFailed"},
      {"version error page",
       [] {
         Fakes::SetHttpAnswer("https://version.test/version.json", 404, "<html>Not Found</html>");
       },
       "VersionCheckFailed"},
      {"empty version object",
       [] { Fakes::SetHttpAnswer("https://version.test/version.json", 200, "{}"); },
       "VersionCheckFailed"},
      {"newer version",
       [] {
         Fakes::SetHttpAnswer("https://version.test/version.json", 200,
                              R"({"versionCode": "999.5"})");
       },
       installedReadable ? "NewUpdate" : "VersionCheckFailed"},
      {"same version",
       [installed] {
         Fakes::SetHttpAnswer("https://version.test/version.json", 200,
                              "{\"versionCode\": \"" + installed + "\"}");
       },
       installedReadable ? "ExtractJSON" : "VersionCheckFailed"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Each row starts online with a passing probe, and setUp then changes one thing. The version
    // address is not reset here, so a row that gets past the probe has to set its own answer.
    Fakes::SetNet(Fakes::NetState::Online);
    Fakes::SetHttpAnswer("probe", 200, "");
    row.setUp();
    // The request list keeps growing from row to row, so only the difference counts.
    const size_t before = Fakes::HttpRequestsSent().size();
    BootChecks();
    EXPECT_EQ(Shown(), row.shown);
    // The row is picked by its text, so this string has to match the one in the table.
    if (std::string(row.what) == "offline") {
      EXPECT_EQ(Fakes::HttpRequestsSent().size(), before) << "no request without a network";
      EXPECT_FALSE(probe->isConnected);
    }
    runtime_->Quit();
    runtime_.reset();
  }
}

TEST_F(ConnectivityTest, SkipAndRetryAfterAFailedCheck) {
  Fakes::SetHttpAnswer("https://version.test/version.json", 200, "{}");
  BootChecks();
  ASSERT_EQ(Shown(), "VersionCheckFailed");
  // No frame runs before the next check: the skip has to hide the failure panel and show
  // ExtractJSON within the call.
  update->SkipCheckVersion();
  EXPECT_EQ(Shown(), "ExtractJSON");
}

TEST_F(ConnectivityTest, RetryProbesAgain) {
  Fakes::SetNet(Fakes::NetState::Offline);
  BootChecks();
  ASSERT_EQ(Shown(), "NoConnectionPanel");
  Fakes::SetNet(Fakes::NetState::Online);
  // An empty object makes the second stage end in a visible panel, which proves that the retry
  // went on past the probe.
  Fakes::SetHttpAnswer("https://version.test/version.json", 200, "{}");
  probe->Riprova();
  Frames(3);
  EXPECT_EQ(Shown(), "VersionCheckFailed") << "the probe passed and the version check ran";
  EXPECT_TRUE(probe->isConnected);
}

TEST_F(ConnectivityTest, WatchShowsThePanelWhileOfflineAndRetryHidesIt) {
  GameObject* panel = nullptr;
  PersistentCheckConnection* watch = nullptr;
  NoInternetPanel_Riprova* retry = nullptr;
  Boot([&] {
    panel = &GameObject::Create("NoInternetPanel");
    // The retry component sits on the very panel it hides.
    retry = &panel->AddComponent<NoInternetPanel_Riprova>();
    retry->panel = *panel;
    panel->SetActive(false);
    watch =
        &GameObject::Create("PersistentCheckConnection").AddComponent<PersistentCheckConnection>();
    watch->NoInternetPanel = *panel;
  });
  EXPECT_TRUE(watch->isActive);
  Frames(5);
  EXPECT_FALSE(panel->activeSelf());
  Fakes::SetNet(Fakes::NetState::Offline);
  Seconds(1.5f);  // reachability is cached for up to a second
  EXPECT_TRUE(panel->activeSelf());
  retry->Riprova();
  Frames(3);
  EXPECT_TRUE(panel->activeSelf()) << "still offline";
  Fakes::SetNet(Fakes::NetState::Online);
  // Without this wait the retry could still read the cached offline state and keep the panel up.
  Seconds(1.5f);
  retry->Riprova();
  Frames(3);
  EXPECT_FALSE(panel->activeSelf());
  // A few more frames show that the watch does not reopen the panel once the network is back.
  Frames(3);
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(ConnectivityTest, RoomCheckShowsThePanelOnlyWhenTheConnectionFails) {
  // probeAnswers false means a reply with status 500, not a lost connection; both must show the
  // panel. Offline never reaches the probe, so its value there has no effect.
  struct Row {
    const char* what;
    Fakes::NetState net;
    bool probeAnswers;
    bool shown;
    bool requested;
  } rows[] = {
      {"offline: at once, no request", Fakes::NetState::Offline, true, true, false},
      {"probe fails", Fakes::NetState::ProbeFails, true, true, true},
      {"probe error status", Fakes::NetState::Online, false, true, true},
      {"probe passes", Fakes::NetState::Online, true, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Fakes::SetNet(row.net);
    if (row.probeAnswers)
      Fakes::SetHttpAnswer("probe", 200, "");
    else
      Fakes::SetHttpAnswer("probe", 500, "oops");
    GameObject* panel = nullptr;
    CheckInternet_room* check = nullptr;
    Boot([&] {
      panel = &GameObject::Create("noInternetConnectionPanel");
      panel->SetActive(false);
      check = &GameObject::Create("CheckInternet_room").AddComponent<CheckInternet_room>();
      check->noInternetConnectionPanel = *panel;
    });
    Seconds(1.5f);  // reachability is cached for up to a second
    // Taken after the wait, so that only requests caused by the call below are counted.
    const size_t before = Fakes::HttpRequestsSent().size();
    check->CheckInternetConnection();
    // Read before any frame runs, since the offline case must not wait for a request.
    if (row.net == Fakes::NetState::Offline) {
      EXPECT_TRUE(panel->activeSelf()) << "offline shows it at once";
    }
    Frames(3);
    EXPECT_EQ(panel->activeSelf(), row.shown);
    EXPECT_EQ(Fakes::HttpRequestsSent().size() > before, row.requested);
    runtime_->Quit();
    runtime_.reset();
  }
}

}  // namespace
}  // namespace vz
