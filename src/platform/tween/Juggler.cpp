#include "platform/tween/Juggler.h"

#include <algorithm>
#include <set>

namespace platform::tween {
namespace {
// Never destroyed: display objects may outlive static jugglers at exit.
std::set<Juggler*>& liveJugglers() {
    static auto* s = new std::set<Juggler*>;
    return *s;
}
}  // namespace

Juggler::Juggler() { liveJugglers().insert(this); }
Juggler::~Juggler() { liveJugglers().erase(this); }

Juggler& Juggler::main() {
    static Juggler j;
    return j;
}

std::shared_ptr<Tween> Juggler::add(std::shared_ptr<Tween> tween) {
    if (!tween) return tween;
    tween->_juggler = this;
    if (std::find(_tweens.begin(), _tweens.end(), tween) == _tweens.end()) _tweens.push_back(tween);
    return tween;
}

void Juggler::add(std::shared_ptr<IAnimatable> animatable) {
    if (!animatable) return;
    if (auto t = std::dynamic_pointer_cast<Tween>(animatable)) {
        add(t);
        return;
    }
    if (std::find(_others.begin(), _others.end(), animatable) == _others.end()) _others.push_back(animatable);
}

void Juggler::remove(const IAnimatable* animatable) {
    for (auto& t : _tweens)
        if (t.get() == animatable) t->kill();
    for (auto& c : _calls)
        if (c.get() == animatable) c->kill();
    std::erase_if(_others, [&](const auto& o) { return o.get() == animatable; });
}

std::shared_ptr<DelayedCall> Juggler::delayedCall(double delay, events::ListenerKey key, std::function<void()> fn) {
    auto call = std::make_shared<DelayedCall>(delay, key, std::move(fn));
    _calls.push_back(call);
    return call;
}

std::shared_ptr<DelayedCall> Juggler::delayedCall(double delay, std::function<void()> fn) {
    return delayedCall(delay, events::ListenerKey::newToken(), std::move(fn));
}

void Juggler::advanceTime(double seconds) {
    _elapsed += seconds;
    // Snapshots: whatever is added by a callback waits for the next advance.
    auto tweens = _tweens;
    auto calls = _calls;
    auto others = _others;
    for (auto& t : tweens) t->advanceTime(seconds);
    for (auto& c : calls) c->advanceTime(seconds);
    for (auto& o : others)
        if (std::find(_others.begin(), _others.end(), o) != _others.end()) o->advanceTime(seconds);
    std::erase_if(_tweens, [](const auto& t) { return t->isComplete() || t->isKilled() || t->target().expired(); });
    std::erase_if(_calls, [](const auto& c) { return c->isComplete(); });
}

void Juggler::killTweensOfIdentity(const void* identity) {
    if (!identity) return;
    for (auto& t : _tweens)
        if (t->target().identity == identity) t->kill();
}

bool Juggler::isTweeningIdentity(const void* identity) const {
    return std::any_of(_tweens.begin(), _tweens.end(), [&](const auto& t) {
        return t->target().identity == identity && !t->isKilled() && !t->isComplete();
    });
}

void Juggler::killDelayedCallsTo(const events::ListenerKey& key) {
    for (auto& c : _calls)
        if (c->key() == key) c->kill();
}

void Juggler::killDelayedCallsOf(const void* owner) {
    if (!owner) return;
    for (auto& c : _calls)
        if (c->key().owner == owner) c->kill();
}

void Juggler::purge() {
    for (auto& t : _tweens) t->kill();
    for (auto& c : _calls) c->kill();
    _tweens.clear();
    _calls.clear();
    _others.clear();
}

size_t Juggler::tweenCount() const {
    return size_t(std::count_if(_tweens.begin(), _tweens.end(),
                                [](const auto& t) { return !t->isKilled() && !t->isComplete(); }));
}

size_t Juggler::delayedCallCount() const {
    return size_t(std::count_if(_calls.begin(), _calls.end(), [](const auto& c) { return !c->isComplete(); }));
}

void Juggler::targetDisposed(const void* identity) {
    if (!identity) return;
    for (Juggler* j : liveJugglers()) {
        j->killTweensOfIdentity(identity);
        j->killDelayedCallsOf(identity);
    }
}

}  // namespace platform::tween
