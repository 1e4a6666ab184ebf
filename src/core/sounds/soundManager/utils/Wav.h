#pragma once
#include <optional>
#include <string>

namespace core::sounds::soundManager::utils {

// The parts of a RIFF/WAVE file that make a sound.
struct Wav {
    static constexpr const char* SHORT = "short";
    static constexpr const char* FLOAT = "float";
    // Audio format codes of the "fmt " chunk.
    static constexpr int FORMAT_PCM = 1;
    static constexpr int FORMAT_IEEE_FLOAT = 3;
    static constexpr int FORMAT_EXTENSIBLE = 0xFFFE;

    // Sample data of the first "data" chunk; none without one (or when refused).
    std::optional<std::string> data;
    // "short" for 16-bit samples, "float" for any other bit depth.
    std::string format = FLOAT;
    int blockAlign = 0;
    int samplesPerSec = 0;
    bool stereo = false;
    int channels = 0;
    int bitsPerSample = 0;
    // The audio format code; for an extensible "fmt " chunk, that of its sub-format.
    int audioFormat = 0;
    // Why the file was refused (no data then); empty when it was read.
    std::string error;

    // Milliseconds of sample data: size x 1000 / (rate x channels x bytes per sample).
    double lengthMs() const;
    // Sample frames: size / blockAlign.
    size_t frames() const;
    // 32-bit samples that the file marks as floating point.
    bool isFloat32() const { return bitsPerSample == 32 && audioFormat == FORMAT_IEEE_FLOAT; }
};

}  // namespace core::sounds::soundManager::utils
