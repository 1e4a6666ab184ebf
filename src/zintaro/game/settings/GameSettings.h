#pragma once
// The sound and vibration switches of the pause panel, each under its own key
// of the local store.
#include <functional>

#include "platform/data/Value.h"
#include "zintaro/game/settings/SavedRecord.h"

namespace core::storage {
class IStorageManager;
}

namespace zintaro::game::settings {

class GameSettings {
public:
    static constexpr const char* MUSIC_ON_KEY = "local_music_on_key";
    static constexpr const char* VIBRATION_ON_KEY = "vibration_on_key";
    static constexpr const char* MUSIC_ON = "musicOn";

    // Sets the volume (0 to 1) of one sound type of the sound manager.
    using SetSoundTypeVolume = std::function<void(int type, double volume)>;

    // Reads both keys (storing the defaults, sound on and vibration off, when
    // absent), then sets the volumes from the sound switch.
    GameSettings(SetSoundTypeVolume setVolume, core::storage::IStorageManager* storage);

    bool musicOn() const { return _musicOn; }
    // Music and effects to 1 when on, 0 when off; then stores the key.
    void setMusicOn(bool on);
    bool vibrationOn() const { return _vibrationOn; }
    void setVibrationOn(bool on);

    // The "gs" member of the saved record.
    platform::data::Value getAsObject() const;
    // Takes "musicOn" from the "gs" member; a member without it, or one whose
    // "musicOn" is not a Boolean, keeps the switch as its own key holds it (the
    // fault is added to `faults`).
    void restoreFrom(const platform::data::Value& record, SavedRecord::Faults* faults = nullptr);

private:
    void applyVolumes();

    SetSoundTypeVolume _setVolume;
    core::storage::IStorageManager* _storage;
    bool _musicOn = true;
    bool _vibrationOn = false;
};

}  // namespace zintaro::game::settings
