#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/sounds/soundManager/utils/Wav.h"

namespace core::sounds::soundManager {
class ISoundClipChannel;
}

namespace core::sounds::soundManager::utils {

// Static helpers of the sound service.
class Utils {
public:
    // The asset name of a path: the file name without folders and extension
    // ("%20" read as a blank); none when the path holds no name or is longer than any path can be.
    static std::optional<std::string> getAssetNameFromUrl(std::string_view path);
    // (group id, variant name) split at the last "#"; none without "#".
    static std::optional<std::pair<std::string, std::string>> getMultiSoundName(std::string_view id);
    // A shuffled copy: every position swaps with one drawn from the whole list.
    static std::vector<std::string> shuffleArray(const std::vector<std::string>& list);

    // Takes a RIFF/WAVE file apart. Refused (no data, `error` set): no "RIFF"
    // or "WAVE" marker, a chunk header past the end, a "fmt " chunk shorter than
    // 16 bytes, 0 channels, 0 bits or 0 rate. A "data" chunk running past the
    // end is cut to the bytes there are.
    static Wav parseWavSound(std::string_view bytes);

    // The channel a sound at its limit gives up, by policy; null for an unknown
    // policy or an empty list.
    static std::shared_ptr<ISoundClipChannel> stealChannel(const std::vector<std::shared_ptr<ISoundClipChannel>>& channels,
                                                           std::string_view policy);
    static double pan(double x, double width) { return x / width - 0.5; }

    // The cosmetic random stream of the sounds (volume spread, random starts,
    // shuffles): uniform in [0, 1). The game binds it to its cosmetic stream;
    // tests seed it. An empty function restores the default source.
    static double random();
    static void setRandom(std::function<double()> next01);
    static void seedDefault(unsigned long long seed);
};

}  // namespace core::sounds::soundManager::utils
