#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/Font.h"

using engine::Font;

namespace {

std::vector<uint32_t> Decode(std::string_view text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) out.push_back(Font::NextCodepoint(text, i));
    return out;
}

constexpr uint32_t BAD = 0xFFFD;

}  // namespace

TEST(FontTest, BrokenUtf8ReadsAsReplacementAndKeepsTheNextCharacter) {
    struct Case {
        const char* text;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"A\xC3\xA9", {'A', 0xE9}},
        {"\xE2\x82\xAC\xF0\x9F\x98\x80", {0x20AC, 0x1F600}},
        {"\x8A", {BAD}},          // a stray continuation byte is not '\n'
        {"\xE9\n", {BAD, '\n'}},  // a Latin-1 byte keeps its newline
        {"\xE2\x82"
         "A",
         {BAD, 'A'}},                                // cut short before a letter
        {"\xE2\x82", {BAD}},                         // cut short by the end
        {"\xC0\xAF", {BAD, BAD}},                    // overlong
        {"\xED\xA0\x80", {BAD, BAD, BAD}},           // a surrogate
        {"\xF4\x90\x80\x80", {BAD, BAD, BAD, BAD}},  // beyond U+10FFFF
        {"\xFF<", {BAD, '<'}},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.text), c.expected) << '"' << c.text << '"';
}
