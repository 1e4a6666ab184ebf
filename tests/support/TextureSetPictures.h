#pragma once
// Pictures of one scene drawn at texture set 1 and at set 2 (twice the size):
// how far they differ once the larger one is halved, and writing them to
// docs/art when ZINTARO_WRITE_ART is set.
#include <string>

#include "platform/texture/BitmapData.h"

namespace testsupport {

struct TextureSetPictures {
    // Mean absolute channel difference of the set-1 picture and the set-2
    // picture halved, over the whole picture and over its worst block of 32 x 32.
    struct Difference {
        double mean = 0, worstBlock = 0;
    };
    static Difference compare(const platform::texture::BitmapData& small, const platform::texture::BitmapData& large);
    // docs/art/<name> when ZINTARO_WRITE_ART is set; a failed write fails the test.
    static void writeArt(const platform::texture::BitmapData& picture, const std::string& name);
};

}  // namespace testsupport
