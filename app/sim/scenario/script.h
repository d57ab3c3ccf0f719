// The words of a scenario script: its text split into lines of words, and the numbers and values
// read from those words. Nothing here touches the game; a mistake is thrown as a ScriptError, whose
// message the runner prints as FILE:LINE: message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/reflect.h"

namespace sevens::sim::scenario {

// A bad script: reported as FILE:LINE: message, exit status 2.
struct ScriptError {
  std::string message;
};

// A line that cannot be split into words: an unterminated quote or vector.
struct SyntaxError {
  int line;
  std::string message;
};

// One command's line: its number in the file and its words, the command first. `quoted[i]` tells
// a word written in double quotes, which is always a text.
struct ScriptLine {
  int number;
  std::vector<std::string> words;
  std::vector<bool> quoted;
};

// The lines that hold a command, in order; comments and blank lines are dropped. Throws
// SyntaxError.
std::vector<ScriptLine> SplitLines(const std::string& text);

// Throws ScriptError unless the line's command has from `min` to `max` arguments.
void CheckArity(const ScriptLine& line, size_t min, size_t max);

// A finite decimal or integer written whole, with an optional sign.
std::optional<double> ParseNumber(const std::string& word);
bool IsInteger(const std::string& word);

// The number of a command's argument; "bad number 'WORD'" when it is none.
double NeedNumber(const std::string& word);
// As NeedNumber, within what the command can do with it: a value past the range is a mistake in
// the script, never a silent wrap or an endless run. `what` names the argument in the message.
double NeedNumberIn(const std::string& word, double min, double max, const std::string& what);
int64_t NeedWholeIn(const std::string& word, int64_t min, int64_t max, const std::string& what);

// A value as `set`, `call` and the comparisons take it: true/false, none, (x, y, z), an integer,
// a decimal, or a quoted text.
Value ParseValue(const std::string& word, bool quoted);

// Whether `op` is one of == != < <= > >= ~=.
bool IsComparison(const std::string& op);
// `a OP b`: numbers by value, vectors by component (~= within 0.001 each), a reference against
// an object's name or none, texts by their order. Throws ScriptError for a pair that does not
// compare that way.
bool Compare(const Value& a, const std::string& op, const Value& b);

}  // namespace sevens::sim::scenario
