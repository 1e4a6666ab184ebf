#include "platform/native/Standins.h"

#include <filesystem>

#include "platform/log/Log.h"
#include "platform/native/AdMediation.h"
#include "platform/native/Billing.h"
#include "platform/native/LocalNotifications.h"
#include "platform/native/PlayGames.h"
#include "platform/native/Push.h"

namespace platform::native {
namespace {
Standins* g_installed = nullptr;
}

// Members are set up in the order the header declares them. _dataDir comes first and takes the
// argument's text, so the script and the store must read _dataDir and not the moved-from argument.
Standins::Standins(std::string dataDir, runtime::LoopQueue* loop)
    : _dataDir(std::move(dataDir)),
      _loop(loop),
      _script(_dataDir.empty() ? StandinScript()
                               : StandinScript::load((std::filesystem::path(_dataDir) / SCRIPT_FILE).string())),
      _store(_dataDir.empty() ? std::string() : (std::filesystem::path(_dataDir) / STATE_FOLDER).string()) {}

Standins::~Standins() {
    if (g_installed == this) g_installed = nullptr;
    // Work already queued watches this flag through a weak pointer and does nothing from here on.
    _alive.reset();
    // The stand-ins go first: they may still hold timers on the loop.
    _push.reset();
    _localNotifications.reset();
    _playGames.reset();
    _ads.reset();
    _billing.reset();
    for (auto t : _timers) loop().clearTimer(t);
}

Standins& Standins::current() {
    if (g_installed) return *g_installed;
    static Standins fallback;
    return fallback;
}

void Standins::install(Standins* hub) { g_installed = hub; }

runtime::LoopQueue& Standins::loop() const { return _loop ? *_loop : runtime::LoopQueue::main(); }

Billing& Standins::billing() {
    if (!_billing) _billing = std::make_unique<Billing>(*this);
    return *_billing;
}

AdMediation& Standins::ads() {
    if (!_ads) _ads = std::make_unique<AdMediation>(*this);
    return *_ads;
}

PlayGames& Standins::playGames() {
    if (!_playGames) _playGames = std::make_unique<PlayGames>(*this);
    return *_playGames;
}

LocalNotifications& Standins::localNotifications() {
    if (!_localNotifications) _localNotifications = std::make_unique<LocalNotifications>(*this);
    return *_localNotifications;
}

Push& Standins::push() {
    if (!_push) _push = std::make_unique<Push>(*this);
    return *_push;
}

void Standins::record(std::string_view extension, std::string_view call) {
    std::string line = std::string(extension) + "." + std::string(call);
    log::debug("standin", line);
    _calls.push_back(std::move(line));
}

bool Standins::supported(std::string_view extension) {
    auto it = _supported.find(extension);
    if (it != _supported.end()) return it->second;
    record(extension, "isSupported");
    // Only the first question per extension takes an outcome from the script and is recorded;
    // repeats are answered from the map.
    const bool yes = _script.next(extension, "supported").performed();
    _supported.emplace(std::string(extension), yes);
    return yes;
}

void Standins::later(std::function<void()> fn, int64_t delayMs) {
    std::weak_ptr<bool> alive = _alive;
    auto guarded = [alive, fn = std::move(fn)] {
        if (!alive.expired()) fn();
    };
    if (delayMs > 0) {
        // Fired timers are dropped from the list now and then, so it stays short.
        auto& q = loop();
        std::erase_if(_timers, [&q](runtime::LoopQueue::Token t) { return !q.hasTimer(t); });
        _timers.push_back(q.setTimeout(delayMs, std::move(guarded)));
    } else {
        loop().post(std::move(guarded));
    }
}

void Standins::answer(const StandinOutcome& outcome, std::function<void()> fn) {
    switch (outcome.kind) {
        case StandinOutcome::Kind::Never: return;
        case StandinOutcome::Kind::Delay: later(std::move(fn), outcome.delayMs); return;
        case StandinOutcome::Kind::Duplicate:
            // The first run gets a copy, so fn is still whole when the second takes it by move.
            later(fn);
            later(std::move(fn));
            return;
        // Failures and cancels arrive here too: fn runs just as for a success, so fn itself has to
        // carry the result.
        default: later(std::move(fn)); return;
    }
}

}  // namespace platform::native
