#pragma once

namespace core::sounds {

// Sound types, loop requests and start positions.
struct SoundDefines {
    static constexpr int TYPE_ALL = -1;
    static constexpr int TYPE_SFX = 0;
    static constexpr int TYPE_MUSIC = 1;
    static constexpr int TYPE_VOICEOVER = 2;
    static constexpr int TYPE_NUM = 3;
    static constexpr int DEFAULT_LOOPS = -2;
    static constexpr int INFINITE_LOOPS = -1;
    static constexpr int RANDOM_POSITION = -1;
    // Declared by the set but used by nothing; a sound's own default limit is 35.
    static constexpr int MAX_PLAYBACKS = 32;
};

}  // namespace core::sounds
