/*
 * Lets asset tests decide when and how a load ends, without network access or real time. LoopScope
 * installs a private main loop and makes the URL loading code create fake loaders. Each of those
 * records its request, picks a scripted outcome and posts the answer to the loop, where it runs on
 * a later turn or is held until release(). The manual loader and its factory do the same job one
 * level higher, where the test ends a resource load itself.
 */
#pragma once
// Stand-ins for the runtime's URL loader and a private main loop, shared by the
// asset tests.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/assets/fileManager/UrlLoading.h"
#include "core/assets/resourceManager/factory/ILoaderFactory.h"
#include "core/assets/resourceManager/loader/Loader.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/LoopQueue.h"

namespace assets_test {

using core::assets::fileManager::IUrlLoader;

// Scripted answers per URL: each request takes the next outcome ("ok" or
// "fail"); when the script is used up the last outcome repeats. URLs without a
// script fail.
struct FakeNet {
    struct Script {
        std::deque<std::string> outcomes;
        std::string data;
        std::shared_ptr<platform::io::RgbaImage> image;
    };
    std::map<std::string, Script> scripts;
    std::vector<std::string> requests;  // every URL requested, in order
    bool hold = false;                  // when set, answers wait for release()
    std::vector<std::function<void()>> held;

    // Replaces any earlier script for the URL, including outcomes not yet used. An empty outcome
    // list makes every request fail.
    void serve(const std::string& url, std::string data, std::vector<std::string> outcomes = {"ok"}) {
        scripts[url] = Script{std::deque<std::string>(outcomes.begin(), outcomes.end()), std::move(data), nullptr};
    }
    void serveImage(const std::string& url, std::shared_ptr<platform::io::RgbaImage> image) {
        scripts[url] = Script{{"ok"}, {}, std::move(image)};
    }
    size_t count(const std::string& url) const {
        size_t n = 0;
        for (auto& r : requests) n += r == url;
        return n;
    }
};

class FakeLoader : public IUrlLoader {
public:
    explicit FakeLoader(FakeNet* net) : _net(net) {}
    // Answers may still be queued or held when the loader goes away. The flag is shared with them
    // and outlives the loader, so they can tell and do nothing.
    ~FakeLoader() override { *_alive = false; }
    void load(const std::string& url, Format format, Handlers h) override {
        _net->requests.push_back(url);
        auto alive = _alive;
        std::string outcome = "fail";
        FakeNet::Script* s = nullptr;
        if (auto it = _net->scripts.find(url); it != _net->scripts.end()) {
            s = &it->second;
            if (!s->outcomes.empty()) {
                outcome = s->outcomes.front();
                // The last outcome is kept and repeats: with "fail", "ok" the first request fails,
                // and the second and all later ones succeed.
                if (s->outcomes.size() > 1) s->outcomes.pop_front();
            }
        }
        // The outcome and data are copied at the time of the request, so a later serve() does not
        // change an answer already on its way.
        std::string data = s ? s->data : std::string();
        auto image = s ? s->image : nullptr;
        auto answer = [alive, outcome, data, image, url, h, format]() {
            // Checked when the answer runs, not when it is posted, so closing the loader also
            // silences answers that are being held.
            if (!*alive) return;
            if (outcome == "ok") {
                // A single report with the full size, and only on success.
                if (h.progress) h.progress(data.size(), data.size());
                IUrlLoader::Content content;
                if (format == Format::BINARY)
                    content.bytes = std::make_shared<std::vector<uint8_t>>(data.begin(), data.end());
                else
                    content.text = data;
                content.image = image;
                h.complete(std::move(content));
            } else {
                h.failure("ioError", "Error #2032: Stream Error. URL: " + url);
            }
        };
        // A local copy, so that the posted task does not touch the loader, which may be gone by
        // then.
        FakeNet* net = _net;
        // The answer is never given inside load(), so callers see the same asynchronous order as
        // with a real loader.
        platform::runtime::LoopQueue::main().post([net, answer]() {
            // The switch is read when the task runs, so raising it after load() but before the
            // turn still holds the answer.
            if (net->hold)
                net->held.push_back(answer);
            else
                answer();
        });
    }
    // The flag is not raised again, so a closed loader gives no answer to later loads either.
    void close() override { *_alive = false; }

private:
    FakeNet* _net;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// Installs a private main loop on a manual clock and the fake network.
struct LoopScope {
    platform::runtime::ManualClock clock;
    platform::runtime::LoopQueue queue{&clock};
    FakeNet net;
    core::assets::fileManager::UrlLoading::Creator previous;

    LoopScope() {
        platform::runtime::LoopQueue::setMain(&queue);
        // The creator captures this scope. The former one is kept so that the destructor can put
        // it back before the members disappear.
        previous = core::assets::fileManager::UrlLoading::setCreator(
            [this]() { return std::make_unique<FakeLoader>(&net); });
    }
    ~LoopScope() {
        core::assets::fileManager::UrlLoading::setCreator(previous);
        platform::runtime::LoopQueue::setMain(nullptr);
    }
    void drain() { queue.drain(); }
    void release() {
        // The switch is lowered and the list moved out before the answers run. An answer may start
        // new loads, and these then go through the queue without disturbing the loop below.
        net.hold = false;
        auto h = std::move(net.held);
        net.held.clear();
        for (auto& f : h) f();
    }
    // Moves the clock and runs the turns that fall due.
    void advance(int64_t ms, int64_t step = 1) {
        // Time moves in whole steps, so it can overshoot: 10 ms in steps of 4 takes three steps
        // and moves the clock by 12. The closing drain runs work posted during the last turn.
        for (int64_t t = 0; t < ms; t += step) {
            clock.advance(step);
            queue.runTurn();
        }
        queue.drain();
    }
};

// Counts the events of one type on a dispatcher.
struct Counter {
    int complete = 0, error = 0;
    template <class D>
    void watch(D& d) {
        d.addEventListener("complete", [this](platform::events::Event&) { ++complete; });
        d.addEventListener("error", [this](platform::events::Event&) { ++error; });
    }
};

// A loader the test ends by hand; it may also end inside load().
class ManualLoader : public core::assets::resourceManager::loader::Loader {
public:
    using Loader::Loader;
    void load() override {
        ++loads;
        // 1 completes and 2 fails before load() returns, which exercises callers that do not
        // expect so early an end. 0 leaves the loader open until finish().
        if (endAtOnce == 1) loadComplete();
        if (endAtOnce == 2) loadError("failed at once");
    }
    void finish(bool ok) { ok ? loadComplete() : loadError("failed"); }
    int loads = 0;
    int endAtOnce = 0;
};

class ManualFactory : public core::assets::resourceManager::factory::ILoaderFactory {
public:
    core::assets::resourceManager::loader::ILoaderPtr create(const std::string& id, const std::string& path, const platform::data::List& extra) override {
        auto l = std::make_shared<ManualLoader>(nullptr, id, path);
        // Copied when the loader is made, so changing the factory's value affects later loaders
        // only.
        l->endAtOnce = endAtOnce;
        // Kept here as well as returned, so the test can still reach the loader. The two lists
        // grow together: entry i of one belongs to entry i of the other.
        made.push_back(l);
        extras.push_back(extra);
        return l;
    }
    std::vector<std::shared_ptr<ManualLoader>> made;
    std::vector<platform::data::List> extras;
    int endAtOnce = 0;
};

}  // namespace assets_test
