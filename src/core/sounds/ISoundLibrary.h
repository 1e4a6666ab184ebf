#pragma once
#include <memory>
#include <string>

#include "platform/audio/ISound.h"

namespace core::sounds {

// Built-in sounds by entry name (sound list entries with preload "-1").
class ISoundLibrary {
public:
    virtual ~ISoundLibrary() = default;
    // Null when the library has no such entry.
    virtual std::shared_ptr<platform::audio::ISound> makeSound(const std::string& name) = 0;
};

}  // namespace core::sounds
