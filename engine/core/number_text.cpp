#include "engine/core/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace sevens {
namespace {

// A decimal d.ddd x 10^exponent, its digits without the point.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

double ReadBack(const char* text, double) { return std::strtod(text, nullptr); }
float ReadBack(const char* text, float) { return std::strtof(text, nullptr); }

std::string Scientific(const Decimal& d) {
  std::string text(1, d.digits[0]);
  if (d.digits.size() > 1) {
    text += '.';
    text.append(d.digits, 1);
  }
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+',
                std::abs(d.exponent));
  return text + exponent;
}

// `d` as fixed notation, `value` being what it reads back as.
std::string Fixed(const Decimal& d, double value) {
  const int count = static_cast<int>(d.digits.size());
  if (d.exponent < 0) return "0." + std::string(-d.exponent - 1, '0') + d.digits;
  if (d.exponent >= count - 1) {
    // A whole number as long as its shortest digits and zeros, but exact: closer to the value.
    char text[320];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
  }
  return d.digits.substr(0, d.exponent + 1) + "." + d.digits.substr(d.exponent + 1);
}

template <typename T>
bool ReadsBackAs(const Decimal& d, T value) {
  return ReadBack(Scientific(d).c_str(), T{}) == value;
}

// The decimal one step of its last digit away, up or down; its digit count can change.
Decimal Step(Decimal d, int by) {
  int i = static_cast<int>(d.digits.size()) - 1;
  if (by > 0) {
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      d.digits.pop_back();
      ++d.exponent;
    } else {
      ++d.digits[i];
    }
  } else {
    while (i >= 0 && d.digits[i] == '0') d.digits[i--] = '9';
    --d.digits[i];
    // Below a power of ten the digits step ten times finer: 1000 goes down to 9999 of them.
    if (d.digits[0] == '0') {
      d.digits.erase(d.digits.begin());
      d.digits.push_back('9');
      --d.exponent;
    }
  }
  return d;
}

// The fewest digits that read back as `value` (positive and finite); of several such decimals,
// the nearest. With that many digits, the correctly rounded decimal is the nearest, and when it
// does not read back, only its neighbour on the far side of the value can.
template <typename T>
Decimal ShortestDecimal(T value, int maxDigits) {
  Decimal rounded;
  for (int digits = 1; digits <= maxDigits; ++digits) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
    const std::string_view written(text);
    const std::size_t e = written.find('e');
    rounded.digits.clear();
    for (char c : written.substr(0, e)) {
      if (c != '.') rounded.digits += c;
    }
    rounded.exponent = std::atoi(text + e + 1);
    if (ReadsBackAs(rounded, value)) return rounded;
    for (int by : {1, -1}) {
      if (const Decimal next = Step(rounded, by); ReadsBackAs(next, value)) return next;
    }
  }
  return rounded;
}

template <typename T>
std::string Shortest(T value, int maxDigits) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  const std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0) return sign + "0";
  const Decimal d = ShortestDecimal(std::fabs(value), maxDigits);
  const std::string fixed = Fixed(d, std::fabs(value));
  const std::string scientific = Scientific(d);
  return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

}  // namespace

std::string SearchedShortestText(double value) { return Shortest(value, 17); }
std::string SearchedShortestText(float value) { return Shortest(value, 9); }

// Where the standard library's to_chars writes floating point, it writes the same text much faster
// (the stick's read-outs are written every frame); elsewhere the search gives that text.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
template <typename T>
std::string Written(T value) {
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc{} ? std::string(text, end) : SearchedShortestText(value);
}
std::string ShortestText(double value) { return Written(value); }
std::string ShortestText(float value) { return Written(value); }
#else
std::string ShortestText(double value) { return SearchedShortestText(value); }
std::string ShortestText(float value) { return SearchedShortestText(value); }
#endif

}  // namespace sevens
