#include "engine/core/outside_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sevens {
namespace {

using namespace std::string_literals;

// Nothing a terminal or a log viewer would act on: no C0 control, no DEL.
bool IsPlainLine(const std::string& text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  return true;
}

TEST(OutsideTextTest, SpellsOutWhatCouldBreakOrForgeALogLine) {
  struct Case {
    std::string text;
    std::string logged;
  };
  const std::vector<Case> cases = {
      {"a\n[error] x\x1b[2J", "a\\x0a[error] x\\x1b[2J"},
      {"plain https://cdn.example/a.png?x=1&y=2", "plain https://cdn.example/a.png?x=1&y=2"},
      {"cr\rtab\tnul\0del\x7f"s, "cr\\x0dtab\\x09nul\\x00del\\x7f"},
      // A literal "\x0a" in the text must not read like a spelled-out newline.
      {"C:\\x0a", "C:\\\\x0a"},
      {"Türkiye ⚽ 日本", "Türkiye ⚽ 日本"},
      // C1 control CSI, then the line and paragraph separators.
      {"a\xc2\x9b"
       "2Jb",
       "a\\xc2\\x9b2Jb"},
      {"x\xe2\x80\xa8y\xe2\x80\xa9z", "x\\xe2\\x80\\xa8y\\xe2\\x80\\xa9z"},
      // Not UTF-8: a lone byte, a cut-off sequence, an overlong slash, a surrogate.
      {"\x9b"
       "1",
       "\\x9b1"},
      {"end\xe6\x97", "end\\xe6\\x97"},
      {"\xc0\xaf", "\\xc0\\xaf"},
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    const std::string logged = OutsideText(c.text);
    EXPECT_EQ(logged, c.logged);
    EXPECT_TRUE(IsPlainLine(logged));
  }
}

TEST(OutsideTextTest, LongTextIsCutWithAMarkerAndNeverInsideACharacter) {
  const std::string long10k(10240, 'x');
  const std::string logged = OutsideText(long10k);
  EXPECT_EQ(logged, std::string(kOutsideTextLimit, 'x') + "...[" +
                        std::to_string(10240 - kOutsideTextLimit) + " more bytes]");

  EXPECT_EQ(OutsideText("abcdef", 6), "abcdef");
  EXPECT_EQ(OutsideText("abcdefg", 6), "abcdef...[1 more bytes]");
  // "é" is two bytes; the cut falls before it rather than through it.
  EXPECT_EQ(OutsideText("abcdeé", 6), "abcde...[2 more bytes]");
  // The limit counts the text as it came, not its spelled-out form.
  EXPECT_EQ(OutsideText("\n\n\n\n", 2), "\\x0a\\x0a...[2 more bytes]");
}

TEST(OutsideTextTest, UtfEightIsToldFromWhatOnlyLooksLikeIt) {
  for (const char* text :
       {"", "plain", "T\xc3\xbcrkiye \xe2\x9a\xbd", "\xf0\x9f\x98\x80", "line\nbreak"}) {
    EXPECT_TRUE(IsUtf8(text)) << text;
  }
  for (const char* text :
       {"\xff", "\xc0\xaf", "end\xe6\x97", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\x80"}) {
    EXPECT_FALSE(IsUtf8(text)) << OutsideText(text);
  }
}

}  // namespace
}  // namespace sevens
