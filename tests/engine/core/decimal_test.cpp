/*
 * A table of texts pins down what ParseDecimalInt accepts: whitespace around the number is
 * ignored, one sign may stand right before the digits, and anything else yields no value.
 */
#include "engine/core/decimal.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace sevens {
namespace {

TEST(ParseDecimalIntTest, OneSignAtMostAndNothingButDigitsAfterIt) {
  struct Case {
    const char* text;
    std::optional<int> value;
  };
  // The int limits themselves parse, while 2147483648, one past the largest, yields nullopt rather
  // than a wrapped number.
  const Case cases[] = {
      {"42", 42},
      {" 42 ", 42},
      {"\t-7\n", -7},
      {"+7", 7},
      {"-0", 0},
      {"+0", 0},
      {"2147483647", std::numeric_limits<int>::max()},
      {"-2147483648", std::numeric_limits<int>::min()},
      {"+-0", std::nullopt},
      {"-+0", std::nullopt},
      {"++0", std::nullopt},
      {"--0", std::nullopt},
      {"+ 1", std::nullopt},
      {"- 1", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"2147483648", std::nullopt},
      {"0x10", std::nullopt},
      {"1 0", std::nullopt},
      {"1.0", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDecimalInt(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace sevens
