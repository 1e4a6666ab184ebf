/*
 * Texts are sealed and opened again under a fixed 32-byte key, and the size and layout of the
 * cipher bytes are checked through Base64. A key has to be set before either direction works.
 * Failure shows as an empty result plus a log line, not as an exception, so the last test reads
 * both.
 */
#include "core/crypto/EcryptionManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crypto/Base64.h"
#include "platform/log/Log.h"

using core::crypto::EcryptionManager;
using platform::crypto::Base64;

namespace {
// Base64 of the 32 bytes 0x00..0x1f.
const std::string KEY = Base64::encode(std::string_view("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f"
                                                        "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f",
                                                        32));

size_t cipherBytes(const std::string& base64) { return Base64::decode(base64).value().size(); }
}  // namespace

TEST(EcryptionManager, PadsWithOneToSixteenZeroBytes) {
    EcryptionManager m;
    m.setKey(KEY);
    struct Case {
        std::string text;
        size_t bytes;
    };
    // Padding is added even to a full block: 15 bytes grow by 1 to 16, 16 bytes by 16 to 32, and
    // 40 bytes by 8 to 48. The text of eight two-byte characters shows that bytes are counted, not
    // characters.
    for (const Case& c : std::vector<Case>{{"", 16},
                                           {"a", 16},
                                           {"0123456789abcde", 16},
                                           {"0123456789abcdef", 32},
                                           {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 32},
                                           {std::string(40, 'x'), 48}}) {
        const std::string sealed = m.encrypt(c.text);
        EXPECT_EQ(cipherBytes(sealed), c.bytes) << c.text;
        EXPECT_EQ(m.decrypt(sealed), c.text) << c.text;
    }
    EXPECT_EQ(m.encrypt("").size(), 24u);  // Base64 of one block
}

TEST(EcryptionManager, EqualBlocksGiveEqualCipherBlocks) {
    EcryptionManager m;
    m.setKey(KEY);
    const std::string block = "ABCDEFGHIJKLMNOP";
    const auto bytes = Base64::decode(m.encrypt(block + block + "tail")).value();
    // 16 + 16 + 4 = 36 bytes of text are padded to 48, three blocks. The first two are equal and
    // the third differs.
    ASSERT_EQ(bytes.size(), 48u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 16, bytes.begin() + 16));
    EXPECT_FALSE(std::equal(bytes.begin(), bytes.begin() + 16, bytes.begin() + 32));
    // The padded 16-byte text ends in a block of zero bytes: the same block as the empty text's.
    const auto padded = Base64::decode(m.encrypt(block)).value();
    const auto empty = Base64::decode(m.encrypt("")).value();
    EXPECT_TRUE(std::equal(padded.begin() + 16, padded.end(), empty.begin()));
}

TEST(EcryptionManager, UnusableKeyOrInputGivesEmptyTextAndALogLine) {
    platform::log::Capture log;
    EcryptionManager m;
    EXPECT_EQ(m.encrypt("x"), "");
    EXPECT_TRUE(log.contains("no encryption key is set"));
    // This is valid Base64, but it decodes to 9 bytes instead of 32.
    m.setKey(Base64::encode(std::string_view("short key")));
    EXPECT_EQ(m.encrypt("x"), "");
    EXPECT_EQ(m.decrypt("AAAA"), "");
    EXPECT_TRUE(log.contains("not the Base64 text of 32 bytes"));
    m.setKey(KEY);
    EXPECT_EQ(m.decrypt("not base64!"), "");
    // Valid Base64 again, but of 15 bytes, one short of a block.
    EXPECT_EQ(m.decrypt(Base64::encode(std::string_view("fifteen bytes!!"))), "");
    // Two lines, one for each bad input under the good key. The earlier "AAAA" added none, because
    // the unusable key was reported instead.
    EXPECT_EQ(log.count("not Base64 of whole 16-byte blocks"), 2u);
    m.setType("aes-128-cbc");
    EXPECT_EQ(m.encrypt("x"), "");
    EXPECT_TRUE(log.contains("unsupported cipher type"));
    // The capture has been open since the start, so this covers every line logged above: none may
    // contain the key's text.
    for (const auto& e : log.entries()) EXPECT_EQ(e.text.find(KEY), std::string::npos);
}
