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
    void initialize(const pugi::xml_node&) override { dispatchEventWith("soundmanagerevent.initialized"); }
    std::shared_ptr<core::sounds::ISoundChannel> playSound(std::string_view soundId, double pan, double volume, int, double,
                                                           std::function<void()>, std::function<void()>) override {
        calls.push_back({std::string(soundId), pan, volume});
        return nullptr;
    }
    void setSoundTypeVolume(int type, double volume) override { typeVolumes.push_back({type, volume}); }

    std::vector<Call> calls;
    std::vector<std::pair<int, double>> typeVolumes;
    int count(const std::string& id) const {
        int n = 0;
        for (const auto& c : calls) n += c.id == id;
        return n;
    }
};

}  // namespace testsupport
