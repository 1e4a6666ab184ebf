/*
 * Collects helpers for picking sounds, reading names out of paths and ids, parsing WAV bytes and
 * choosing a channel to give up. The only lasting state is a random engine and an optional
 * replacement for it; shuffleArray draws through random(), so a replacement or a fixed seed makes
 * its order repeatable. That state has no lock, so threads sharing it need their own. The WAV
 * parser reports refused input through the result's error text and leaves its data unset, which
 * makes lengthMs and frames return 0.
 */
#include "core/sounds/soundManager/utils/Utils.h"

#include <cstdint>
#include <cstring>
#include <random>
#include <regex>

#include "core/sounds/PlaybacksBehavior.h"
#include "core/sounds/soundManager/ISoundClipChannel.h"

namespace core::sounds::soundManager::utils {

namespace {
std::mt19937_64& defaultEngine() {
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}
std::function<double()>& source() {
    static std::function<double()> fn;
    return fn;
}
// Reads little-endian: bytes 10 27 00 00 (hex) give 10000. The uint8_t casts stop a char above 7F
// from being sign-extended into the higher bits. The caller must make sure four bytes exist at the
// offset.
uint32_t u32(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t u16(std::string_view b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }
}  // namespace

double Utils::random() {
    if (source()) return source()();
    return std::uniform_real_distribution<double>(0.0, 1.0)(defaultEngine());
}

// An empty function brings the default engine back.
void Utils::setRandom(std::function<double()> next01) { source() = std::move(next01); }

// Has no effect on random() while a replacement source is set.
void Utils::seedDefault(unsigned long long seed) { defaultEngine().seed(seed); }

std::optional<std::string> Utils::getAssetNameFromUrl(std::string_view path) {
    // Longer than any path a file system takes; the pattern search below recurses per character.
    constexpr size_t MAX_PATH_LENGTH = 4096;
    if (path.size() > MAX_PATH_LENGTH) return std::nullopt;
    std::string p(path);
    // Resuming one past the match skips the space just written. "sounds/big%20bang.mp3" becomes
    // "sounds/big bang.mp3", from which the pattern captures "big bang".
    for (size_t at = p.find("%20"); at != std::string::npos; at = p.find("%20", at + 1)) p.replace(at, 3, " ");
    static const std::regex pattern(R"((?:.*[/\\])?([\w\s\-]+)(?:\.\w{1,4})?)");
    std::smatch m;
    if (!std::regex_search(p, m, pattern)) return std::nullopt;
    return m[1].str();
}

std::optional<std::pair<std::string, std::string>> Utils::getMultiSoundName(std::string_view id) {
    // Splits at the last '#', so "a#b#2" gives "a#b" and "2", and "hit#" gives "hit" with an empty
    // second part.
    const size_t at = id.rfind('#');
    if (at == std::string_view::npos) return std::nullopt;
    return std::make_pair(std::string(id.substr(0, at)), std::string(id.substr(at + 1)));
}

std::vector<std::string> Utils::shuffleArray(const std::vector<std::string>& list) {
    std::vector<std::string> out = list;
    const size_t n = out.size();
    for (size_t i = 0; i < n; ++i) {
        size_t j = size_t(random() * double(n));
        // A replacement source may return exactly 1.0: with 4 items j would be 4, and is pulled
        // back to 3.
        if (j >= n) j = n - 1;
        std::swap(out[i], out[j]);
    }
    return out;
}

Wav Utils::parseWavSound(std::string_view bytes) {
    Wav wav;
    auto refuse = [&](std::string why) {
        wav.data.reset();
        wav.error = std::move(why);
        return wav;
    };
    // The length test must come first, as substr throws when its start lies past the end.
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return refuse("not a RIFF/WAVE file");
    size_t at = 12;
    bool haveFormat = false;
    while (at < bytes.size() && !wav.data) {
        if (bytes.size() - at < 8) return refuse("a chunk header runs past the end");
        const std::string_view id = bytes.substr(at, 4);
        // Kept in 64 bits so that adding the padding byte below can't wrap for a size of FFFFFFFF.
        const uint64_t size = u32(bytes, at + 4);
        at += 8;
        const size_t left = bytes.size() - at;
        if (id == "fmt ") {
            if (size < 16 || size > left) return refuse("a short \"fmt \" chunk");
            wav.audioFormat = u16(bytes, at);
            // The extensible format stores the actual format code at offset 24 of the chunk, hence
            // the need for at least 26 bytes.
            if (wav.audioFormat == Wav::FORMAT_EXTENSIBLE && size >= 26) wav.audioFormat = u16(bytes, at + 24);
            wav.channels = u16(bytes, at + 2);
            wav.samplesPerSec = int(u32(bytes, at + 4));
            wav.bitsPerSample = u16(bytes, at + 14);
            wav.stereo = wav.channels == 2;
            // 2 channels of 16 bits give 4 bytes. 1 channel of 4 bits rounds down to 0, which the
            // last check refuses.
            wav.blockAlign = int(uint64_t(wav.channels) * wav.bitsPerSample / 8);
            wav.format = wav.bitsPerSample == 16 ? Wav::SHORT : Wav::FLOAT;
            if (wav.channels == 0) return refuse("0 channels");
            if (wav.bitsPerSample == 0) return refuse("0 bits per sample");
            // Also catches rates too large for int, which turn negative in the conversion.
            if (wav.samplesPerSec <= 0) return refuse("0 sample rate");
            haveFormat = true;
        } else if (id == "data") {
            // A declared size past the end is cut to the bytes there are.
            wav.data = std::string(bytes.substr(at, size_t(std::min<uint64_t>(size, left))));
            break;
        } else if (size > left) {
            return refuse("a chunk runs past the end");
        }
        // Chunks are padded to even length, so a size of 5 advances by 6. The cap keeps the offset
        // within the buffer, on which the subtractions above rely.
        at += size_t(std::min<uint64_t>(size + (size & 1), left));
    }
    if (wav.data && !haveFormat) return refuse("no \"fmt \" chunk before the data");
    if (wav.data && wav.blockAlign <= 0) return refuse("0 block size");
    return wav;
}

std::shared_ptr<ISoundClipChannel> Utils::stealChannel(const std::vector<std::shared_ptr<ISoundClipChannel>>& channels,
                                                       std::string_view policy) {
    if (channels.empty()) return nullptr;
    std::shared_ptr<ISoundClipChannel> pick;
    // Position stands in for age: the least played channel is the newest. The strict comparison
    // keeps the first of equals, while the oldest policy's >= keeps the last. An unknown policy
    // picks nothing and returns null.
    if (policy == PlaybacksBehavior::STEAL_NEWEST) {
        for (auto& c : channels)
            if (!pick || c->position() < pick->position()) pick = c;
    } else if (policy == PlaybacksBehavior::STEAL_OLDEST) {
        for (auto& c : channels)
            if (!pick || c->position() >= pick->position()) pick = c;
    } else if (policy == PlaybacksBehavior::STEAL_QUIETEST) {
        for (auto& c : channels)
            if (!pick || c->volume() < pick->volume()) pick = c;
    }
    return pick;
}

double Wav::lengthMs() const {
    if (!data || samplesPerSec <= 0) return 0;
    const double bytesPerSample = format == SHORT ? 2 : 4;
    // 176400 bytes of 16-bit stereo at 44100 Hz give 176400000 / (44100 * 2 * 2) = 1000 ms.
    return double(data->size()) * 1000.0 / (double(samplesPerSec) * (stereo ? 2 : 1) * bytesPerSample);
}

// Integer division drops an incomplete last frame: 10 bytes in blocks of 4 count as 2.
size_t Wav::frames() const { return data && blockAlign > 0 ? data->size() / size_t(blockAlign) : 0; }

}  // namespace core::sounds::soundManager::utils
