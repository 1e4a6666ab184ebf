#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/native/StandinOutcome.h"
#include "platform/native/StandinScript.h"
#include "platform/native/StandinStore.h"
#include "platform/runtime/LoopQueue.h"

namespace platform::native {

class Billing;
class AdMediation;
class PlayGames;
class LocalNotifications;
class Push;

// The desktop stand-ins for the device extensions, one of each per run. They
// answer on a later loop turn, never inside the call, as the script says
// (`standins.json` in the data folder, or set by a test), keep what a device
// keeps across restarts under `<data>/standins/`, and record every call.
class Standins {
public:
    static constexpr const char* SCRIPT_FILE = "standins.json";
    static constexpr const char* STATE_FOLDER = "standins";

    // `dataDir` empty: no script file, state in memory. `loop` null: the main loop.
    explicit Standins(std::string dataDir = {}, runtime::LoopQueue* loop = nullptr);
    ~Standins();
    Standins(const Standins&) = delete;
    Standins& operator=(const Standins&) = delete;

    // The installed hub, else a process-wide one that keeps its state in memory.
    static Standins& current();
    // Installs a hub (not owned); null goes back to the process-wide one.
    static void install(Standins* hub);

    const std::string& dataDir() const { return _dataDir; }
    StandinScript& script() { return _script; }
    StandinStore& store() { return _store; }
    runtime::LoopQueue& loop() const;

    Billing& billing();
    AdMediation& ads();
    PlayGames& playGames();
    LocalNotifications& localNotifications();
    Push& push();

    // Every call a stand-in was asked, in order ("billing.purchase zintaro_coinpack_01").
    // Secrets (keys, app ids) are never part of a call's text.
    const std::vector<std::string>& calls() const { return _calls; }
    void clearCalls() { _calls.clear(); }
    void record(std::string_view extension, std::string_view call);

    // A PEM private key for the billing stand-in to sign with when it has no
    // key file yet (tests hand in a key made with OpenSSL); it is then written
    // as the key file.
    void setBillingKey(std::string privatePem) { _billingKey = std::move(privatePem); }
    const std::string& billingKey() const { return _billingKey; }

    // Whether the device has the extension: the script's "<extension>.supported"
    // (fail: no), asked once per run and recorded.
    bool supported(std::string_view extension);

    // Takes the script's next outcome for the operation.
    StandinOutcome outcome(std::string_view extension, std::string_view operation) {
        return _script.next(extension, operation);
    }
    // Runs `fn` as the outcome says: on the next turn ("ok", "fail", "cancel"),
    // after the delay, twice, or never. Nothing runs once the hub is gone.
    void answer(const StandinOutcome& outcome, std::function<void()> fn);
    // Runs `fn` on the next turn while the hub lives.
    void later(std::function<void()> fn, int64_t delayMs = 0);

private:
    std::string _dataDir;
    runtime::LoopQueue* _loop;
    StandinScript _script;
    StandinStore _store;
    std::vector<std::string> _calls;
    std::string _billingKey;
    std::map<std::string, bool, std::less<>> _supported;
    std::vector<runtime::LoopQueue::Token> _timers;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    std::unique_ptr<Billing> _billing;
    std::unique_ptr<AdMediation> _ads;
    std::unique_ptr<PlayGames> _playGames;
    std::unique_ptr<LocalNotifications> _localNotifications;
    std::unique_ptr<Push> _push;
};

}  // namespace platform::native
