/*
 * Tests the texture container's writer and reader against each other. encodeWithMipChain builds
 * valid bytes, and parse must either describe them or return nothing and fill in the error text.
 * The fault table damages one thing at a time and expects a particular message, while the last
 * test applies thousands of random changes and checks only that the outcome is consistent.
 */
#include "platform/texture/AtfData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace platform::texture {
namespace {

// Stores the lowest byte first whatever the host's byte order. It overwrites in place, so at + 4
// must not exceed b.size().
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

TEST(AtfData, ReadsTheHeaderAndEveryMipLevel) {
    BitmapData image(8, 4, 0xFF336699);
    auto bytes = AtfData::encodeWithMipChain(image);
    std::string error;
    auto atf = AtfData::parse(bytes, &error);
    ASSERT_TRUE(atf) << error;
    EXPECT_EQ(atf->width(), 8);
    EXPECT_EQ(atf->height(), 4);
    EXPECT_EQ(atf->format(), "rgba");
    ASSERT_EQ(atf->mipLevels(), 4);  // 8x4, 4x2, 2x1, 1x1
    EXPECT_EQ(atf->levels()[3].width, 1);
    EXPECT_EQ(atf->levels()[3].height, 1);
    // The pixels of level 0 follow the 64-byte header and the level's own 4-byte size field.
    EXPECT_EQ(atf->levels()[0].offset, 64u + 4u);
    EXPECT_EQ(bytes[atf->levels()[0].offset], 0x33);  // red of the first pixel
}

struct Fault {
    const char* what;
    void (*mutate)(std::vector<uint8_t>&);
    const char* message;
};

void PrintTo(const Fault& f, std::ostream* os) { *os << f.what; }

class AtfFaults : public ::testing::TestWithParam<Fault> {};

TEST_P(AtfFaults, AreReportedNotTrusted) {
    auto bytes = AtfData::encodeWithMipChain(BitmapData(4, 4, 0xFFFFFFFF));
    GetParam().mutate(bytes);
    std::string error;
    EXPECT_FALSE(AtfData::parse(bytes, &error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// Offsets of the form 12 + 4 * n pick the nth 32-bit field after the 12-byte identifier. The 4 x 4
// image has three levels of 64, 16 and 4 pixel bytes, so a stored size of 60 contradicts the
// expected 64, and cutting two bytes breaks into the last level. Announcing five levels fails at
// index 3, the first one that was not written.
INSTANTIATE_TEST_SUITE_P(
    Container, AtfFaults,
    ::testing::Values(Fault{"short", [](auto& b) { b.resize(20); }, "too short"},
                      Fault{"identifier", [](auto& b) { b[1] = 'X'; }, "bad identifier"},
                      Fault{"endianness", [](auto& b) { put32(b, 12, 0x01020304); }, "byte order"},
                      Fault{"format", [](auto& b) { put32(b, 12 + 4 * 4, 0x8051); }, "unsupported format"},
                      Fault{"zero size", [](auto& b) { put32(b, 12 + 6 * 4, 0); }, "bad size"},
                      Fault{"faces", [](auto& b) { put32(b, 12 + 10 * 4, 6); }, "single 2D"},
                      Fault{"key-value", [](auto& b) { put32(b, 12 + 12 * 4, 1u << 30); }, "key-value"},
                      Fault{"image size", [](auto& b) { put32(b, 64, 60); }, "expected 64"},
                      Fault{"truncated", [](auto& b) { b.resize(b.size() - 2); }, "runs past the end"},
                      Fault{"more levels", [](auto& b) { put32(b, 12 + 11 * 4, 5); }, "ends before mip level 3"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a test name, so "key-value"
        // becomes key_value.
        std::string n = info.param.what;
        for (auto& c : n)
            if (c == ' ' || c == '-') c = '_';
        return n;
    });

// Cut and scrambled containers (fixed seed) give an error or levels that lie inside the bytes.
TEST(AtfData, MutatedContainersNeverReadPastTheBytes) {
    const auto valid = AtfData::encodeWithMipChain(BitmapData(4, 4, 0xFF336699));
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        auto bytes = valid;
        // Every third round is cut to between 0 and size - 1 bytes. An empty result skips the loop
        // below, which would otherwise take a remainder by zero.
        if (round % 3 == 0) bytes.resize(random() % bytes.size());
        const int flips = 1 + int(random() % 4);
        for (int i = 0; i < flips && !bytes.empty(); ++i) {
            const size_t at = random() % bytes.size();
            bytes[at] = round % 2 ? uint8_t(random()) : 0xFF;
        }
        std::string error;
        auto atf = AtfData::parse(bytes, &error);
        if (!atf) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        for (const auto& level : atf->levels()) EXPECT_LE(level.offset + level.size, bytes.size());
    }
}

}  // namespace
}  // namespace platform::texture
