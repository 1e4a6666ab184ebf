/*
 * Turns blend modes into source and destination factors, and names into modes.
 */
#include "platform/render/BlendMode.h"

namespace platform::render {

BlendFactors blendFactors(BlendMode mode, bool pma) {
    using F = BlendFactor;
    switch (mode) {
    case BlendMode::Add:
        // Premultiplied colours already contain their alpha, so the source factor is One;
        // SourceAlpha would apply it twice and darken translucent pixels.
        return pma ? BlendFactors{F::One, F::One} : BlendFactors{F::SourceAlpha, F::One};
    case BlendMode::None:
        return {F::One, F::Zero};
    case BlendMode::Auto:
    case BlendMode::Normal:
    default:
        return pma ? BlendFactors{F::One, F::OneMinusSourceAlpha} : BlendFactors{F::SourceAlpha, F::OneMinusSourceAlpha};
    }
}

BlendMode blendModeByName(std::string_view name) {
    if (name == "normal") return BlendMode::Normal;
    if (name == "add") return BlendMode::Add;
    if (name == "none") return BlendMode::None;
    return BlendMode::Auto;
}

}  // namespace platform::render
