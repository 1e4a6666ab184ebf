#pragma once
#include <string_view>

namespace platform::render {

// How a drawn colour meets the one below. Auto takes the parent's mode.
enum class BlendMode { Auto, Normal, Add, None };

// GL-style blend factors.
enum class BlendFactor { Zero, One, SourceAlpha, OneMinusSourceAlpha };

struct BlendFactors {
    BlendFactor source = BlendFactor::One;
    BlendFactor destination = BlendFactor::OneMinusSourceAlpha;
    bool operator==(const BlendFactors&) const = default;
};

// The factors of a mode for colours that are, or are not, premultiplied by alpha.
BlendFactors blendFactors(BlendMode mode, bool premultipliedAlpha);
// "auto", "normal", "add", "none"; unknown names give Auto.
BlendMode blendModeByName(std::string_view name);

}  // namespace platform::render
