/*
 * Measures how far a picture is from one drawn at twice its size, and saves pictures when asked by
 * the environment. The block figure exposes a small local fault that the mean over the whole
 * picture would dilute.
 */
#include "support/TextureSetPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace testsupport {

TextureSetPictures::Difference TextureSetPictures::compare(const platform::texture::BitmapData& small,
                                                           const platform::texture::BitmapData& large) {
    constexpr int BLOCK = 32;
    // Rounded up, so a width of 33 gives two blocks, the second one pixel wide.
    const int bw = (small.width() + BLOCK - 1) / BLOCK, bh = (small.height() + BLOCK - 1) / BLOCK;
    std::vector<double> blocks(size_t(bw * bh), 0), counts(size_t(bw * bh), 0);
    double sum = 0;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) {
            const uint32_t a = small.getPixel32(x, y);
            double d = 0;
            // Shifts 0, 8 and 16 take the three low channels; the top byte is left out.
            for (int s = 0; s < 24; s += 8) {
                double b = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) b += double((large.getPixel32(2 * x + dx, 2 * y + dy) >> s) & 0xFF);
                // Each 2 x 2 square is averaged: 8, 8, 12 and 16 give 11, which differs from 10 by
                // 1.
                d += std::abs(double((a >> s) & 0xFF) - b / 4);
            }
            sum += d;
            const size_t block = size_t((y / BLOCK) * bw + x / BLOCK);
            blocks[block] += d;
            // Counts real samples, so partly filled edge blocks are averaged correctly.
            counts[block] += 3;
        }
    Difference out;
    out.mean = sum / (double(small.width()) * small.height() * 3);
    for (size_t i = 0; i < blocks.size(); ++i) out.worstBlock = std::max(out.worstBlock, blocks[i] / counts[i]);
    return out;
}

void TextureSetPictures::writeArt(const platform::texture::BitmapData& picture, const std::string& name) {
    if (!std::getenv("ZINTARO_WRITE_ART")) return;
    const auto path = std::filesystem::path(ZINTARO_TESTS_DIR) / ".." / "docs" / "art" / name;
    std::string error;
    EXPECT_TRUE(picture.savePng(path.string(), &error)) << error;
}

}  // namespace testsupport
