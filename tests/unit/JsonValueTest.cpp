// The tests' JSON reader takes what RFC 8259 allows and nothing else, so that a report it reads is
// known to be valid JSON.
#include "support/JsonValue.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The keys come back as "a", "b", "c", "d" and then the non-ASCII key. That is both their order in
// the text and their byte order, so this check cannot tell which of the two orders Keys() keeps.
TEST(JsonValue, ReadsValidText) {
    const CJsonValue value = CJsonValue::Parse(" {\"a\": [1, -2.5e1, true, false, null], \"b\": "
                                               "\"x\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\\ud83d\\ude00\","
                                               " \"c\": {}, \"d\": [], \"\xC3\xA9\": \"\xE2\x82\xAC\"}\n");
    EXPECT_EQ(value.Keys(), (std::vector<std::string>{"a", "b", "c", "d", "\xC3\xA9"}));
    EXPECT_EQ(value["a"].Array().size(), 5u);
    EXPECT_EQ(value["a"][0].Integer(), 1);
    // -2.5e1 is read through Number() as -25.0 exactly, while the plain 1 above is also readable
    // through Integer().
    EXPECT_EQ(value["a"][1].Number(), -25.0);
    EXPECT_TRUE(value["a"][2].Bool());
    EXPECT_TRUE(value["a"][4].IsNull());
    EXPECT_EQ(value["b"].String(), "x\"\\/\b\f\n\r\t\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(value["\xC3\xA9"].String(), "\xE2\x82\xAC");
}

TEST(JsonValue, RefusesWhatIsNotJson) {
    // Each text breaks one rule: empty input, trailing comma, missing separator, a repeated key,
    // an unquoted key, a raw control character in a string, ill-formed bytes in strings, a lone
    // escaped surrogate, an escape JSON lacks, leading zero, bare fraction point, leading plus, a
    // truncated literal, trailing content and an unterminated string.
    const char* const invalid[] = {
        "",
        "{\"a\": 1,}",
        "[1 2]",
        "{\"a\": 1, \"a\": 2}",
        "{a: 1}",
        "\"tab\tinside\"",
        "\"\xFF\"",
        "\"\xC0\xAF\"",
        "\"\xED\xA0\x80\"",
        "\"\\ud800\"",
        "\"\\x41\"",
        "01",
        "1.",
        "+1",
        "nul",
        "{} {}",
        "\"open",
    };
    // The text is streamed on failure so the offending case is named. Every refusal must be a
    // std::runtime_error or derive from it.
    for (const char* text : invalid) {
        EXPECT_THROW(CJsonValue::Parse(text), std::runtime_error) << text;
    }
}

} // namespace
