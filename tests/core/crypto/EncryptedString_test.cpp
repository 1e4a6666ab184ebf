/*
 * A value is stored reversed between two copies of a random frame number, and must read back
 * unchanged whatever number is drawn. The tests pass in their own random source to fix the frame.
 */
#include "core/crypto/EncryptedString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using core::crypto::EncryptedString;

TEST(EncryptedString, ReadsBackWhateverFrameIsDrawn) {
    // A draw r gives the frame floor(r * 10000) + 1, so 0.0 gives 1 and 0.99999999 gives 10000.
    const std::vector<double> draws{0.0, 0.00005, 0.1234, 0.5, 0.99999999};
    const std::vector<std::string> values{"", "0", "12345", "1key1", "ключ\xF0\x9F\x94\x91", "a b=c", "9999"};
    for (double r : draws) {
        for (const std::string& v : values) {
            EncryptedString s(v, [r] { return r; });
            EXPECT_EQ(s.value(), v) << r;
            EXPECT_GE(s.frame(), 1);
            EXPECT_LE(s.frame(), 10000);
            // One-character texts and palindromes such as "9999" equal their reverse and would be
            // found.
            if (v.size() > 1 && v != std::string(v.rbegin(), v.rend())) {
                EXPECT_EQ(s.crypted().find(v), std::string::npos);
            }
        }
    }
}

TEST(EncryptedString, MaskIsFrameReversedTextFrame) {
    double r = 0.1234;  // frame 1235
    EncryptedString s("abc", [&] { return r; });
    EXPECT_EQ(s.crypted(), "1235cba1235");
    // The source reads r by reference, so setValue() draws frame 1 this time.
    r = 0.0;
    s.setValue("abc");
    EXPECT_EQ(s.crypted(), "1cba1");
    EXPECT_EQ(s.value(), "abc");
    EncryptedString empty;
    EXPECT_EQ(empty.value(), "");
}
