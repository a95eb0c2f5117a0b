/*
 * Checks the JSON reader on an answer with nested windows, escapes and signed numbers, and on
 * texts it must refuse.
 */
#include "json.h"

#include <gtest/gtest.h>

namespace {

TEST(Json, ReadsTheProbeShapes) {
  std::optional<e2e::Json> v = e2e::Json::Parse(
      R"({"active":3,"windows":[{"hwnd":3,"class":"A\"b","visible":true,)"
      R"("rect":[-4,0,10,20],"text":"caf\u00e9\n","menu":[{"separator":true}],)"
      R"("children":[]}], "none":null, "f":false, "x":1.5e1})");
  ASSERT_TRUE(v);
  const e2e::Json& w = (*v)["windows"][0];
  EXPECT_EQ(w["hwnd"].AsInt(), 3);
  EXPECT_EQ(w["class"].AsString(), "A\"b");
  EXPECT_TRUE(w["visible"].AsBool());
  EXPECT_EQ(w["rect"][0].AsInt(), -4);
  EXPECT_EQ(w["rect"].size(), 4u);
  EXPECT_EQ(w["text"].AsString(), "caf\xC3\xA9\n");
  EXPECT_TRUE(w["menu"][0]["separator"].AsBool());
  EXPECT_EQ(w["children"].type(), e2e::Json::Type::Array);
  EXPECT_TRUE((*v)["none"].IsNull());
  EXPECT_FALSE((*v)["f"].AsBool());
  EXPECT_EQ((*v)["x"].AsNumber(), 15);
  // Looks past a missing key by name and by index: each step must give null rather than fail.
  EXPECT_TRUE((*v)["missing"]["deeper"][7].IsNull());
}

TEST(Json, RefusesWhatIsNotJson) {
  // The run of open brackets stays well under the parser's depth limit, so it is refused because
  // the text ends, not for its nesting.
  for (const char* text :
       {"", "{", "[1,]", "{\"a\"}", "{\"a\":1,}", "\"open", "tru", "1 2",
        "{\"a\":1}x", "\"\\q\"", "\"\\u12\"", "-", "[[[[[[[[[[[[[[[[[[[[[["}) {
    EXPECT_FALSE(e2e::Json::Parse(text)) << text;
  }
}

}  // namespace
