// Reading a script: one command a line, `#` comments, double-quoted words. The interpreter
// parses the whole file before running anything, so a typo on the last line costs no run.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/commands.h"

namespace vz::driver {

// The words of one line. A double-quoted stretch may hold spaces and may sit inside a word
// (`nickname="Zoë B"` is the one word `nickname=Zoë B`); inside quotes `\"` and `\\` stand for
// `"` and `\`. A `#` outside quotes at the start of a word ends the line. `error` is set (and
// `words` meaningless) for an unterminated quote.
struct SplitLine {
  std::vector<std::string> words;
  std::string error;
};
SplitLine SplitWords(std::string_view line);

struct ParseError {
  int line = 0;
  std::string reason;
};

struct ParsedScript {
  std::vector<Command> commands;
  std::optional<ParseError> error;  // the first line that could not be understood
};

// `names` are the command names the interpreter knows ("frames", "expect text" ...). The first
// word of a two-word name is a family: a line starting with it is named by its first two words.
ParsedScript ParseScript(std::string_view text, const std::vector<std::string>& names);

// Registry access for the interpreter (commands.cpp).
const Handler* FindRegisteredCommand(std::string_view name);
std::vector<std::string> RegisteredCommandNames();

}  // namespace vz::driver
