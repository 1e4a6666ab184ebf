/*
 * Turns sound input into 16-bit stereo frames at 44100 Hz and maps times to byte offsets in them.
 * decode() lets SDL2_mixer do the conversion and therefore needs it open in just this format;
 * convert() uses an SDL audio stream and needs no device. Both return null with a reason instead
 * of a buffer shorter than one frame.
 */
#include "platform/audio/PcmBuffer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace platform::audio {

size_t PcmBuffer::offsetOf(double ms) const {
    // Catches NaN as well as zero and negative times.
    if (!(ms > 0)) return 0;
    const double frame = std::floor(ms * RATE / 1000.0);
    // Compared as doubles first, since casting a value too large for size_t is undefined. 10 ms
    // gives frame 441 and offset 1764; a time past the end gives the buffer's size.
    const size_t f = frame >= double(frames()) ? frames() : size_t(frame);
    return f * FRAME_BYTES;
}

std::shared_ptr<PcmBuffer> PcmBuffer::decode(std::string_view bytes, std::string* error) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels)) {
        if (error) *error = "the mixer is not open";
        return nullptr;
    }
    // The loader converts to whatever format the mixer has open, and the buffer records none of
    // its own, so another format would play at the wrong speed or as noise.
    if (rate != RATE || format != AUDIO_S16SYS || channels != CHANNELS) {
        if (error) *error = "the mixer is open in another output format";
        return nullptr;
    }
    if (bytes.empty()) {
        if (error) *error = "no bytes";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // The 1 makes the loader close rw, on failure too.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        if (error) *error = Mix_GetError();
        return nullptr;
    }
    // Copied so that the samples no longer depend on the mixer's chunk.
    std::vector<uint8_t> pcm(chunk->abuf, chunk->abuf + chunk->alen);
    Mix_FreeChunk(chunk);
    // MixerChannel's constructor subtracts a frame from the size, which would wrap around on an
    // empty buffer.
    if (pcm.size() < FRAME_BYTES) {
        if (error) *error = "no samples";
        return nullptr;
    }
    return std::make_shared<PcmBuffer>(std::move(pcm));
}

std::shared_ptr<PcmBuffer> PcmBuffer::convert(std::string_view data, size_t frames, SampleFormat format, bool stereo,
                                              int rate, std::string* error) {
    const size_t channels = stereo ? 2 : 1;
    const size_t sampleBytes = format == SampleFormat::FLOAT ? 4 : 2;
    auto fail = [&](const char* text) -> std::shared_ptr<PcmBuffer> {
        if (error) *error = text;
        return nullptr;
    };
    if (rate <= 0 || rate > 768000) return fail("bad sample rate");
    if (frames == 0) return fail("no samples");
    // Dividing avoids the overflow that multiplying a huge frame count could cause. Stereo floats
    // take 8 bytes a frame, so 800 bytes allow at most 100 frames.
    if (frames > data.size() / (channels * sampleBytes)) return fail("fewer samples than frames");
    SDL_AudioStream* stream = SDL_NewAudioStream(format == SampleFormat::FLOAT ? AUDIO_F32LSB : AUDIO_S16LSB,
                                                 Uint8(channels), rate, AUDIO_S16SYS, CHANNELS, RATE);
    if (!stream) return fail("no sample converter");
    const size_t inBytes = frames * channels * sampleBytes;
    bool ok = true;
    // In pieces, so that the converter's int sizes never overflow.
    constexpr size_t PIECE = size_t(1) << 20;
    // A piece is a multiple of every possible frame size (2, 4 or 8 bytes), so no frame is split
    // between two calls.
    for (size_t at = 0; ok && at < inBytes; at += PIECE)
        ok = SDL_AudioStreamPut(stream, data.data() + at, int(std::min(PIECE, inBytes - at))) == 0;
    // The resampler holds back its last block even through a flush (12 to 46
    // ms, by rate), so silence follows the samples to push them all out, and
    // the output is cut back to the length of the input.
    const size_t padFrames = size_t(rate) / 5 + 1024;
    const std::vector<uint8_t> silence(padFrames * channels * sampleBytes, 0);
    if (ok) ok = SDL_AudioStreamPut(stream, silence.data(), int(silence.size())) == 0;
    if (ok) ok = SDL_AudioStreamFlush(stream) == 0;
    std::vector<uint8_t> out;
    while (ok) {
        const int avail = SDL_AudioStreamAvailable(stream);
        if (avail <= 0) break;
        const size_t old = out.size();
        out.resize(old + size_t(avail));
        const int got = SDL_AudioStreamGet(stream, out.data() + old, avail);
        if (got < 0) ok = false;
        // Cuts the space reserved for this read back to the bytes received. Errors only clear ok,
        // so that the stream is freed in one place below.
        out.resize(old + size_t(std::max(got, 0)));
        if (got <= 0) break;
    }
    SDL_FreeAudioStream(stream);
    if (!ok) return fail("sample conversion failed");
    // 1000 frames at 48000 Hz come to 918.75, rounded to 919; the rest is the added silence.
    const size_t outFrames = size_t(std::llround(double(frames) * RATE / rate));
    if (out.size() > outFrames * FRAME_BYTES) out.resize(outFrames * FRAME_BYTES);
    // Reached by very short input at a high rate: one frame at 96000 Hz rounds to 0 output frames.
    if (out.size() < FRAME_BYTES) return fail("no samples");
    return std::make_shared<PcmBuffer>(std::move(out));
}

}  // namespace platform::audio
