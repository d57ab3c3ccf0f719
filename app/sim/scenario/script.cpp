/*
 * Splits script text into words, turns words into numbers, vectors and other values, and compares
 * such values. SplitLines comes first and drops lines without words, which lets the later
 * functions take a first word for granted. It also records which words were quoted, and ParseValue
 * relies on that to tell a text from a keyword or number. Text that cannot be split throws
 * SyntaxError with its line number, while later mistakes throw ScriptError without one.
 */
#include "app/sim/scenario/script.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <sstream>

namespace sevens::sim::scenario {
namespace {

// Stream formatting keeps limits short in messages: 100 shows as "100", where std::to_string would
// give "100.000000".
std::string Shown(double v) {
  std::ostringstream text;
  text << v;
  return text.str();
}

}  // namespace

std::vector<ScriptLine> SplitLines(const std::string& text) {
  std::vector<ScriptLine> lines;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    // Counted before anything is skipped, so blank and comment lines keep the numbers in step with
    // the file.
    ++number;
    ScriptLine line{number, {}, {}};
    size_t i = 0;
    while (i < raw.size()) {
      char c = raw[i];
      if (c == ' ' || c == '\t' || c == '\r') {
        ++i;
      } else if (c == '#' && (line.words.empty() || i + 1 == raw.size() || raw[i + 1] == ' ' ||
                              raw[i + 1] == '\t')) {
        // A comment; "#Tag" inside a command is a selector.
        break;
      } else if (c == '"') {
        // A backslash keeps the next character as it is, so a quote can be part of the text,
        // except that \n becomes a line break. The closing quote ends the word even with no space
        // after it.
        std::string word;
        ++i;
        bool closed = false;
        while (i < raw.size()) {
          if (raw[i] == '\\' && i + 1 < raw.size()) {
            char e = raw[i + 1];
            word += e == 'n' ? '\n' : e;
            i += 2;
          } else if (raw[i] == '"') {
            closed = true;
            ++i;
            break;
          } else {
            word += raw[i++];
          }
        }
        if (!closed) throw SyntaxError{number, "unterminated quoted text"};
        line.words.push_back(word);
        line.quoted.push_back(true);
      } else if (c == '(') {
        // A vector keeps its spaces: (x, y, z).
        size_t close = raw.find(')', i);
        if (close == std::string::npos) throw SyntaxError{number, "missing ')'"};
        line.words.push_back(raw.substr(i, close - i + 1));
        line.quoted.push_back(false);
        i = close + 1;
      } else {
        // A bare word may quote a part that holds spaces: @"Main Camera".position.
        std::string word;
        // Quotes are dropped but backslashes are kept here, and the word is marked as unquoted, so
        // ParseValue does not take it for a text.
        while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '\r') {
          if (raw[i] == '"') {
            size_t close = raw.find('"', i + 1);
            if (close == std::string::npos) {
              throw SyntaxError{number, "unterminated quoted text"};
            }
            word += raw.substr(i + 1, close - i - 1);
            i = close + 1;
          } else {
            word += raw[i++];
          }
        }
        line.words.push_back(word);
        line.quoted.push_back(false);
      }
    }
    if (!line.words.empty()) lines.push_back(std::move(line));
  }
  return lines;
}

void CheckArity(const ScriptLine& l, size_t min, size_t max) {
  // The line must hold its command word, or the subtraction would wrap; SplitLines returns no line
  // without one.
  size_t n = l.words.size() - 1;
  if (n < min || n > max) {
    throw ScriptError{
        "'" + l.words[0] + "' takes " +
        (min == max ? std::to_string(min) : std::to_string(min) + " to " + std::to_string(max)) +
        " argument(s), got " + std::to_string(n)};
  }
}

