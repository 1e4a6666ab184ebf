#include "support/StandinRig.h"

namespace testsupport {

StandinRig::StandinRig(bool persistent, bool sharedKey)
    : _dir("zintaro-standins"), _loop(&_clock), _persistent(persistent), _sharedKey(sharedKey) {
    platform::runtime::setClock(&_clock);
    platform::runtime::setWallClock(&_clock);
    platform::runtime::LoopQueue::setMain(&_loop);
    restart();
}

StandinRig::~StandinRig() {
    _hub.reset();
    platform::native::Standins::install(nullptr);
    platform::runtime::LoopQueue::setMain(nullptr);
    platform::runtime::setClock(nullptr);
    platform::runtime::setWallClock(nullptr);
}

void StandinRig::restart() {
    _hub.reset();
    // Emptied between the two hubs, so that work queued for the old one does not run against the
    // new one.
    _loop.clear();
    _hub = std::make_unique<platform::native::Standins>(_persistent ? dataDir() : std::string(), &_loop);
    if (_sharedKey) _hub->setBillingKey(billingKey().privatePem());
    platform::native::Standins::install(_hub.get());
}

void StandinRig::settle() {
    // The limit of 200 turns ends the wait when tasks keep posting new ones.
    for (int i = 0; i < 200 && _loop.pendingTasks() > 0; ++i) _loop.runTurn();
}

void StandinRig::advance(int64_t ms, int64_t step) {
    while (ms > 0) {
        // The last step is cut to what remains: advance(250) moves 100, 100 and 50.
        const int64_t d = std::min(ms, step);
        _clock.advance(d);
        ms -= d;
        _loop.runTurn();
    }
    settle();
}

const platform::crypto::RsaSha1Signer& StandinRig::billingKey() {
    static const platform::crypto::RsaSha1Signer key = platform::crypto::RsaSha1Signer::generate(2048);
    return key;
}

EventRecorder::EventRecorder(platform::events::EventDispatcher& source, const std::vector<std::string_view>& types)
    : _source(source), _key(platform::events::ListenerKey::newToken()) {
    for (auto t : types) {
        _types.emplace_back(t);
        _source.addEventListener(t, _key, [this](platform::events::Event& e) {
            _lines.push_back(e.type() + " " + e.data().dump());
            _data.push_back(e.data());
        });
    }
}

EventRecorder::~EventRecorder() {
    for (const auto& t : _types) _source.removeEventListener(t, _key);
}

std::vector<std::string> EventRecorder::types() const {
    std::vector<std::string> out;
    // A line is "type data", so the type ends at the first space.
    for (const auto& l : _lines) out.push_back(l.substr(0, l.find(' ')));
    return out;
}

}  // namespace testsupport
