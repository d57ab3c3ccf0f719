/*
 * ShortestText and SearchedShortestText turn a float or double into the shortest text that reads
 * back as the same value. The first test holds both to a table of known texts. The second compares
 * SearchedShortestText with std::to_chars over many generated values.
 */
#include "engine/core/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace sevens {
namespace {

// A failed conversion comes back as "error", which no number is written as, so it shows up as a
// difference.
template <typename T>
std::string ToChars(T value) {
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : "error";
}

TEST(NumberTextTest, WritesTheShortestTextThatReadsBack) {
  struct Case {
    double value;
    std::string text;
  };
  // The shorter of fixed and scientific form wins, and fixed wins a tie: 0.001 and 1e-03 are both
  // five characters, but 1e-04 beats 0.0001.
  const std::vector<Case> cases = {
      {48, "48"},
      {52.5, "52.5"},
      {-2.0833333333333335, "-2.0833333333333335"},
      {0.1, "0.1"},
      {1e20, "1e+20"},
      {123456789012345680000.0, "123456789012345683968"},
      {0.0001, "1e-04"},
      {0.001, "0.001"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {-0.0, "-0"},
      {0, "0"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::quiet_NaN(), "-nan"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortestText(c.value), c.text) << c.text;
    EXPECT_EQ(SearchedShortestText(c.value), c.text) << c.text;
  }
  const struct {
    float value;
    std::string text;
  } floats[] = {
      {0.3f, "0.3"}, {-0.70710677f, "-0.70710677"}, {16777216.0f, "16777216"}, {1e-45f, "1e-45"}};
  for (const auto& c : floats) {
    EXPECT_EQ(ShortestText(c.value), c.text) << c.text;
    EXPECT_EQ(SearchedShortestText(c.value), c.text) << c.text;
  }
}

// Our search writes the same text as the standard library's to_chars, for values of every kind:
// any bit pattern, powers of two (where the gap below is half the gap above), the edges of the
// ranges.
TEST(NumberTextTest, WritesWhatToCharsWrites) {
  // The fixed seed makes each run test the same values, so a failure can be repeated.
  std::mt19937_64 random(7);
  std::vector<double> doubles;
  std::vector<float> floats;
  for (int i = 0; i < 20000; ++i) {
    doubles.push_back(std::bit_cast<double>(random()));
    floats.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(random())));
    // The exponents run from -1074 to 1023, from the smallest subnormal double to the largest
    // power of two; the floats below cover -149 to 127.
    doubles.push_back(std::ldexp(1.0, static_cast<int>(random() % 2098) - 1074));
    floats.push_back(std::ldexp(1.0f, static_cast<int>(random() % 277) - 149));
    doubles.push_back(static_cast<double>(random() % 2000000) / 1000);
    floats.push_back(static_cast<float>(random() % 2000000) / 1000);
  }
  for (double value : {std::numeric_limits<double>::min(), std::numeric_limits<double>::lowest(),
                       std::numeric_limits<double>::denorm_min(), 9007199254740993.0, 1e23}) {
    doubles.push_back(value);
  }
  for (float value : {std::numeric_limits<float>::min(), std::numeric_limits<float>::max(),
                      std::numeric_limits<float>::denorm_min(), 3.4e38f, 1e10f}) {
    floats.push_back(value);
  }
  int differences = 0;
  for (double value : doubles) {
    if (std::isnan(value)) continue;
    // The counter goes up only on a mismatch, and the first nine are printed. The rest still count
    // towards the check at the end.
    if (SearchedShortestText(value) != ToChars(value) && ++differences < 10) {
      ADD_FAILURE() << ToChars(value) << " written as " << SearchedShortestText(value);
    }
  }
  for (float value : floats) {
    if (std::isnan(value)) continue;
    if (SearchedShortestText(value) != ToChars(value) && ++differences < 10) {
      ADD_FAILURE() << ToChars(value) << " written as " << SearchedShortestText(value);
    }
  }
  EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace sevens