std::optional<double> ParseNumber(const std::string& word) {
  if (word.empty()) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(word.c_str(), &end);
  // The whole word must be used up, which refuses "3px", and the result must be finite, which
  // refuses "inf", "nan" and an overflow such as "1e999".
  if (end != word.c_str() + word.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

bool IsInteger(const std::string& word) {
  // On an empty word this reads the string's terminator, and the length test then returns false,
  // as it does for a lone sign. The number of digits is not limited, so callers must handle
  // overflow.
  size_t i = (word[0] == '-' || word[0] == '+') ? 1 : 0;
  if (i >= word.size()) return false;
  for (; i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9') return false;
  }
  return true;
}

double NeedNumber(const std::string& word) {
  auto v = ParseNumber(word);
  if (!v) throw ScriptError{"bad number '" + word + "'"};
  return *v;
}

double NeedNumberIn(const std::string& word, double min, double max, const std::string& what) {
  const double v = NeedNumber(word);
  if (v < min || v > max) {
    throw ScriptError{what + " takes a number from " + Shown(min) + " to " + Shown(max) +
                      ", got '" + word + "'"};
  }
  return v;
}

int64_t NeedWholeIn(const std::string& word, int64_t min, int64_t max, const std::string& what) {
  const auto range = [&] {
    return ScriptError{what + " takes a whole number from " + std::to_string(min) + " to " +
                       std::to_string(max) + ", got '" + word + "'"};
  };
  if (word.empty() || !IsInteger(word)) {
    // A number that is not written whole, such as 2.5, gets the message with the range; a word
    // like "abc" is a bad number.
    if (ParseNumber(word)) throw range();
    throw ScriptError{"bad number '" + word + "'"};
  }
  // On overflow strtoll returns the nearest limit, which could pass a `max` of that size, so
  // ERANGE is tested too. It never clears errno itself, hence the reset.
  errno = 0;
  const long long v = std::strtoll(word.c_str(), nullptr, 10);
  if (errno == ERANGE || v < min || v > max) throw range();
  return v;
}

Value ParseValue(const std::string& word, bool quoted) {
  // Quotes win over content, so "true" in quotes stays a text.
  if (quoted) return word;
  if (word == "true") return true;
  if (word == "false") return false;
  if (word == "none") return std::monostate{};
  if (word.front() == '(') {
    // Drops the parentheses, which SplitLines leaves on the word. "(1, 2, 3)" gives the parts "1",
    // " 2" and " 3", each trimmed before parsing.
    std::string inner = word.substr(1, word.size() - 2);
    float c[3];
    std::istringstream in(inner);
    std::string part;
    int n = 0;
    while (std::getline(in, part, ',')) {
      if (n == 3) throw ScriptError{"bad vector '" + word + "'"};
      size_t a = part.find_first_not_of(' '), b = part.find_last_not_of(' ');
      if (a == std::string::npos) throw ScriptError{"bad vector '" + word + "'"};
      auto v = ParseNumber(part.substr(a, b - a + 1));
      if (!v) throw ScriptError{"bad vector '" + word + "'"};
      c[n++] = static_cast<float>(*v);
    }
    if (n != 3) throw ScriptError{"bad vector '" + word + "'"};
    return Vec3{c[0], c[1], c[2]};
  }
  // Integers go before decimals, so "3" becomes an int64_t and "3.0" a double. One too large for
  // 64 bits is an error, not a rounded decimal.
  if (IsInteger(word)) {
    errno = 0;
    const long long v = std::strtoll(word.c_str(), nullptr, 10);
    if (errno == ERANGE) throw ScriptError{"number out of range '" + word + "'"};
    return static_cast<int64_t>(v);
  }
  if (auto v = ParseNumber(word)) return *v;
  throw ScriptError{"bad value '" + word + "' (texts are written in double quotes)"};
}

bool IsComparison(const std::string& op) {
  static const char* kOps[] = {"==", "!=", "<", "<=", ">", ">=", "~="};
  return std::find(std::begin(kOps), std::end(kOps), op) != std::end(kOps);
}

bool Compare(const Value& a, const std::string& op, const Value& b) {
  // Numbers are compared as doubles whatever their stored types, so 3 equals 3.0. `op` must have
  // passed IsComparison, because the last return takes any other text for ~=.
  auto na = reflect::AsNumber(a), nb = reflect::AsNumber(b);
  if (na && nb) {
    double x = *na, y = *nb;
    if (op == "==") return x == y;
    if (op == "!=") return x != y;
    if (op == "<") return x < y;
    if (op == "<=") return x <= y;
    if (op == ">") return x > y;
    if (op == ">=") return x >= y;
    return std::fabs(x - y) <= 0.001;
  }
  auto* va = std::get_if<Vec3>(&a);
  auto* vb = std::get_if<Vec3>(&b);
  if (va && vb) {
    if (op == "==") return *va == *vb;
    if (op == "!=") return !(*va == *vb);
    if (op == "~=") {
      return std::fabs(va->x - vb->x) <= 0.001f && std::fabs(va->y - vb->y) <= 0.001f &&
             std::fabs(va->z - vb->z) <= 0.001f;
    }
    throw ScriptError{"vectors compare only with ==, != and ~="};
  }
  bool eq;
  // A reference has to be on the left to be compared with a name or none. Without an object it
  // equals none and no name at all.
  if (auto* ra = std::get_if<ObjectRef>(&a)) {
    if (auto* s = std::get_if<std::string>(&b)) {
      eq = ra->object && ra->object->name() == *s;
    } else if (std::holds_alternative<std::monostate>(b)) {
      eq = !ra->object;
    } else if (auto* rb = std::get_if<ObjectRef>(&b)) {
      eq = *ra == *rb;
    } else {
      throw ScriptError{"a reference compares with an object name or none"};
    }
  } else if (std::holds_alternative<std::monostate>(a)) {
    eq = std::holds_alternative<std::monostate>(b);
  } else if (a.index() == b.index()) {
    if (auto* sa = std::get_if<std::string>(&a)) {
      const std::string& sb = std::get<std::string>(b);
      if (op == "<") return *sa < sb;
      if (op == "<=") return *sa <= sb;
      if (op == ">") return *sa > sb;
      if (op == ">=") return *sa >= sb;
    }
    eq = a == b;
  } else {
    throw ScriptError{"cannot compare " + FormatValue(a) + " with " + FormatValue(b)};
  }
  // Away from numbers and vectors, ~= means the same as ==.
  if (op == "==" || op == "~=") return eq;
  if (op == "!=") return !eq;
  throw ScriptError{"'" + op + "' needs numbers"};
}

}  // namespace sevens::sim::scenario
