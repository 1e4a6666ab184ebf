#pragma once
#include <optional>
#include <string>

namespace core::sounds::soundManager::utils {

// The parts of a RIFF/WAVE file that make a sound.
struct Wav {
    static constexpr const char* SHORT = "short";
    static constexpr const char* FLOAT = "float";

    // Sample data of the first "data" chunk; none without one (or when refused).
    std::optional<std::string> data;
    // "short" for 16-bit samples, "float" for any other bit depth.
    std::string format = FLOAT;
    int blockAlign = 0;
    int samplesPerSec = 0;
    bool stereo = false;
    int channels = 0;
    int bitsPerSample = 0;
    // Why the file was refused (no data then); empty when it was read.
    std::string error;

    // Milliseconds of sample data: size x 1000 / (rate x channels x bytes per sample).
    double lengthMs() const;
    // Sample frames: size / blockAlign.
    size_t frames() const;
};

}  // namespace core::sounds::soundManager::utils
