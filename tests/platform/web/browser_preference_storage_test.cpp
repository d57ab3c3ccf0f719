/*
 * Checks the JSON document that holds the browser's preferences in both directions: Document turns
 * a table into text, and Table turns text back into a table or refuses it with a reason. The first
 * tests send values through both and expect the same type and content back, apart from invalid
 * bytes in strings. The last one feeds hand-written text to Table alone, as stored text may be cut
 * short, damaged or of another version.
 */
#include "platform/web/browser_preference_storage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace sevens::web {
namespace {

using Storage = BrowserPreferenceStorage;

// Copies the bytes because reading a float through an integer pointer is undefined. -0.0f gives
// 0x80000000 where 0.0f gives 0, though the two compare equal.
uint32_t Bits(float f) {
  uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// A document as the storage writes one, around a table given as JSON text.
std::string Around(const std::string& table, int version = 1) {
  // The table is pasted in unparsed, so a case can put malformed values inside an otherwise
  // correct document.
  return R"({"format":"sevens-preferences","version":)" + std::to_string(version) + R"(,"table":)" +
         table + "}";
}

TEST(BrowserPreferenceDocumentTest, EveryValueComesBackExactlyAsItWasKept) {
  const PreferenceTable kept = {
      {"lowest", std::numeric_limits<int>::min()},
      {"highest", std::numeric_limits<int>::max()},
      {"minusZero", -0.0f},
      {"notANumber", std::numeric_limits<float>::quiet_NaN()},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"empty", std::string()},
      {"quoted", std::string("say \"hi\"\\\n\t")},
      {"team name", std::string("C\xC3\xB4te d'Ivoire")},
  };
  std::string why;
  const auto read = Storage::Table(Storage::Document(kept), why);
  ASSERT_TRUE(read) << why;
  ASSERT_EQ(read->size(), kept.size());
  for (const auto& [key, value] : kept) {
    SCOPED_TRACE(key);
    const auto found = read->find(key);
    ASSERT_NE(found, read->end());
    // Compares the held type first: an int that came back as a float must fail here, before
    // std::get below would throw.
    ASSERT_EQ(found->second.index(), value.index());
    // Floats by their bits: -0.0 is not 0.0 here, and a NaN equals itself.
    if (const float* f = std::get_if<float>(&value)) {
      EXPECT_EQ(Bits(std::get<float>(found->second)), Bits(*f));
    } else {
      EXPECT_EQ(found->second, value);
    }
  }
}

TEST(BrowserPreferenceDocumentTest, ABrokenByteInAStringIsReplacedRatherThanLoseTheSave) {
  std::string why;
  // The byte 0xFF occurs nowhere in valid UTF-8; it alone becomes U+FFFD and the letters before it
  // stay.
  const auto read = Storage::Table(Storage::Document({{"name", std::string("ab\xFF")}}), why);
  ASSERT_TRUE(read) << why;
  EXPECT_EQ(std::get<std::string>(read->at("name")), "ab\xEF\xBF\xBD");
}

TEST(BrowserPreferenceDocumentTest, WhatIsNotATableOfOursIsRefusedWithTheReason) {
  std::string deep;
  // The brackets balance, so this is well-formed JSON whose depth would strain a recursive parser.
  // Used as the value of an int, it must be reported as a damaged value.
  for (int i = 0; i < 100000; ++i) deep += '[';
  for (int i = 0; i < 100000; ++i) deep += ']';
  // Numbers sit just past their limits: 2147483648 is one above the highest int, while -1 and
  // 4294967296 lie on either side of the unsigned 32-bit range for a float. A value is an object
  // with exactly one type as its key, so none, two or a bare string are refused.
  const struct {
    std::string document;
    const char* why;
  } cases[] = {
      {"", "not a JSON document"},
      {"{\"format\":", "not a JSON document"},
      {"[1, 2]", "not a JSON document"},
      {"1e400", "not a JSON document"},
      {R"({"format":"sevens-other","version":1,"table":{}})", "not a table of preferences"},
      {R"({"format":"sevens-preferences","version":1})", "not a table of preferences"},
      {R"({"format":"sevens-preferences","version":1,"table":[]})", "not a table of preferences"},
      {Around("{}", 2), "a table of another version"},
      {Around(R"({"a":{"int":2147483648}})"), "the value of a key is damaged"},
      {Around(R"({"a":{"int":1.5}})"), "the value of a key is damaged"},
      {Around(R"({"a":{"float":-1}})"), "the value of a key is damaged"},
      {Around(R"({"a":{"float":4294967296}})"), "the value of a key is damaged"},
      {Around(R"({"a":{"string":5}})"), "the value of a key is damaged"},
      {Around(R"({"a":{"int":1,"string":"x"}})"), "the value of a key is damaged"},
      {Around(R"({"a":{}})"), "the value of a key is damaged"},
      {Around(R"({"a":"bare"})"), "the value of a key is damaged"},
      {Around(R"({"a":{"int":)" + deep + "}}"), "the value of a key is damaged"},
  };
  for (const auto& c : cases) {
    // Cut to 80 characters, or the deep case would print 200000 brackets.
    SCOPED_TRACE(c.document.substr(0, 80));
    std::string why;
    EXPECT_FALSE(Storage::Table(c.document, why));
    EXPECT_EQ(why, c.why);
  }
}

}  // namespace
}  // namespace sevens::web
