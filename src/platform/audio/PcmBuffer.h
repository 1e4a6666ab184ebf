#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::audio {

// Sample layout of raw PCM input.
enum class SampleFormat { SHORT, FLOAT };

// A sound decoded once into the output format: signed 16-bit, interleaved
// stereo at RATE. Playbacks read it in place.
class PcmBuffer {
public:
    static constexpr int RATE = 44100;
    static constexpr int CHANNELS = 2;
    static constexpr size_t FRAME_BYTES = CHANNELS * sizeof(int16_t);

    explicit PcmBuffer(std::vector<uint8_t> bytes) : _bytes(std::move(bytes)) {
        _bytes.resize(_bytes.size() / FRAME_BYTES * FRAME_BYTES);
    }

    const uint8_t* data() const { return _bytes.data(); }
    size_t size() const { return _bytes.size(); }
    size_t frames() const { return _bytes.size() / FRAME_BYTES; }
    double lengthMs() const { return double(frames()) * 1000.0 / RATE; }
    // Byte offset of the frame at `ms`, within the buffer.
    size_t offsetOf(double ms) const;

    // Compressed bytes (MP3, OGG, WAV) through the mixer's chunk loader; the
    // mixer must be open. Null and `error` set when the bytes do not decode.
    static std::shared_ptr<PcmBuffer> decode(std::string_view bytes, std::string* error);
    // Raw samples (16-bit integers or 32-bit floats, mono or stereo, any rate)
    // converted to the output format. Null and `error` set on bad input.
    static std::shared_ptr<PcmBuffer> convert(std::string_view data, size_t frames, SampleFormat format, bool stereo,
                                              int rate, std::string* error);

private:
    std::vector<uint8_t> _bytes;
};

}  // namespace platform::audio
