/*
 * Stands in for the sound service with fixed answers and keeps three separate logs: sounds played,
 * volumes set per sound type, and sounds stopped. As the logs are separate, the order between,
 * say, a play and a stop cannot be read from them.
 */
#pragma once
#include <string>
#include <vector>

#include "core/sounds/ISoundManager.h"

namespace testsupport {

// Records every sound call; plays nothing.
class RecordingSoundManager : public core::sounds::ISoundManager {
public:
    struct Call {
        std::string id;
        double pan;
        double volume;
    };
    // Reads nothing from the node and dispatches the initialized event from within the call, so a
    // listener has to be added beforehand to hear it. The overload with a batch and a library ends
    // up here too.
    void initialize(const pugi::xml_node&) override { dispatchEventWith("soundmanagerevent.initialized"); }
    // Returns no channel, and drops both callbacks without calling them, so code that waits for a
    // sound to finish does not get its signal from here.
    std::shared_ptr<core::sounds::ISoundChannel> playSound(std::string_view soundId, double pan, double volume, int, double,
                                                           std::function<void()>, std::function<void()>) override {
        calls.push_back({std::string(soundId), pan, volume});
        return nullptr;
    }
    void setSoundTypeVolume(int type, double volume) override { typeVolumes.push_back({type, volume}); }

    // The rest of the service does nothing here.
    void initialize(const pugi::xml_node& list, BatchPtr, core::sounds::ISoundLibrary*) override { initialize(list); }
    std::shared_ptr<core::sounds::soundManager::ISoundClip> getSound(const std::string&) override { return nullptr; }
    void addSound(std::shared_ptr<platform::audio::ISound>, core::sounds::SoundClipParamsPtr) override {}
    void removeSound(const std::string&) override {}
    int getNumSounds(int) const override { return 0; }
    // Unlike its neighbours this one leaves a trace: the id is logged even if that sound was not
    // played.
    void stopSound(const std::string& id) override { stopped.push_back(id); }
    void pauseSound(const std::string&) override {}
    void resumeSound(const std::string&) override {}
    void stopAllSounds(int) override {}
    void pauseAllSounds(int) override {}
    void resumeAllSounds(int) override {}
    void toggleSoundType(int) override {}
    void muteSoundType(int, bool) override {}
    bool isSoundTypeMuted(int) const override { return false; }
    // Stays 1 whatever setSoundTypeVolume() was given; the requested values are in typeVolumes.
    double getSoundTypeVolume(int) const override { return 1; }
    void addSoundWithoutParams(std::shared_ptr<platform::audio::ISound>, const std::string&, double) override {}
    void loadOtherSounds(BatchPtr) override {}
    void loadSoundsPack(int, BatchPtr) override {}
    using core::sounds::ISoundManager::initialize;

    std::vector<Call> calls;
    std::vector<std::pair<int, double>> typeVolumes;
    std::vector<std::string> stopped;
    // Counts exact matches of the id, adding each comparison as 0 or 1: after "a", "b", "a" the
    // count for "a" is 2.
    int count(const std::string& id) const {
        int n = 0;
        for (const auto& c : calls) n += c.id == id;
        return n;
    }
};

}  // namespace testsupport
