/*
 * Checks both directions of percent coding with tables of input and expected output. unescape
 * reads the page's form, where %XX and %uXXXX stand for UTF-16 code units, and writes UTF-8,
 * whereas encodeComponent escapes the UTF-8 bytes themselves. By the %E9 case, unescape would read
 * the encoder's %C3%A9 as two characters, so the two are not inverses outside ASCII.
 */
#include "util/PercentCoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FakePageBridge.h"

using util::PercentCoding;

TEST(PercentCoding, UnescapesThePageConvention) {
    struct Case {
        std::string in, out;
    };
    // D83D and DE00 join to 0x10000 + (0x3D << 10) + 0x200 = U+1F600, while a lone half becomes
    // U+FFFD. The %00 row passes a length because a plain literal would end at the NUL.
    for (const Case& c : std::vector<Case>{
             {"user%2Cdata", "user,data"},
             {"a%20b", "a b"},
             {"%7B%22k%22%3A1%7D", "{\"k\":1}"},
             {"%E9", "\xC3\xA9"},                       // U+00E9, not a byte of UTF-8
             {"%u00E9t%u00E9", "\xC3\xA9t\xC3\xA9"},
             {"%u20AC", "\xE2\x82\xAC"},
             {"%uD83D%uDE00", "\xF0\x9F\x98\x80"},      // a surrogate pair is one character
             {"%uD83Dx", "\xEF\xBF\xBDx"},              // a lone high surrogate
             {"%uDE00", "\xEF\xBF\xBD"},                // a lone low surrogate
             {"100%", "100%"},                          // no digits: kept
             {"%G1%2", "%G1%2"},
             {"%u12G4", "%u12G4"},                      // "%u" with bad digits stays, as "%u1" is no byte escape
             {"%00x", std::string("\0x", 2)},
             {"", ""},
         }) {
        EXPECT_EQ(PercentCoding::unescape(c.in), c.out) << c.in;
    }
}

TEST(PercentCoding, EscapedTextOfThePageReadsBack) {
    // The last text holds a literal %20, which survives only if escape encodes the percent sign
    // too and unescape decodes just once.
    for (const std::string text : {"plain", "a b,c=d&e", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "{\"v\":\"%20\"}"})
        EXPECT_EQ(PercentCoding::unescape(testsupport::FakePageBridge::escape(text)), text) << text;
}

TEST(PercentCoding, EncodesAComponentForPathsAndQueries) {
    struct Case {
        std::string in, out;
    };
    for (const Case& c : std::vector<Case>{{"abc-XYZ_0.9~", "abc-XYZ_0.9~"},
                                           {"a/b?c=d&e#f", "a%2Fb%3Fc%3Dd%26e%23f"},
                                           {"../x", "..%2Fx"},
                                           {"a b+c", "a%20b%2Bc"},
                                           {"\xC3\xA9", "%C3%A9"},
                                           {"", ""}})
        EXPECT_EQ(PercentCoding::encodeComponent(c.in), c.out) << c.in;
}
