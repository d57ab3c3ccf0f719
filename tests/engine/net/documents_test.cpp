#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "engine/net/image.h"
#include "engine/net/json.h"
#include "engine/net/xml.h"
#include "tests/engine/net/test_payloads.h"

namespace sevens {
namespace {

TEST(XmlDocumentTest, FindsTheFirstElementInDocumentOrder) {
  XmlDocument document;
  ASSERT_TRUE(document.Parse(R"(<feed version="2">
      <news><day><item id="7">Cup final tonight</item></day></news>
      <item id="9">Boots</item>
      <banner url="http://sevens.example/b.png"/>
    </feed>)"));
  EXPECT_TRUE(document.Error().empty());
  // The deeper item comes first in the text, so it wins over the shallower one.
  EXPECT_EQ(document.Find("item").attribute("id").as_int(), 7);
  EXPECT_STREQ(document.Find("item").text().as_string(), "Cup final tonight");
  EXPECT_STREQ(document.Find("banner").attribute("url").value(), "http://sevens.example/b.png");
  EXPECT_EQ(document.Find("feed").attribute("version").as_int(), 2);
  EXPECT_FALSE(document.Find("missing"));
  EXPECT_FALSE(document.Find("version")) << "attributes are not elements";
}

TEST(XmlDocumentTest, MalformedDocumentsGiveAnErrorAndNoLeftovers) {
  // In turn: a tag left open, no text at all, text without an element, and two root elements.
  for (const char* text : {"<feed><item>Boots</feed>", "", "just words", "<item>a</item><b/>"}) {
    SCOPED_TRACE(text);
    XmlDocument document;
    // A good parse goes first, so that a tree surviving the failed one would show up as a found
    // item.
    ASSERT_TRUE(document.Parse("<feed><item>old</item></feed>"));
    EXPECT_FALSE(document.Parse(text));
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(document.Error().rfind("cannot parse XML: ", 0), 0u) << document.Error();
    EXPECT_FALSE(document.Find("item")) << "a failed parse must not keep any tree";
  }
}

TEST(XmlDocumentTest, RootAndDirectChildLookupsReadOnlyWhereTheFormatPutsAnElement) {
  struct Case {
    std::string text;
    const char* imageLink;  // mimg of GameData's first MenuAd child; null when there is none
  };
  const std::vector<Case> cases = {
      {R"(<GameData><MenuAd mimg="direct" linkto="x"/></GameData>)", "direct"},
      // A GameData that is not the root is not the configuration.
      {R"(<Cfg><GameData><MenuAd mimg="nested"/></GameData></Cfg>)", nullptr},
      // A MenuAd deeper down does not count, even before the direct one.
      {R"(<GameData><X><MenuAd mimg="deep"/></X><MenuAd mimg="direct"/></GameData>)", "direct"},
      {R"(<GameData><X><MenuAd mimg="deep"/></X></GameData>)", nullptr},
      {R"(<GameData><MenuAd mimg="first"/><MenuAd mimg="second"/></GameData>)", "first"},
      {R"(<?xml version="1.0"?><!-- ads --><GameData><!-- c --><MenuAd mimg="a"/></GameData>)",
       "a"},
      {R"(<Other><MenuAd mimg="a"/></Other>)", nullptr},
      {R"(<gamedata><MenuAd mimg="a"/></gamedata>)", nullptr},
      {R"(<GameData>MenuAd<AdsActive OnOff="0"/></GameData>)", nullptr},
      {"<GameData><MenuAd mimg=\"a\"/>", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    XmlDocument document;
    // The result is ignored on purpose: the last case does not parse, and its lookup must then
    // read as absent like the others.
    document.Parse(c.text);
    // Root yields a null node when the root element has another name, and XmlChild passes that on
    // as another null node.
    const pugi::xml_node ad = XmlChild(document.Root("GameData"), "MenuAd");
    if (c.imageLink) {
      ASSERT_TRUE(ad);
      EXPECT_STREQ(ad.attribute("mimg").value(), c.imageLink);
    } else {
      EXPECT_FALSE(ad);
      EXPECT_STREQ(ad.attribute("mimg").value(), "") << "a null node reads as absent";
    }
  }
  EXPECT_FALSE(XmlChild(pugi::xml_node(), "MenuAd"));
}

TEST(XmlDocumentTest, AnAttributeHoldingANewlineStaysOneLogLine) {
  XmlDocument document;
  ASSERT_TRUE(document.Parse(R"(<GameData><MenuAd mimg="a&#10;[error] forged"/></GameData>)"));
  const std::string link = XmlChild(document.Root("GameData"), "MenuAd").attribute("mimg").value();
  ASSERT_EQ(link, "a\n[error] forged") << "the parser turns the reference into a real newline";

  ScopedLogCapture log;
  // OutsideText writes the newline as the four characters \x0a, so the forged part stays inside
  // the one record.
  Log::Info("XML READER MenuAdImgLink=" + OutsideText(link));
  const auto records = log.sink().Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].text, "XML READER MenuAdImgLink=a\\x0a[error] forged");
}

TEST(DecodeImageTest, APictureTooLargeToDecodeIsCalledTooLarge) {
  const struct {
    std::string bytes;
    const char* error;  // empty: decoded
  } cases[] = {
      {TestPng(64, 36), ""},
      {PngHeaderOnly(100000, 100000), "cannot decode image: 100000x100000 is too large"},
      {PngHeaderOnly(5000, 5000), "cannot decode image: 5000x5000 is too large"},
      {PngHeaderOnly(0xFFFFFFFF, 1), "cannot decode image: 4294967295x1 is too large"},
      {PngHeaderOnly(0xFFFFFFFF, 0xFAFAFAFA),
       "cannot decode image: 4294967295x4210752250 is too large"},
      {PngHeaderOnly(4096, 4097), "cannot decode image: 4096x4097 is too large"},
      {"this is no picture", "cannot decode image: unknown image type"},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto image = DecodeImage(
        std::span(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()), &error);
    EXPECT_EQ(image.has_value(), !*c.error) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

TEST(ParseJsonTest, MalformedTextIsLoggedNotThrown) {
  const auto good = ParseJson(R"({"goals": [1, 2]})", "scores");
  ASSERT_TRUE(good);
  EXPECT_EQ((*good)["goals"][1], 2);

  ScopedLogCapture log;
  // The text breaks off inside the array; the caller gets an empty result, and the source name
  // given here appears in the log.
  EXPECT_FALSE(ParseJson(R"({"goals": [1, )", "scores"));
  EXPECT_TRUE(log.Contains("cannot parse JSON in scores"));
}

TEST(ParseJsonTest, DepthIsCappedWhereTheDocumentIsRead) {
  auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
  EXPECT_TRUE(ParseJson(nested(kJsonDepthLimit), "feed"));
  ScopedLogCapture log;
  EXPECT_FALSE(ParseJson(nested(kJsonDepthLimit + 1), "feed"));
  EXPECT_FALSE(ParseJson("[1, " + nested(100000) + "]", "feed"));
  EXPECT_TRUE(log.Contains("cannot parse JSON in feed: nested deeper than 64 levels"));
  EXPECT_EQ(log.sink().Records().size(), 2u);
}

}  // namespace
}  // namespace sevens
