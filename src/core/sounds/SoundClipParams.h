#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "core/sounds/PlaybacksBehavior.h"

namespace core::sounds {

// The parameters of one sound or of one variant group. A record may be shared
// by several clips (every variant of a group with group parameters).
class SoundClipParams {
public:
    std::string name;
    std::string path;
    double volume = 1;
    double volumeRand = 0;
    int type = 0;
    int maxPlaybacks = 35;
    std::string maxPlaybacksBehavior{PlaybacksBehavior::STEAL_OLDEST};
    double fadeIn = 0;
    double fadeOut = 0;
    double spawnIntensity = 0;
    double spawnIntensityRand = 0;
    uint32_t loops = 1;
    double pan = 0;
    std::string playBehavior;

    SoundClipParams() = default;
    explicit SoundClipParams(std::string name_, std::string path_ = {}, int type_ = 0, double volume_ = 1)
        : name(std::move(name_)), path(std::move(path_)), volume(volume_), type(type_) {}

    // Overwrites the fields whose attributes the element has; `volume` and
    // `maxPlaybacksBehavior` fall back to 1 and "StealOldest" when absent.
    // A volume above 1 is a percentage; the result is clamped to [0, 1].
    void deserializeXML(const pugi::xml_node& element);
    // A record named by the element's `name` attribute.
    static std::shared_ptr<SoundClipParams> fromXML(const pugi::xml_node& element);

    // The volume rule of the sound list.
    static double volumeFromAttribute(double value);
};

using SoundClipParamsPtr = std::shared_ptr<SoundClipParams>;

}  // namespace core::sounds
