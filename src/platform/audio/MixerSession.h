#pragma once
#include <string>

namespace platform::audio {

// The process's one opening of SDL's audio device through SDL2_mixer, in the
// output format of PcmBuffer with CHANNELS mixing channels.
class MixerSession {
public:
    static constexpr int CHANNELS = 32;

    // Opens the device once; `driver` forces an SDL audio driver ("dummy" for
    // decoding without a device), empty leaves the choice to SDL (SDL_AUDIODRIVER).
    // False with `error` set when it cannot be opened.
    static bool open(const std::string& driver, std::string* error);
    static bool isOpen();
    // The driver that is in use, empty when closed.
    static std::string driver();
    // Closes the device (every playback stops).
    static void close();
};

}  // namespace platform::audio
