#pragma once

namespace core::sounds {

// A playing sound, handed back by ISoundManager::playSound; the sound manager defines it.
class ISoundChannel {
public:
    virtual ~ISoundChannel() = default;
};

}  // namespace core::sounds
