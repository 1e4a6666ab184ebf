/*
 * Drives tweens, delayed calls and other animatables from one clock. Each advance copies the three
 * lists, moves the tweens, runs the due calls in time order, then advances the others, and only at
 * the end drops finished tweens and calls. Stopping a tween or call just sets its flag, which the
 * advance and the counts check, so callbacks may stop things while a step is running. A set of
 * live jugglers lets a disposed object stop its work on all of them.
 */
#include "platform/tween/Juggler.h"

#include <algorithm>
#include <set>
#include <string>

#include "platform/events/Scratch.h"
#include "platform/log/Log.h"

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
    // The killed flag is tested first, so gone() does not touch the target of a tween that
    // targetDisposed has already stopped. Chained tweens also come through here when their turn
    // arrives. A killed tween still enters the list and is dropped at the end of the next advance.
    if (!tween->isKilled() && tween->target().gone()) tween->kill();
    if (std::find(_tweens.begin(), _tweens.end(), tween) == _tweens.end()) _tweens.push_back(tween);
    return tween;
}

void Juggler::add(std::shared_ptr<IAnimatable> animatable) {
    if (!animatable) return;
    // Tweens passed as plain animatables go to the tween list; otherwise the kill functions and
    // counts would miss them.
    if (auto t = std::dynamic_pointer_cast<Tween>(animatable)) {
        add(t);
        return;
    }
    if (std::find(_others.begin(), _others.end(), animatable) == _others.end()) _others.push_back(animatable);
}

// Tweens and calls are only flagged here and leave their lists at the end of an advance. The
// others have no such flag, so they are erased at once, and advanceTime looks each one up again
// before moving it.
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
    if (seconds > MAX_STEP) {
        if (!_longStepLogged)
            log::warning("tween", "a step of " + std::to_string(seconds) + " s is cut to " + std::to_string(MAX_STEP) +
                                      " s (later long steps are cut without a word)");
        _longStepLogged = true;
        seconds = MAX_STEP;
    }
    const double start = _elapsed;
    _elapsed += seconds;
    // Snapshots (scratch lists: a step allocates nothing): whatever is added by
    // a callback waits for the next advance.
    events::Scratch<std::shared_ptr<Tween>> tweens;
    events::Scratch<std::shared_ptr<DelayedCall>> calls, due;
    events::Scratch<std::shared_ptr<IAnimatable>> others;
    tweens->assign(_tweens.begin(), _tweens.end());
    calls->assign(_calls.begin(), _calls.end());
    others->assign(_others.begin(), _others.end());
    for (auto& t : *tweens) t->advanceTime(seconds);
    // The calls that fall due in this step, by time; the others only count down.
    for (auto& c : *calls) {
        if (c->isComplete()) continue;
        // The same test as in DelayedCall::advanceTime, so a call put on the due list does run
        // when it is advanced below, unless an earlier callback kills it.
        if (c->remaining() - seconds <= TIME_TOLERANCE) due->push_back(c);
        else c->advanceTime(seconds);
    }
    // By time, ties in the order they were made (an insertion sort: stable, and
    // unlike std::stable_sort it needs no buffer).
    for (size_t i = 1; i < due->size(); ++i)
        for (size_t j = i; j > 0 && (*due)[j]->remaining() < (*due)[j - 1]->remaining(); --j)
            std::swap((*due)[j], (*due)[j - 1]);
    for (auto& c : *due) {
        if (c->isComplete()) continue;  // stopped by an earlier one
        // While a call runs, the clock shows the moment it fell due. With the clock at 10 and a
        // step of 0.5, a call with 0.2 left sees 10.2. Overdue calls see the start of the step.
        _elapsed = start + std::clamp(c->remaining(), 0.0, seconds);
        c->advanceTime(seconds);
    }
    // Puts the clock at the end of the step again, after the calls have moved it about.
    _elapsed = start + seconds;
    for (auto& o : *others)
        if (std::find(_others.begin(), _others.end(), o) != _others.end()) o->advanceTime(seconds);
    std::erase_if(_tweens, [](const auto& t) { return t->isComplete() || t->isKilled() || t->target().expired(); });
    std::erase_if(_calls, [](const auto& c) { return c->isComplete(); });
}

void Juggler::killTweensOfIdentity(const void* identity) {
    // Tweens made on a null target carry a null identity, so a null here would match them all.
    if (!identity) return;
    for (auto& t : _tweens)
        if (t->target().identity == identity) t->kill();
}

// Walks the chains from every listed tween with an explicit stack. The walk goes on past a killed
// tween, so later ones behind it are found too. Listed tweens are starting points only;
// killTweensOfIdentity deals with those.
void Juggler::killChainedTweensOfIdentity(const void* identity) {
    std::vector<Tween*> open;
    std::set<Tween*> seen;
    for (auto& t : _tweens) open.push_back(t.get());
    while (!open.empty()) {
        Tween* t = open.back();
        open.pop_back();
        for (auto& n : t->_next) {
            if (!seen.insert(n.get()).second) continue;  // chains may loop
            if (n->target().identity == identity) n->kill();
            open.push_back(n.get());
        }
    }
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

// Everything is flagged before the lists are cleared, because an advance in progress still holds
// copies and would otherwise go on running them.
void Juggler::purge() {
    for (auto& t : _tweens) t->kill();
    for (auto& c : _calls) c->kill();
    _tweens.clear();
    _calls.clear();
    _others.clear();
}

// Stopped tweens stay listed until an advance ends, so the size of the list would count too many.
size_t Juggler::tweenCount() const {
    return size_t(std::count_if(_tweens.begin(), _tweens.end(),
                                [](const auto& t) { return !t->isKilled() && !t->isComplete(); }));
}

size_t Juggler::delayedCallCount() const {
    return size_t(std::count_if(_calls.begin(), _calls.end(), [](const auto& c) { return !c->isComplete(); }));
}

// The identity must be the address TweenTarget::identityOf gives, since a base class pointer may
// differ from it.
void Juggler::targetDisposed(const void* identity) {
    if (!identity) return;
    for (Juggler* j : liveJugglers()) {
        j->killTweensOfIdentity(identity);
        j->killChainedTweensOfIdentity(identity);
        j->killDelayedCallsOf(identity);
    }
}

}  // namespace platform::tween
