#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/eventbus/EventBusProxy.h"
#include "core/fsm/DefaultFSMFactory.h"
#include "core/poolmanager/DefaultPoolManagerImplementation.h"
#include "platform/data/Value.h"
#include "zintaro/gameplay/board/base/ObjectUpdateController.h"

namespace testsupport {

// The frame services a board needs, wired as the running app wires them: a
// pool manager, the bus returning pooled events, the state-machine factory and
// the update registry attached to the bus.
struct ModelKit {
    platform::data::Dict params{{"param.EventBusModule.usePoolManager", true}};
    core::poolmanager::DefaultPoolManagerImplementation pools;
    core::eventbus::EventBusProxy bus{&pools, &params};
    core::fsm::DefaultFSMFactory fsm{&bus, &pools};
    zintaro::gameplay::board::base::ObjectUpdateController registry;

    ModelKit() { registry.initilize(&bus); }
    // One logic tick of 33 ms.
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) registry.updateLogic(33);
    }
};

// Records the types (and chosen data) of the events a dispatcher sends.
struct EventLog {
    std::vector<std::string> types;
    void clear() { types.clear(); }
    bool has(const std::string& t) const {
        for (const auto& x : types) {
            if (x == t) return true;
        }
        return false;
    }
    int count(const std::string& t) const {
        int n = 0;
        for (const auto& x : types) n += x == t;
        return n;
    }
};

}  // namespace testsupport
