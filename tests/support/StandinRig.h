#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/RsaSha1Signer.h"
#include "platform/data/Value.h"
#include "platform/events/EventDispatcher.h"
#include "platform/native/Standins.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/LoopQueue.h"
#include "support/TempDir.h"

namespace testsupport {

// A data folder, a manual clock (monotonic and wall), a loop on that clock
// installed as the main loop, and the desktop stand-ins over them, installed
// as the current ones. With `persistent` false the stand-ins keep their state
// in memory. The billing stand-in signs with billingKey() unless
// `sharedKey` is false (it then makes a key of its own).
class StandinRig {
public:
    explicit StandinRig(bool persistent = true, bool sharedKey = true);
    ~StandinRig();

    platform::native::Standins& hub() { return *_hub; }
    platform::runtime::LoopQueue& loop() { return _loop; }
    platform::runtime::ManualClock& clock() { return _clock; }
    const TempDir& dir() const { return _dir; }
    std::string dataDir() const { return _dir.path().string(); }

    // A new hub over the same folder, as after a restart (the old one is gone).
    void restart();
    // Runs loop turns until nothing is posted (timers are not waited for).
    void settle();
    // Moves both clocks on by `ms` in steps of `step` ms, running a turn after each.
    void advance(int64_t ms, int64_t step = 100);

    // The signing key every billing test shares (made once per process with OpenSSL).
    static const platform::crypto::RsaSha1Signer& billingKey();

private:
    TempDir _dir;
    platform::runtime::ManualClock _clock;
    platform::runtime::LoopQueue _loop;
    bool _persistent;
    bool _sharedKey;
    std::unique_ptr<platform::native::Standins> _hub;
};

// Records the events of the given types on a dispatcher: "type data-json".
class EventRecorder {
public:
    EventRecorder(platform::events::EventDispatcher& source, const std::vector<std::string_view>& types);
    ~EventRecorder();
    const std::vector<std::string>& lines() const { return _lines; }
    const std::vector<platform::data::Value>& data() const { return _data; }
    std::vector<std::string> types() const;
    void clear() {
        _lines.clear();
        _data.clear();
    }

private:
    platform::events::EventDispatcher& _source;
    std::vector<std::string> _types;
    platform::events::ListenerKey _key;
    std::vector<std::string> _lines;
    std::vector<platform::data::Value> _data;
};

}  // namespace testsupport
