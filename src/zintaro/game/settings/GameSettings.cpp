/*
 * Keeps the sound and vibration switches in step with the sound manager and the local store. Both
 * setters change the field first and then write its key; the sound switch also sets the volumes.
 * Either collaborator may be absent, in which case the switches still work in memory.
 */
#include "zintaro/game/settings/GameSettings.h"

#include "core/sounds/ISoundManager.h"
#include "core/storage/IStorageManager.h"
#include "zintaro/game/settings/SavedRecord.h"

namespace zintaro::game::settings {

GameSettings::GameSettings(SetSoundTypeVolume setVolume, core::storage::IStorageManager* storage)
    : _setVolume(std::move(setVolume)), _storage(storage) {
    if (_storage) {
        _musicOn = _storage->loadOrSetDefaultData(MUSIC_ON_KEY, true).isTrue();
        _vibrationOn = _storage->loadOrSetDefaultData(VIBRATION_ON_KEY, false).isTrue();
    }
    // Comes after the keys are read, so a stored "off" silences the sound from the start.
    applyVolumes();
}

void GameSettings::applyVolumes() {
    if (!_setVolume) return;
    const double volume = _musicOn ? 1 : 0;
    _setVolume(core::sounds::ISoundManager::TYPE_MUSIC, volume);
    _setVolume(core::sounds::ISoundManager::TYPE_EFFECTS, volume);
}

void GameSettings::setMusicOn(bool on) {
    _musicOn = on;
    applyVolumes();
    if (_storage) _storage->saveData(MUSIC_ON_KEY, _musicOn);
}

void GameSettings::setVibrationOn(bool on) {
    _vibrationOn = on;
    if (_storage) _storage->saveData(VIBRATION_ON_KEY, _vibrationOn);
}

platform::data::Value GameSettings::getAsObject() const { return platform::data::Value::map({{MUSIC_ON, _musicOn}}); }

void GameSettings::restoreFrom(const platform::data::Value& record, SavedRecord::Faults* faults) {
    if (record.isNull()) return;
    SavedRecord::Reader gs(record, "gs", faults);
    const std::string keeps = std::string(_musicOn ? "true" : "false") + " (from \"" + MUSIC_ON_KEY + "\")";
    // Goes through setMusicOn, so a restored switch also sets the volumes and overwrites its local
    // key.
    if (auto on = gs.flag(MUSIC_ON, keeps)) setMusicOn(*on);
}

}  // namespace zintaro::game::settings
