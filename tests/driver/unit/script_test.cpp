// Tokenizer, parser and value comparison of the script driver: no engine needed.
#include "driver/script.h"

#include <gtest/gtest.h>

#include "driver/commands.h"

namespace vz::driver {
namespace {

struct SplitCase {
  const char* line;
  std::vector<std::string> words;
};

// A quote may open in the middle of a word and is dropped from the result, so nickname="Zoë B"
// stays one word. A # starts a comment only where a word would begin: "No#1" keeps it. An empty
// pair of quotes still yields a word, and a trailing carriage return is ignored.
TEST(SplitWords, QuotesCommentsAndSpaces) {
  const SplitCase cases[] = {
      {"frames 10", {"frames", "10"}},
      {"  tap\tCanvas/Play  ", {"tap", "Canvas/Play"}},
      {"expect text Title \"Ciao a tutti\"", {"expect", "text", "Title", "Ciao a tutti"}},
      {"save nickname=\"Zoë B\" coins=5", {"save", "nickname=Zoë B", "coins=5"}},
      {"expect text Title \"\"", {"expect", "text", "Title", ""}},
      {"expect shown \"say \\\"hi\\\" \\\\o/\"", {"expect", "shown", "say \"hi\" \\o/"}},
      {"frames 3 # three frames", {"frames", "3"}},
      {"# only a comment", {}},
      {"tap text:No#1", {"tap", "text:No#1"}},
      {"expect shown \"#1 # not a comment\"", {"expect", "shown", "#1 # not a comment"}},
      {"frames 2\r", {"frames", "2"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SplitLine got = SplitWords(c.line);
    EXPECT_EQ(got.error, "") << c.line;
    EXPECT_EQ(got.words, c.words) << c.line;
  }
}

// The second line opens its quote inside a word, which must be caught as well.
TEST(SplitWords, UnterminatedQuoteIsAnError) {
  EXPECT_EQ(SplitWords("expect text Title \"Ciao").error, "unterminated quote");
  EXPECT_EQ(SplitWords("save nickname=\"Zoë").error, "unterminated quote");
}

// Names of two words form a family under their first word, so "expect" alone is not a command but
// "expect text" is.
const std::vector<std::string> kNames = {"frames",       "tap",        "expect text",
                                         "expect scene", "print tree", "save"};

TEST(ParseScript, NamesFamiliesAndLineNumbers) {
  ParsedScript p = ParseScript(
      "# header\n\nframes 5\nexpect text A \"b c\"\r\nprint tree\nsave a=1 b=\"x y\"", kNames);
  ASSERT_FALSE(p.error) << p.error->reason;
  // The checks below index into the list, so a wrong size has to stop the test here.
  ASSERT_EQ(p.commands.size(), 4u);
  EXPECT_EQ(p.commands[0].line, 3);
  EXPECT_EQ(p.commands[0].name, "frames");
  EXPECT_EQ(p.commands[0].args, std::vector<std::string>{"5"});
  EXPECT_EQ(p.commands[1].line, 4);
  EXPECT_EQ(p.commands[1].name, "expect text");
  EXPECT_EQ(p.commands[1].args, (std::vector<std::string>{"A", "b c"}));
  EXPECT_EQ(p.commands[1].source, "expect text A \"b c\"");
  EXPECT_EQ(p.commands[2].name, "print tree");
  EXPECT_TRUE(p.commands[2].args.empty());
  EXPECT_EQ(p.commands[3].args, (std::vector<std::string>{"a=1", "b=x y"}));
}

struct ErrorCase {
  std::string text;
  int line;
  const char* reason;
};

TEST(ParseScript, ReportsTheFirstBadLine) {
  // The text with a NUL byte is built with an explicit length, because a plain C string would end
  // at that byte. The choices listed for a bare "expect" are in alphabetical order, unlike in
  // kNames.
  const ErrorCase cases[] = {
      {"frames 1\nfrobnicate 3\nfrobnicate 4", 2, "unknown command \"frobnicate\""},
      {"frames 1\nexpect colour A red", 2, "unknown command \"expect colour\""},
      {"expect", 1, "\"expect\" needs one of: scene, text"},
      {"frames 1\n\nexpect text A \"open", 3, "unterminated quote"},
      {std::string("frames 1\nfr\0mes", 14), 2, "the line holds a NUL byte (not a text file?)"},
  };
  for (const auto& c : cases) {
    ParsedScript p = ParseScript(c.text, kNames);
    ASSERT_TRUE(p.error) << c.text;
    EXPECT_EQ(p.error->line, c.line) << c.text;
    EXPECT_EQ(p.error->reason, c.reason) << c.text;
  }
}

TEST(ParseScript, SkipsByteOrderMark) {
  // The mark is a literal of its own because a hex escape takes in every hex digit that follows:
  // joined up, the f of "frames" would become part of \xBF.
  ParsedScript p = ParseScript(
      "\xEF\xBB\xBF"
      "frames 1\n",
      kNames);
  ASSERT_FALSE(p.error);
  ASSERT_EQ(p.commands.size(), 1u);
  EXPECT_EQ(p.commands[0].name, "frames");
}

struct CompareCase {
  const char* expected;
  const char* found;
  bool equal;
};

// Whole numbers must match exactly, since a relative tolerance would let 1000000 equal 1000001.
// For fractions the allowance grows with the value: 12345.6 permits about 1.23, so a difference of
// 0.01 passes, while 0.1 permits 0.00001 and a difference of 0.00002 fails. If either side is not
// a number, the texts must be identical.
TEST(ValuesEqual, NumbersAsNumbersTextsExactly) {
  const CompareCase cases[] = {
      {"5", "5", true},
      {"5", "05", true},
      {"5", "5.0", true},
      {"1000000", "1000001", false},  // whole amounts compare exactly
      {"0.1", "0.100000001", true},
      {"0.1", "0.10002", false},
      {"12345.6", "12345.61", true},  // within 1e-4 relative
      {"-3", "-3", true},
      {"-3", "3", false},
      {"0", "0.0", true},
      {"0", "0.00001", false},
      {"Ciao", "Ciao", true},
      {"Ciao", "ciao", false},
      {"1K", "1K", true},
      {"1K", "1.0K", false},
      {"inf", "inf", true},  // not a number: compared as text
      {"nan", "NaN", false},
      {"", "", true},
      {"", "0", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ValuesEqual(c.expected, c.found), c.equal) << c.expected << " vs " << c.found;
  }
}

TEST(CommandResult, MessagesQuoteBothValues) {
  CommandResult r = CommandResult::ExpectFailed("Ciao \"tu\"", "Hello");
  EXPECT_EQ(r.kind, CommandResult::Kind::ExpectFailed);
  EXPECT_EQ(r.message, "expected \"Ciao \\\"tu\\\"\", found \"Hello\"");
  EXPECT_EQ(CommandResult::NotAvailable("http").message, "not available yet: http");
  EXPECT_EQ(CommandResult::NotAvailable("http").kind, CommandResult::Kind::Error);
  EXPECT_EQ(JsonQuote(std::string_view("a\nb\x01", 4)), "\"a\\nb\\u0001\"");
}

TEST(Registry, RegisteredNamesAreFound) {
  // Has to run before the registration below, or it would prove nothing.
  EXPECT_FALSE(HasCommand("expect flavour"));
  bool ran = false;
  RegisterCommand("expect flavour", [&](const Command&) {
    ran = true;
    return CommandResult::Ok();
  });
  ASSERT_TRUE(HasCommand("expect flavour"));
  // The lookup gives a pointer that is checked before the handler is called through it.
  const Handler* h = FindRegisteredCommand("expect flavour");
  ASSERT_NE(h, nullptr);
  (*h)(Command{});
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace vz::driver
