// The purchase road in a child process on a real data folder, killed at each
// point where a crash could lose a pack or credit it twice, and run to its end
// with every store answer doubled. After each, a fresh start on the same
// folder must show the pack's coins added exactly once and nothing left with
// the store.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/log/Log.h"
#include "platform/native/Billing.h"
#include "support/PurchaseRig.h"
#include "zintaro/game/settings/DataAccessor.h"

using platform::data::Value;
using testsupport::PurchaseRig;

namespace {
constexpr int START = 190;
constexpr const char* PACK = "zintaro_coinpack_02";  // 600 coins

struct Scenario {
    const char* name;
    // Set up before the child's start: the script, a pack owned from before.
    std::function<void(PurchaseRig&)> prepare;
    bool buys;            // the child asks for the pack
    const char* killOn;   // a stand-in call at which the child is killed, before it runs
    bool killAtEnd;       // killed once its loop has settled
};

// Runs the child's part and returns how it ended ("killed" or "exited").
std::string runChild(PurchaseRig& r, const Scenario& s) {
    const pid_t pid = fork();
    if (pid == 0) {
        platform::log::setSink([](const platform::log::Entry&) {});
        if (s.killOn) {
            const std::string needle = s.killOn;
            platform::log::addObserver([needle](const platform::log::Entry& e) {
                if (e.channel == "standin" && e.text == needle) raise(SIGKILL);
            });
        }
        r.start();
        r.iap.rig.settle();
        if (s.buys) r.buy(PACK);
        r.iap.rig.settle();
        if (s.killAtEnd) raise(SIGKILL);
        r.stop();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? "killed" : WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "exited" : "failed";
}

}  // namespace

TEST(PurchaseCrashMatrix, EveryCrashAndRepeatedAnswerGrantsThePackOnce) {
    const std::vector<Scenario> scenarios = {
        {"killed as the store has taken the purchase, before the game heard it", [](PurchaseRig&) {}, true,
         "billing.committed purchase zintaro_coinpack_02", false},
        {"the purchase's answer lost, then killed",
         [](PurchaseRig& r) { r.iap.rig.hub().script().set("billing", "purchase", "never"); }, true, nullptr, true},
        {"killed after the grant was saved, before the consumption", [](PurchaseRig&) {}, true,
         "billing.consume zintaro_coinpack_02", false},
        {"killed as the store has consumed the pack, before its answer", [](PurchaseRig&) {}, true,
         "billing.committed consume zintaro_coinpack_02", false},
        {"killed after the consumption was answered", [](PurchaseRig&) {}, true, nullptr, true},
        {"purchase answered twice", [](PurchaseRig& r) { r.iap.rig.hub().script().set("billing", "purchase", "duplicate"); },
         true, nullptr, false},
        {"consumption answered twice", [](PurchaseRig& r) { r.iap.rig.hub().script().set("billing", "consume", "duplicate"); },
         true, nullptr, false},
        {"inventory answered twice with the pack owned from before",
         [](PurchaseRig& r) {
             r.iap.rig.dir().write("standins/billing.json", R"({"owned": [{"productId": "zintaro_coinpack_02"}]})");
             r.iap.rig.hub().script().set("billing", "loadInventory", "duplicate");
         },
         false, nullptr, false},
    };
    for (const auto& s : scenarios) {
        PurchaseRig r;
        s.prepare(r);
        r.iap.rig.restart();  // the script and files as prepared
        s.prepare(r);
        const std::string ended = runChild(r, s);
        EXPECT_EQ(ended, s.killOn || s.killAtEnd ? "killed" : "exited") << s.name;

        // A fresh start on the same folder, with the store answering normally.
        r.iap.rig.restart();
        r.start();
        r.iap.rig.settle();
        EXPECT_EQ(r.coins(), START + 600) << s.name;
        EXPECT_TRUE(r.iap.rig.hub().billing().owned().empty()) << s.name << ": the store owns nothing";
        const Value saved = Value::parse(r.store->loadData("dataAccessor").str());
        EXPECT_EQ(saved["pd"]["numCurrency"].asInt(), START + 600) << s.name << ": and it is saved";
        // Once more: nothing changes.
        r.clearOutcomes();
        r.restart();
        r.iap.rig.settle();
        EXPECT_EQ(r.coins(), START + 600) << s.name << " after another start";
        EXPECT_TRUE(r.outcomes().empty()) << s.name;
        r.stop();
    }
}
