// Script tokenizer and parser.
#include "driver/script.h"

#include <algorithm>
#include <set>

namespace vz::driver {

// Splits script text into lines, lines into words, and words into commands that carry their line
// number and source text for later messages. ParseScript drives this: it has SplitWords cut up a
// line, skips the line if no words come back, and matches the first one or two words against the
// known names. The first bad line ends parsing with its number and reason in error, so callers
// must check error before running the commands gathered up to then. SourceOf follows the same
// quote and comment rules as SplitWords, so a change to one needs the other.
SplitLine SplitWords(std::string_view line) {
  SplitLine out;
  std::string word;
  bool inWord = false;  // a word has started (possibly an empty quoted one)
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      // A backslash before another character stays as it is: inside quotes, \n gives a backslash
      // and an n.
      if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
        word += line[++i];
      } else if (c == '"') {
        quoted = false;
      } else {
        word += c;
      }
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (inWord) out.words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else if (c == '#' && !inWord) {
      break;
    } else if (c == '"') {
      quoted = true;
      inWord = true;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (quoted) {
    out.error = "unterminated quote";
    return out;
  }
  if (inWord) out.words.push_back(std::move(word));
  return out;
}

namespace {

std::string Trimmed(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(b, e - b + 1));
}

// The line without its comment, for messages.
std::string SourceOf(std::string_view line) {
  bool quoted = false;
  bool inWord = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      if (c == '\\' && i + 1 < line.size())
        ++i;
      else if (c == '"')
        quoted = false;
      continue;
    }
    if (c == '"')
      quoted = inWord = true;
    else if (c == ' ' || c == '\t')
      inWord = false;
    else if (c == '#' && !inWord)
      return Trimmed(line.substr(0, i));
    else
      inWord = true;
  }
  return Trimmed(line);
}

}  // namespace

ParsedScript ParseScript(std::string_view text, const std::vector<std::string>& names) {
  std::set<std::string, std::less<>> known(names.begin(), names.end());
  std::set<std::string, std::less<>> families;
  for (const auto& n : names) {
    auto space = n.find(' ');
    if (space != std::string::npos) families.insert(n.substr(0, space));
  }
  ParsedScript out;
  // Drops a UTF-8 byte order mark, which would otherwise become part of the first word.
  if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int lineNo = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view line =
        text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    // Stepping past the end of the text is what ends the loop. Text that ends in a newline yields
    // one more empty line, which holds no words and is skipped.
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    if (line.find('\0') != std::string_view::npos) {
      out.error = ParseError{lineNo, "the line holds a NUL byte (not a text file?)"};
      return out;
    }
    SplitLine split = SplitWords(line);
    if (!split.error.empty()) {
      out.error = ParseError{lineNo, split.error};
      return out;
    }
    if (split.words.empty()) continue;
    Command cmd;
    cmd.line = lineNo;
    cmd.source = SourceOf(line);
    size_t used = 1;
    cmd.name = split.words[0];
    if (families.count(cmd.name)) {
      if (split.words.size() < 2) {
        std::string subs;
        for (const auto& n : known) {  // sorted, so the list reads the same every time
          if (n.rfind(cmd.name + " ", 0) == 0)
            subs += (subs.empty() ? "" : ", ") + n.substr(cmd.name.size() + 1);
        }
        out.error = ParseError{lineNo, "\"" + cmd.name + "\" needs one of: " + subs};
        return out;
      }
      std::string two = cmd.name + " " + split.words[1];
      // With `expect txet` the pair is unknown and so is `expect` alone, so the pair becomes the
      // name and the error below quotes both words. When the first word is a command by itself, an
      // unmatched second word stays an argument.
      if (known.count(two) || !known.count(cmd.name)) {
        cmd.name = std::move(two);
        used = 2;
      }
    }
    if (!known.count(cmd.name)) {
      out.error = ParseError{lineNo, "unknown command \"" + cmd.name + "\""};
      return out;
    }
    cmd.args.assign(split.words.begin() + static_cast<std::ptrdiff_t>(used), split.words.end());
    out.commands.push_back(std::move(cmd));
  }
  return out;
}

}  // namespace vz::driver
