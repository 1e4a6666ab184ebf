#pragma once

namespace platform::audio {

// Loudness 0..1 and stereo position -1 (left) .. 1 (right) of one playback.
struct SoundTransform {
    double volume = 1;
    double pan = 0;
};

}  // namespace platform::audio
