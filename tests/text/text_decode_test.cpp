// The one rule for showing text bytes that may not be UTF-8.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "text/text_decode.h"

namespace {

// Each input goes beside the exact UTF-8 that DecodeText must return for it; the name only labels
// a failure.
struct DecodeCase {
    const char* name;
    std::string bytes;
    std::string shown;  // UTF-8
};

TEST(TextDecode, WellFormedSequencesStayAndEveryOtherByteIsWindows1252) {
    // A literal converts to std::string up to its first NUL, so the case that holds one gives its
    // length. Literals are split where a letter or digit after a hex escape would be taken into
    // it. In the cut sequence E2 lacks its third byte, so both bytes convert singly: E2 to U+00E2
    // and 82 to U+201A.
    const std::vector<DecodeCase> cases = {
        {"empty", "", ""},
        {"ASCII with a NUL and controls", std::string("a\0b\t\x7f", 5), std::string("a\0b\t\x7f", 5)},
        {"valid UTF-8 of every length", "\x41\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5", "\x41\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5"},
        {"UTF-8 then a Latin-1 letter", "\xc3\xa9 Caf\xe9", "\xc3\xa9 Caf\xc3\xa9"},
        {"all Latin-1", "Bj\xf6rk \xc9t\xe9", "Bj\xc3\xb6rk \xc3\x89t\xc3\xa9"},
        {"Windows-1252 punctuation", "Don\x92t \x93quote\x94 \x80" "5 \x85", "Don\xe2\x80\x99t \xe2\x80\x9cquote\xe2\x80\x9d \xe2\x82\xac" "5 \xe2\x80\xa6"},
        {"the five bytes 1252 leaves undefined", "\x81\x8d\x8f\x90\x9d", "\xc2\x81\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d"},
        {"no-break space and the top byte", "\xa0\xff", "\xc2\xa0\xc3\xbf"},
        {"a sequence cut at the end", "ab\xe2\x82", "ab\xc3\xa2\xe2\x80\x9a"},
        {"a lead byte before ASCII", "\xc3" "A", "\xc3\x83" "A"},
        {"an overlong slash", "\xc0\xaf", "\xc3\x80\xc2\xaf"},
        {"an encoded surrogate", "\xed\xa0\x80", "\xc3\xad\xc2\xa0\xe2\x82\xac"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\xc3\xb4\xc2\x90\xe2\x82\xac\xe2\x82\xac"},
        {"a lone continuation byte", "x\xa9y", "x\xc2\xa9y"},
    };
    for (const DecodeCase& c : cases) EXPECT_EQ(DecodeText(c.bytes), c.shown) << c.name;
}

// Whatever the bytes, what comes out is UTF-8 that decodes to itself, one character or more per
// byte, and never shorter than the input.
TEST(TextDecode, AnyBytesGiveWellFormedUtf8) {
    // The fixed seed gives the same 2000 inputs on every run, so a failure can be repeated.
    std::mt19937 random(11);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(random() % 12, '\0');
        // A third of the draws are forced into 80..FF, which makes broken and accidental sequences
        // common.
        for (char& b : bytes) b = char(random() % 3 == 0 ? 0x80 + random() % 0x80 : random() % 0x100);
        const std::string shown = DecodeText(bytes);
        ASSERT_EQ(DecodeText(shown), shown) << testing::PrintToString(bytes);
        ASSERT_GE(shown.size(), bytes.size());
        for (size_t i = 0; i < shown.size();) {
            // A length of 0 has to end the test here, since adding it to i would loop forever.
            const size_t n = Utf8SequenceLength(shown, i);
            ASSERT_GT(n, 0u) << testing::PrintToString(bytes);
            i += n;
        }
    }
}

}  // namespace
