/*
 * Answers game-services requests from a local state value instead of a server. A request is
 * recorded with the hub, paired with an outcome, applied to the state at once and reported later
 * by an event. Most requests go through guarded(), which holds the sign-in check and picks the
 * success or failure event; signIn and signOut run their own flow because they set the very flag
 * it checks. Code that touches the state needs ensureLoaded() to have run, and each change is
 * saved before its answer is queued.
 */
#include "platform/native/PlayGames.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/log/Log.h"
#include "platform/native/Standins.h"
#include "platform/runtime/Clock.h"

namespace platform::native {
namespace {
using data::Dict;
using data::List;
using data::Value;
constexpr const char* LOG = "standin";
}  // namespace

// The size is part of the type: a 20th name does not compile until it is raised, while a missing
// name would leave an empty entry at the end. The array is a function static, so the reference
// stays valid for callers that keep it.
const std::array<std::string_view, 19>& PlayGames::resultEvents() {
    static const std::array<std::string_view, 19> all{
        SIGN_IN_SUCCEEDED,    SIGN_IN_FAILED,         SIGNED_OUT,           SCORE_SUBMITTED,
        SCORE_SUBMIT_FAILED,  ACHIEVEMENT_UNLOCKED,   UNLOCK_FAILED,        ACHIEVEMENTS_VIEW_DISMISSED,
        LEADERBOARD_VIEW_DISMISSED, ACHIEVEMENT_INCREMENTED, INCREMENT_FAILED, ACHIEVEMENT_REVEALED,
        REVEAL_FAILED,        ACHIEVEMENTS_LOADED,    ACHIEVEMENTS_LOAD_FAILED, LEADERBOARDS_LOADED,
        LEADERBOARDS_LOAD_FAILED, SCORES_LOADED,      SCORES_LOAD_FAILED};
    return all;
}

bool PlayGames::isSupported(Standins& hub) { return hub.supported(NAME); }

PlayGames::PlayGames(Standins& hub) : _hub(hub) { _hub.record(NAME, "create"); }

// Loads at most once per object. Later calls work on the copy in memory, so an edit to the state
// file during a run is not picked up and the next save() writes over it.
void PlayGames::ensureLoaded() {
    if (_loaded) return;
    _loaded = true;
    _state = _hub.store().load(STATE, [](Value& state, std::vector<std::string>& faults) {
        for (const char* member : {"achievements", "leaderboards", "scores"}) {
            // The field a record must carry as text differs per list; a score is checked by its
            // playerId, not its leaderboardId. The callback answers an empty string for a good
            // record, else the reason, such as "has no leaderboardId text".
            const char* idKey = std::string_view(member) == "achievements"   ? "achievementId"
                                : std::string_view(member) == "leaderboards" ? "leaderboardId"
                                                                              : "playerId";
            StandinStore::keepRecords(
                state, member,
                [idKey](const Value& r) {
                    return r.isMap() && r[idKey].isString() ? std::string() : std::string("has no ") + idKey + " text";
                },
                faults);
        }
    });
}

bool PlayGames::save() { return _hub.store().save(STATE, _state); }

void PlayGames::send(std::string_view type, Value data) { dispatchEventWith(type, false, std::move(data)); }

bool PlayGames::isSignedIn() {
    ensureLoaded();
    return std::as_const(_state)["signedIn"].isTrue();
}

// No method here writes the "player" entry, so the id is the loaded one or this default.
// submitScore() uses it to find the player's own row.
std::string PlayGames::playerId() {
    ensureLoaded();
    return std::as_const(_state)["player"]["id"].asString("desktop-player");
}

std::string PlayGames::playerName() {
    ensureLoaded();
    return std::as_const(_state)["player"]["name"].asString("Desktop Player");
}

void PlayGames::signIn() {
    _hub.record(NAME, "signIn");
    ensureLoaded();
    const StandinOutcome o = _hub.outcome(NAME, "signIn");
    // A refused sign-in leaves the flag alone, so a player who was already signed in stays so.
    // With "never" the operation counts as performed: the flag is set and saved although the
    // answer is lost.
    if (!o.performed()) {
        const std::string reason = o.failure();
        _hub.later([this, reason] { send(SIGN_IN_FAILED, Value::map({{"reason", reason}})); });
        return;
    }
    _state["signedIn"] = true;
    save();
    _hub.answer(o, [this] { send(SIGN_IN_SUCCEEDED, Value(Dict())); });
}

void PlayGames::signOut() {
    _hub.record(NAME, "signOut");
    ensureLoaded();
    const StandinOutcome o = _hub.outcome(NAME, "signOut");
    // Unlike signIn(), this does not look at performed(): the flag is cleared and saved whatever
    // the outcome, which only shapes the answer.
    _state["signedIn"] = false;
    save();
    _hub.answer(o, [this] { send(SIGNED_OUT, Value(Dict())); });
}

// The shared path of the requests that need a signed-in player. `perform` runs inside the call and
// may add to the answer; just the event waits. It may be null for a request that changes nothing.
void PlayGames::guarded(std::string_view operation, std::string_view failType, Dict failData,
                        const std::function<void(Dict& answer)>& perform, std::string_view okType, Dict okData) {
    ensureLoaded();
    // Asked for before the sign-in check, so a signed-out call takes an outcome too. The sign-in
    // reason wins when both apply.
    const StandinOutcome o = _hub.outcome(NAME, operation);
    std::string reason;
    if (!std::as_const(_state)["signedIn"].isTrue())
        reason = SIGN_IN_REQUIRED;
    else if (!o.performed())
        reason = o.failure();
    // The reason doubles as the failure flag, so a failure text must not be empty.
    // StandinOutcome::parse() keeps to this by turning a bare "fail:" into "failed".
    if (!reason.empty()) {
        failData.set("reason", reason);
        // The event type is copied into an owned string because the callback runs after this call
        // has returned.
        _hub.later([this, t = std::string(failType), d = Value(std::move(failData))] { send(t, d); });
        return;
    }
    // Must come before the next line, which moves okData into the callback; anything added later
    // would miss the event. The callback sends a copy of its data, so a "duplicate" outcome can
    // run it twice.
    if (perform) perform(okData);
    _hub.answer(o, [this, t = std::string(okType), d = Value(std::move(okData))] { send(t, d); });
}

// The caller must have loaded the state and must save it afterwards. The reference points into the
// list, so finish with it before another record is added. A new record starts at 0 of 100 steps,
// already revealed, with its id as its name.
Value& PlayGames::findOrMakeAchievement(const std::string& id) {
    List& list = _state["achievements"].list();
    for (auto& a : list)
        if (a["achievementId"].str() == id) return a;
    list.push_back(Value::map({{"achievementId", id},
                               {"name", id},
                               {"description", ""},
                               {"type", TYPE_INCREMENTAL},
                               {"state", STATE_REVEALED},
                               {"currentSteps", 0},
                               {"totalSteps", 100},
                               {"lastUpdated", runtime::wallClock().nowEpochMs()}}));
    return list.back();
}

// Only looks up: an unknown id gives null and, unlike findOrMakeAchievement(), adds no record.
Value PlayGames::achievement(const std::string& achievementId) {
    ensureLoaded();
    for (const auto& a : std::as_const(_state)["achievements"].asList())
        if (a["achievementId"].str() == achievementId) return a;
    return Value();
}

void PlayGames::submitScore(const std::string& leaderboardId, int64_t score) {
    _hub.record(NAME, "submitScore " + leaderboardId + " " + std::to_string(score));
    Dict d{{"score", score}, {"leaderboardId", leaderboardId}};
    guarded(
        "submitScore", SCORE_SUBMIT_FAILED, d,
        [this, leaderboardId, score](Dict&) {
            List& scores = _state["scores"].list();
            const std::string me = playerId();
            auto it = std::find_if(scores.begin(), scores.end(), [&](const Value& s) {
                return s["leaderboardId"].str() == leaderboardId && s["playerId"].str() == me;
            });
            if (it == scores.end()) {
                scores.push_back(Value::map({{"leaderboardId", leaderboardId}, {"playerId", me}, {"score", 0}}));
                // Adding a row can invalidate iterators, so `it` is set again to the new last
                // element.
                it = scores.end() - 1;
            }
            Value& s = *it;
            // Keeps the player's best. With 500 stored, 300 changes nothing, while another 500
            // refreshes the name and timestamp. The event carries the submitted score either way,
            // so 300 is still reported as submitted.
            if (score >= s["score"].asInt()) {
                s["score"] = score;
                s["displayScore"] = std::to_string(score);
                s["playerName"] = playerName();
                s["timestamp"] = runtime::wallClock().nowEpochMs();
            }
            save();
        },
        SCORE_SUBMITTED, d);
}

void PlayGames::loadScores(const std::string& leaderboardId, int span) {
    _hub.record(NAME, "loadScores " + leaderboardId + " " + std::to_string(span));
    guarded(
        "loadScores", SCORES_LOAD_FAILED, {},
        [this, leaderboardId](Dict& answer) {
            List scores;
            for (const auto& s : std::as_const(_state)["scores"].asList())
                if (s["leaderboardId"].str() == leaderboardId) scores.push_back(s);
            // Highest first; the stable sort keeps equal scores in stored order. Ranks are
            // positions, so ties are not shared: 900, 700, 700 get ranks 1, 2, 3.
            std::stable_sort(scores.begin(), scores.end(),
                             [](const Value& a, const Value& b) { return a["score"].asNumber() > b["score"].asNumber(); });
            for (size_t i = 0; i < scores.size(); ++i) {
                scores[i]["rank"] = int64_t(i + 1);
                scores[i]["displayRank"] = std::to_string(i + 1);
            }
            answer.set("scores", Value(std::move(scores)));
        },
        SCORES_LOADED, {});
}

void PlayGames::showLeaderboard(const std::string& leaderboardId) {
    _hub.record(NAME, "showLeaderboard " + leaderboardId);
    log::info(LOG, "the desktop game services would show the leaderboard " + leaderboardId);
    // Success and failure use the same event type, so a listener hears of the dismissal in both
    // cases and can tell a refusal by the "reason" in the data.
    guarded("showLeaderboard", LEADERBOARD_VIEW_DISMISSED, {}, nullptr, LEADERBOARD_VIEW_DISMISSED, {});
}

void PlayGames::loadLeaderboards() {
    _hub.record(NAME, "loadLeaderboards");
    guarded(
        "loadLeaderboards", LEADERBOARDS_LOAD_FAILED, {},
        [this](Dict& answer) { answer.set("leaderboards", Value(std::as_const(_state)["leaderboards"].asList())); }, LEADERBOARDS_LOADED,
        {});
}

void PlayGames::showAchievements() {
    _hub.record(NAME, "showAchievements");
    log::info(LOG, "the desktop game services would show the achievements");
    guarded("showAchievements", ACHIEVEMENTS_VIEW_DISMISSED, {}, nullptr, ACHIEVEMENTS_VIEW_DISMISSED, {});
}

void PlayGames::incrementAchievement(const std::string& achievementId, int32_t steps) {
    _hub.record(NAME, "incrementAchievement " + achievementId + " " + std::to_string(steps));
    Dict d{{"achievementId", achievementId}};
    guarded(
        "incrementAchievement", INCREMENT_FAILED, d,
        [this, achievementId, steps](Dict&) {
            Value& a = findOrMakeAchievement(achievementId);
            // At least 1, since std::clamp needs its upper bound not to be below the lower one. A
            // record without a total counts as 100 steps.
            const int64_t total = std::max<int64_t>(1, a["totalSteps"].asInt(100));
            // From 95 of 100, adding 10 gives 100 and unlocks; from 5, adding -20 gives 0. Going
            // back down does not lock an unlocked achievement again, as the state is changed only
            // on reaching the total.
            const int64_t now = std::clamp<int64_t>(a["currentSteps"].asInt() + steps, 0, total);
            a["currentSteps"] = now;
            if (now >= total) a["state"] = STATE_UNLOCKED;
            a["lastUpdated"] = runtime::wallClock().nowEpochMs();
            save();
        },
        ACHIEVEMENT_INCREMENTED, d);
}

void PlayGames::unlockAchievement(const std::string& achievementId) {
    _hub.record(NAME, "unlockAchievement " + achievementId);
    Dict d{{"achievementId", achievementId}};
    guarded(
        "unlockAchievement", UNLOCK_FAILED, d,
        [this, achievementId](Dict&) {
            Value& a = findOrMakeAchievement(achievementId);
            a["state"] = STATE_UNLOCKED;
            // Fills the progress so that it agrees with the unlocked state.
            a["currentSteps"] = a["totalSteps"];
            a["lastUpdated"] = runtime::wallClock().nowEpochMs();
            save();
        },
        ACHIEVEMENT_UNLOCKED, d);
}

void PlayGames::revealAchievement(const std::string& achievementId) {
    _hub.record(NAME, "revealAchievement " + achievementId);
    Dict d{{"achievementId", achievementId}};
    guarded(
        "revealAchievement", REVEAL_FAILED, d,
        [this, achievementId](Dict&) {
            Value& a = findOrMakeAchievement(achievementId);
            // Only a hidden achievement changes, so an unlocked one is not set back to revealed.
            // An unlisted id is created revealed and just needs the save.
            if (a["state"].asInt() == STATE_HIDDEN) a["state"] = STATE_REVEALED;
            save();
        },
        ACHIEVEMENT_REVEALED, d);
}

void PlayGames::loadAchievements() {
    _hub.record(NAME, "loadAchievements");
    guarded(
        "loadAchievements", ACHIEVEMENTS_LOAD_FAILED, {},
        [this](Dict& answer) { answer.set("achievements", Value(std::as_const(_state)["achievements"].asList())); },
        ACHIEVEMENTS_LOADED, {});
}

}  // namespace platform::native
