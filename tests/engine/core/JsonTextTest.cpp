#include "engine/core/JsonText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::JsonText;

std::string Nested(int depth, const std::string& inside = "") {
  return std::string(static_cast<size_t>(depth), '[') + inside + std::string(static_cast<size_t>(depth), ']');
}

TEST(JsonText, RefusesDocumentsNestedPastTheLimitAndOnlyThose) {
  struct Case {
    std::string text;
    bool tooDeep;
  };
  const Case cases[] = {
      {Nested(JsonText::kMaxDepth), false},
      {Nested(JsonText::kMaxDepth + 1), true},
      {Nested(100'000), true},
      {"{\"a\":" + Nested(JsonText::kMaxDepth - 1) + "}", false},
      {"{\"a\":" + Nested(JsonText::kMaxDepth) + "}", true},
      // Brackets inside strings, escaped quotes included, are text.
      {"[\"" + std::string(200, '[') + "\"]", false},
      {"[\"\\\"" + std::string(200, '{') + "\"]", false},
      {"[\"\\\\\"" + Nested(JsonText::kMaxDepth) + "]", true},
      // Siblings do not add up.
      {"[" + Nested(40) + "," + Nested(40) + "]", false},
  };
  for (const Case& c : cases) {
    const std::string shown = c.text.substr(0, 80);
    EXPECT_EQ(JsonText::TooDeep(c.text), c.tooDeep) << shown;
    std::string why;
    const nlohmann::json j = JsonText::Parse(c.text, &why);
    EXPECT_EQ(j.is_discarded(), c.tooDeep) << shown;
    EXPECT_EQ(why, c.tooDeep ? "nested deeper than 64 levels" : "") << shown;
  }
  std::string why;
  EXPECT_TRUE(JsonText::Parse("{\"a\": [1,", &why).is_discarded());
  EXPECT_EQ(why, "not valid JSON");
}

TEST(JsonText, QuotesAValueAsDumpWouldUpToTheLimit) {
  struct Case {
    nlohmann::json value;
    std::string quote;
  };
  const std::string sixty(60, 'x');
  const Case cases[] = {
      {nlohmann::json::parse(R"({"b":[1,2.5,true,null],"a":{}})"), R"({"a":{},"b":[1,2.5,true,null]})"},
      {nlohmann::json::parse("[[],[[]],{}]"), "[[],[[]],{}]"},
      {"\x1b[2Jhi", "\"\\u001b[2Jhi\""},
      {sixty, "\"" + sixty.substr(0, 59) + "..."},
      {nlohmann::json::array({sixty}), "[\"" + sixty.substr(0, 58) + "..."},
      {nlohmann::json::parse("[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25]"),
       "[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23..."},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonText::Quote(c.value), c.quote) << c.value.dump().substr(0, 80);
}

// dump() recursed once per level: this value overflowed the stack.
TEST(JsonText, QuotesAValueOfAnyDepthWithoutRecursion) {
  const nlohmann::json deep = nlohmann::json::parse(Nested(100'000, "7"));
  EXPECT_EQ(JsonText::Quote(deep), std::string(60, '[') + "...");
  EXPECT_EQ(JsonText::Quote(deep, 1'000'000), Nested(100'000, "7"));
}

}  // namespace
