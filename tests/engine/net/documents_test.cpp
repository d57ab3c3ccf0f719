#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/net/json.h"
#include "engine/net/xml.h"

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
  for (const char* text : {"<feed><item>Boots</feed>", "", "just words", "<item>a</item><b/>"}) {
    SCOPED_TRACE(text);
    XmlDocument document;
    ASSERT_TRUE(document.Parse("<feed><item>old</item></feed>"));
    EXPECT_FALSE(document.Parse(text));
    EXPECT_EQ(document.Error().rfind("cannot parse XML: ", 0), 0u) << document.Error();
    EXPECT_FALSE(document.Find("item")) << "a failed parse must not keep any tree";
  }
}

TEST(ParseJsonTest, MalformedTextIsLoggedNotThrown) {
  const auto good = ParseJson(R"({"goals": [1, 2]})", "scores");
  ASSERT_TRUE(good);
  EXPECT_EQ((*good)["goals"][1], 2);

  ScopedLogCapture log;
  EXPECT_FALSE(ParseJson(R"({"goals": [1, )", "scores"));
  EXPECT_TRUE(log.Contains("cannot parse JSON in scores"));
}

}  // namespace
}  // namespace sevens
