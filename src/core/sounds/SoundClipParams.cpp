/*
 * Fills a sound's parameter record from its XML element. The number readers leave their target
 * untouched on bad input, so most fields keep their earlier value, which for a fresh record from
 * fromXML is the member default.
 */
#include "core/sounds/SoundClipParams.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace core::sounds {

namespace {
// The attribute as a number; false (field untouched) when absent or not a number.
bool readReal(const pugi::xml_node& e, const char* name, double& out) {
    pugi::xml_attribute a = e.attribute(name);
    if (!a) return false;
    const char* text = a.value();
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    // Nothing was parsed, or the text spelled out a NaN, which would slip through later range
    // checks.
    if (end == text || std::isnan(v)) return false;
    while (*end == ' ' || *end == '\t') ++end;
    // Only blanks may follow the number: "0.5 " is read as 0.5, while "12px" is refused as a
    // whole.
    if (*end) return false;
    out = v;
    return true;
}
bool readInt(const pugi::xml_node& e, const char* name, long long& out) {
    double v = 0;
    if (!readReal(e, name, v) || !std::isfinite(v)) return false;
    // The clamp comes before the cast because converting a double outside the integer's range is
    // undefined. Fractions are cut towards zero: 2.9 gives 2 and -2.9 gives -2.
    out = static_cast<long long>(std::trunc(std::clamp(v, -9.0e18, 9.0e18)));
    return true;
}
}  // namespace

double SoundClipParams::volumeFromAttribute(double value) {
    // 50 becomes 0.5 and 250 ends at 1 after the clamp. Exactly 1 is full volume, not one percent,
    // while 1.5 counts as a percentage and gives 0.015.
    if (value > 1) value *= 0.01;
    return std::clamp(value, 0.0, 1.0);
}

void SoundClipParams::deserializeXML(const pugi::xml_node& e) {
    if (auto a = e.attribute("name")) name = a.value();
    if (auto a = e.attribute("path")) path = a.value();
    double v = 1;
    volume = readReal(e, "volume", v) ? volumeFromAttribute(v) : 1;
    readReal(e, "volumeRand", volumeRand);
    long long n = 0;
    if (readInt(e, "type", n)) type = int(std::clamp<long long>(n, INT32_MIN, INT32_MAX));
    if (readInt(e, "maxPlaybacks", n)) maxPlaybacks = int(std::clamp<long long>(n, INT32_MIN, INT32_MAX));
    if (auto a = e.attribute("maxPlaybacksBehavior"))
        maxPlaybacksBehavior = a.value();
    else
        maxPlaybacksBehavior = std::string(PlaybacksBehavior::STEAL_OLDEST);
    readReal(e, "fadeIn", fadeIn);
    readReal(e, "fadeOut", fadeOut);
    readReal(e, "spawnIntensity", spawnIntensity);
    readReal(e, "spawnIntensityRand", spawnIntensityRand);
    if (readInt(e, "loops", n)) loops = static_cast<uint32_t>(n);
    readReal(e, "pan", pan);
    if (auto a = e.attribute("playBehavior")) playBehavior = a.value();
}

std::shared_ptr<SoundClipParams> SoundClipParams::fromXML(const pugi::xml_node& element) {
    auto p = std::make_shared<SoundClipParams>(element.attribute("name").value());
    p->deserializeXML(element);
    return p;
}

}  // namespace core::sounds
