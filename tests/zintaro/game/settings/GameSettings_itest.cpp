/*
 * Checks how the music and vibration switches are stored, restored and passed on as sound volumes.
 * Each switch has its own key in the store, while the object for the saved record carries music
 * alone. The constructor reads the keys, or writes defaults if there are none, and sets the
 * volumes through a callback that the tests record.
 */
#include "zintaro/game/settings/GameSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/storage/StorageManagerLocalStore.h"
#include "support/TempDir.h"

using platform::data::Value;
using zintaro::game::settings::GameSettings;

namespace {
// The store is built from the folder's path, so the folder must be declared first. The callback
// captures this, so a fixture must not be copied or moved.
struct Fixture {
    testsupport::TempDir dir;
    core::storage::StorageManagerLocalStore store{"zintaroSO", "/", dir.path()};
    std::vector<std::string> volumes;
    GameSettings::SetSoundTypeVolume setVolume = [this](int type, double v) {
        volumes.push_back(std::to_string(type) + "=" + std::to_string(int(v)));
    };
};
}  // namespace

TEST(GameSettings, FirstStartStoresTheDefaultsAndSetsVolumes) {
    Fixture f;
    GameSettings settings(f.setVolume, &f.store);
    EXPECT_TRUE(settings.musicOn());
    EXPECT_FALSE(settings.vibrationOn());
    EXPECT_EQ(f.store.loadData("local_music_on_key"), Value(true));
    EXPECT_EQ(f.store.loadData("vibration_on_key"), Value(false));
    EXPECT_TRUE(f.store.loadData("dataAccessor").isNull());
    EXPECT_EQ(f.volumes, (std::vector<std::string>{"1=1", "0=1"}));
}

TEST(GameSettings, SwitchesSetBothSoundTypesAndStoreTheirKeys) {
    Fixture f;
    GameSettings settings(f.setVolume, &f.store);
    // Drops the two volumes set by the constructor, so only those caused by the switch remain.
    f.volumes.clear();
    settings.setMusicOn(false);
    EXPECT_EQ(f.volumes, (std::vector<std::string>{"1=0", "0=0"}));
    settings.setVibrationOn(true);
    EXPECT_EQ(f.store.loadData("local_music_on_key"), Value(false));
    EXPECT_EQ(f.store.loadData("vibration_on_key"), Value(true));
    // A second object on the same store stands in for a restart and must read both switches from
    // their keys.
    GameSettings again(f.setVolume, &f.store);
    EXPECT_FALSE(again.musicOn());
    EXPECT_TRUE(again.vibrationOn());
    EXPECT_EQ(again.getAsObject().dump(), "{\"musicOn\":false}");
}

TEST(GameSettings, RestoreFromTheRecord) {
    Fixture f;
    GameSettings settings(f.setVolume, &f.store);
    settings.restoreFrom(Value::parse(R"({"musicOn":false})"));
    EXPECT_FALSE(settings.musicOn());
    EXPECT_EQ(f.store.loadData("local_music_on_key"), Value(false));
    // Turned on again because the restore above left it off; a missing member read as false would
    // now show.
    settings.setMusicOn(true);
    settings.restoreFrom(Value::parse(R"({})"));  // no "musicOn": the switch stays as it is
    EXPECT_TRUE(settings.musicOn());
    settings.restoreFrom(Value());
    EXPECT_TRUE(settings.musicOn());
    // A switch that is not a Boolean, or a member that is not an object, keeps
    // the switch as its key holds it.
    settings.setMusicOn(false);
    // Music is off here, unlike the default, so keeping the switch and resetting it give different
    // results. Even 1 is not taken as true. The fault names "gs.musicOn" for a bad member, but
    // "gs" when the whole value is no object.
    for (const auto& [record, member] : std::vector<std::pair<const char*, const char*>>{
             {R"({"musicOn":"yes"})", "gs.musicOn"},
             {R"({"musicOn":1})", "gs.musicOn"},
             {R"({"musicOn":null})", "gs.musicOn"},
             {R"(true)", "gs"},
         }) {
        zintaro::game::settings::SavedRecord::Faults faults;
        settings.restoreFrom(Value::parse(record), &faults);
        EXPECT_FALSE(settings.musicOn()) << record;
        EXPECT_EQ(f.store.loadData("local_music_on_key"), Value(false)) << record;
        ASSERT_EQ(faults.size(), 1u) << record;
        EXPECT_EQ(faults[0].member, member) << record;
    }
}
