/*
 * Turns provider calls into requests on the Play Games extension, and the extension's answers back
 * into events. initialize() finds the extension and subscribes onResult() to its result events.
 * After that a request method returns true merely because the request was sent; the outcome comes
 * through onResult(), which updates the cached records before it raises the event. The lookups and
 * the partial-progress path of reportAchievement() read those caches, so they find nothing until
 * the matching load has been answered.
 */
#include "core/gameservice/GoogleGamesManager.h"

#include <cmath>

#include "core/common/logger/Logger.h"
#include "gameservice/events/GameServiceEvent.h"
#include "platform/native/PlayGames.h"
#include "platform/native/Standins.h"
#include "platform/runtime/Clock.h"

namespace core::gameservice {
namespace {
using ::gameservice::gameservices_ns;
using ::gameservice::achievements::AchievementData;
using ::gameservice::events::GameServiceEvent;
using ::gameservice::leaderboards::LeaderboardData;
using ::gameservice::leaderboards::ScoreData;
using common::logger::Logger;
using platform::data::Value;
using platform::native::PlayGames;

// Rounds to the nearest integer, halves upwards.
int32_t roundHalfUp(double v) { return int32_t(std::floor(v + 0.5)); }
}  // namespace

// Unsubscribes so that the extension, which this object does not own, is not left calling a
// destroyed listener.
GoogleGamesManager::~GoogleGamesManager() { listen(false); }

// Adds or removes one handler for the whole list of result events, so both directions cover the
// same types. A type handled in onResult() must also be in PlayGames::resultEvents(), or it is not
// delivered here.
void GoogleGamesManager::listen(bool on) {
    if (!_pg) return;
    for (auto type : PlayGames::resultEvents()) {
        if (on)
            _pg->addEventListener(type, this, &GoogleGamesManager::onResult);
        else
            _pg->removeEventListener(type, this, &GoogleGamesManager::onResult);
    }
}

// The stage is not used. On an unsupported device _pg stays null and _initialized false, and those
// two values are what make the other methods refuse or do nothing.
void GoogleGamesManager::initialize(const Value&) {
    platform::native::Standins& hub = platform::native::Standins::current();
    if (!PlayGames::isSupported(hub)) {
        Logger::log("Google Games are not supported on this device!");
        return;
    }
    // Borrowed from the hub and not deleted here; it must outlive this object, because the
    // destructor still calls it.
    _pg = &hub.playGames();
    listen(true);
    Logger::log("Harness Loaded version: " + _pg->version());
    _initialized = true;
}

void GoogleGamesManager::dispose() {
    if (!_pg) {
        Logger::log("Google Games are not supported on this device!");
        return;
    }
    listen(false);
    Logger::log("All listeneres were removed");
    // With the flag down, guard() refuses, and authenticate() and signOut() do nothing. The cached
    // records stay readable.
    _initialized = false;
}

// The order of the tests matters: _pg is dereferenced only after it is known to be set.
bool GoogleGamesManager::guard() {
    if (_initialized && _pg && _pg->isSignedIn()) return true;
    Logger::log("not logged in!");
    return false;
}

// Tests _initialized instead of calling guard(), because guard() demands a signed-in player and
// this is the call that gets one. _pg needs no test of its own, as _initialized is set only after
// it. The answer arrives as SIGN_IN_SUCCEEDED or SIGN_IN_FAILED.
void GoogleGamesManager::authenticate(bool) {
    if (!_initialized) return;
    Logger::log("Showing auth ui...");
    _pg->signIn();
}

// Shares guard() with the requests, so even a plain query writes "not logged in!" to the log when
// the answer is false; frequent polling fills it.
bool GoogleGamesManager::isAuthenticated() { return guard(); }

// AUTH_SIGNED_OUT is not raised here but in onResult(), once the extension reports the sign-out.
void GoogleGamesManager::signOut() {
    if (_initialized) _pg->signOut();
}

// True means only that the request went out; SCORE_REPORT_SUCCEEDED or SCORE_REPORT_FAILED tells
// the outcome. The score comes first here but second in the extension's call.
bool GoogleGamesManager::submitScore(int32_t score, const std::string& leaderboardId) {
    if (!guard()) return false;
    _pg->submitScore(leaderboardId, score);
    return true;
}

bool GoogleGamesManager::loadScoreData(const std::string& leaderboardId, std::string_view timeSpan) {
    if (!guard()) return false;
    Logger::log("loading scores for category " + leaderboardId);
    // WEEK and TODAY have spans of their own; any other text, an unknown one included, falls back
    // to all time.
    const int span = timeSpan == ::gameservice::GSTimeSpan::WEEK    ? PlayGames::SPAN_WEEKLY
                     : timeSpan == ::gameservice::GSTimeSpan::TODAY ? PlayGames::SPAN_DAILY
                                                                    : PlayGames::SPAN_ALL_TIME;
    _pg->loadScores(leaderboardId, span);
    return true;
}

// The time span is ignored; the view is opened by leaderboard id alone.
bool GoogleGamesManager::showLeaderboard(const std::string& leaderboardId, std::string_view) {
    if (!guard()) return false;
    _pg->showLeaderboard(leaderboardId);
    return true;
}

bool GoogleGamesManager::loadLeaderboardData() {
    if (!guard()) return false;
    Logger::log("loading leaderboard data...");
    _pg->loadLeaderboards();
    return true;
}

std::optional<std::string> GoogleGamesManager::getPlayerId() {
    if (!guard()) return std::nullopt;
    return _pg->playerId();
}

bool GoogleGamesManager::showAchievements() {
    if (!guard()) return false;
    _pg->showAchievements();
    return true;
}

// The percent argument is a fraction where 1 means complete, unlike the records, whose percent
// runs to 100. At 1 or more the achievement is unlocked directly and no loaded record is needed.
// Below that the record must be in the cache, because its step total turns the fraction into
// steps; without it nothing is sent and the result is false.
bool GoogleGamesManager::reportAchievement(const std::string& achievementId, double percent) {
    // No sign-in guard here, as its callers expect; without the extension there is nobody to ask.
    if (!_pg) return false;
    if (percent >= 1) {
        _pg->unlockAchievement(achievementId);
        return true;
    }
    AchievementData* record = find(achievementId);
    if (!record) return false;
    // The extension takes a step difference, not a position, so the steps already counted are
    // subtracted. With 40 total steps, 10 current steps and percent 0.5 this is roundHalfUp(20) -
    // 10 = 10.
    const int32_t increment = roundHalfUp(percent * record->totalSteps()) - record->currentSteps();
    // Kept aside on the 0 to 100 scale, 50 for a fraction of 0.5, until ACHIEVEMENT_INCREMENTED
    // confirms it. It is set before the request so that even an immediate answer finds it.
    record->setTempPercent(gameservices_ns(), percent * 100);
    _pg->incrementAchievement(achievementId, increment);
    return true;
}

// The steps are an increment, not a new total. No record is consulted, so this works before any
// achievement data has been loaded.
bool GoogleGamesManager::reportAchievementProgress(const std::string& achievementId, int32_t steps) {
    if (!guard()) return false;
    _pg->incrementAchievement(achievementId, steps);
    return true;
}

bool GoogleGamesManager::loadAchievementData() {
    if (!guard()) return false;
    Logger::log("Loading achievement data...");
    _pg->loadAchievements();
    return true;
}

bool GoogleGamesManager::revealAchievement(const std::string& achievementId) {
    if (!guard()) return false;
    _pg->revealAchievement(achievementId);
    return true;
}

// Returns a borrowed pointer into the cache, good only until the next ACHIEVEMENTS_LOADED replaces
// the list. Null means either that nothing has been loaded yet or that the id is unknown.
AchievementData* GoogleGamesManager::find(const std::string& id) {
    if (!_achievements) return nullptr;
    for (const auto& a : *_achievements)
        if (a->achievementId() == id) return a.get();
    return nullptr;
}

// Shares ownership, unlike find(), so a record held by the caller survives a reload. After the
// reload it is no longer the one that onResult() updates.
std::shared_ptr<AchievementData> GoogleGamesManager::getAchievementByID(const std::string& id) {
    if (_achievements)
        for (const auto& a : *_achievements)
            if (a->achievementId() == id) return a;
    return nullptr;
}

// Searches just the latest loaded score list, whatever leaderboard and time span it was requested
// for, since each SCORES_LOADED replaces the one before.
std::shared_ptr<ScoreData> GoogleGamesManager::getScoreByPlayerID(const std::string& id) {
    if (_scores)
        for (const auto& s : *_scores)
            if (s->playerID() == id) return s;
    return nullptr;
}

std::shared_ptr<LeaderboardData> GoogleGamesManager::getLeaderboardByID(const std::string& id) {
    if (_leaderboards)
        for (const auto& l : *_leaderboards)
            if (l->leaderboardID() == id) return l;
    return nullptr;
}

// The event lives in this stack frame, so a listener must not keep a pointer to it after its
// handler returns.
void GoogleGamesManager::raise(std::string_view type, Value data, std::string message) {
    GameServiceEvent e(type, std::move(data), std::move(message));
    dispatchEvent(e);
}

// One handler serves the whole set of result types and picks the branch by event type; a type
// without a branch is dropped silently. Branches that touch the cache do so before raise(), so
// listeners that call the lookups from their handlers see the new state.
void GoogleGamesManager::onResult(platform::events::Event& e) {
    const Value& d = e.data();
    // Not every result carries both fields, so a missing one is read as an empty string and the
    // branches can use them without further checks.
    const std::string reason = d["reason"].asString("");
    const std::string achievementId = d["achievementId"].asString("");
    const std::string_view t = e.type();
    gameservices_ns ns;
    if (t == PlayGames::SIGN_IN_SUCCEEDED) {
        Logger::log("Auth player:" + _pg->playerName() + "=" + _pg->playerId());
        raise(GameServiceEvent::AUTH_SUCCEEDED, Value::map({{"playerID", _pg->playerId()}}), "Auth succeeded!");
    } else if (t == PlayGames::SIGN_IN_FAILED) {
        Logger::log("Auth failed:" + reason);
        raise(GameServiceEvent::AUTH_FAILED, Value(), "Auth failed!" + reason);
    } else if (t == PlayGames::SIGNED_OUT) {
        Logger::log("Sign out");
        raise(GameServiceEvent::AUTH_SIGNED_OUT, Value(), "Signed out");
    } else if (t == PlayGames::SCORE_SUBMITTED) {
        raise(GameServiceEvent::SCORE_REPORT_SUCCEEDED,
              Value::map({{"score", d["score"]}, {"leaderBoardID", d["leaderboardId"]}}));
    } else if (t == PlayGames::SCORE_SUBMIT_FAILED) {
        raise(GameServiceEvent::SCORE_REPORT_FAILED,
              Value::map({{"score", d["score"]}, {"errorID", reason}, {"leaderBoardID", d["leaderboardId"]}}));
    } else if (t == PlayGames::ACHIEVEMENT_UNLOCKED) {
        // Brings the cached record to its finished state; without this the lookups would show the
        // old progress until the next load. The success event is raised even when no record is
        // cached.
        if (AchievementData* a = find(achievementId)) {
            a->setCurrentSteps(ns, a->totalSteps());
            a->setPercent(ns, 100);
            a->setCompleted(ns, true);
            a->setIsHidden(ns, false);
            a->setLastUpdated(ns, double(platform::runtime::wallClock().nowEpochMs()));
        }
        raise(GameServiceEvent::ACHIEVEMENT_REPORT_SUCCEEDED, Value::map({{"achievementID", achievementId}}));
    } else if (t == PlayGames::UNLOCK_FAILED) {
        // Unlike the failed increment further down, this event has no achievementID, so listeners
        // must not count on that key in ACHIEVEMENT_REPORT_FAILED.
        raise(GameServiceEvent::ACHIEVEMENT_REPORT_FAILED, Value::map({{"errorID", reason}}));
    } else if (t == PlayGames::ACHIEVEMENTS_VIEW_DISMISSED) {
        raise(GameServiceEvent::ACHIEVEMENTS_VIEW_CLOSED, Value());
    } else if (t == PlayGames::LEADERBOARD_VIEW_DISMISSED) {
        raise(GameServiceEvent::LEADERBOARD_VIEW_CLOSED, Value());
    } else if (t == PlayGames::ACHIEVEMENT_INCREMENTED) {
        Logger::log("achievement report success:" + achievementId);
        if (AchievementData* a = find(achievementId)) {
            // A confirmation with no pending percent (a plain step report) leaves the progress as it is.
            if (a->tempPercent(ns) != 0) {
                // Copied before it is cleared, and cleared so that a later plain step confirmation
                // does not apply the same percent again.
                a->setPercent(ns, a->tempPercent(ns));
                a->setTempPercent(ns, 0);
                // Recomputed so that the next reportAchievement() subtracts the right base: 50
                // percent of 40 steps gives 20.
                a->setCurrentSteps(ns, roundHalfUp(a->percent() * a->totalSteps() / 100));
            }
        }
        raise(GameServiceEvent::ACHIEVEMENT_REPORT_SUCCEEDED, Value::map({{"achievementID", achievementId}}));
    } else if (t == PlayGames::INCREMENT_FAILED) {
        Logger::log("achievement report failed:msg=" + reason + ",ach=" + achievementId);
        raise(GameServiceEvent::ACHIEVEMENT_REPORT_FAILED, Value::map({{"errorID", reason}, {"achievementID", achievementId}}),
              reason);
    } else if (t == PlayGames::ACHIEVEMENT_REVEALED) {
        Logger::log("achievement reveal success:" + achievementId);
        raise(GameServiceEvent::ACHIEVEMENT_REVEAL_SUCCEEDED, Value::map({{"achievementID", achievementId}}));
    } else if (t == PlayGames::REVEAL_FAILED) {
        raise(GameServiceEvent::ACHIEVEMENT_REVEAL_FAILED, Value::map({{"errorID", reason}}));
    } else if (t == PlayGames::ACHIEVEMENTS_LOADED) {
        Achievements list;
        for (const auto& a : d["achievements"].asList()) {
            auto r = std::make_shared<AchievementData>(a["name"].asString(""), a["achievementId"].asString(""),
                                                       a["description"].asString(""));
            // NaN marks an unknown time, which a zero could not do without looking like a real
            // timestamp.
            r->setLastUpdated(ns, a["lastUpdated"].isNumber() ? a["lastUpdated"].asNumber() : std::nan(""));
            const int64_t state = a["state"].asInt(-1);
            // Any state other than unlocked or hidden leaves both flags false.
            r->setCompleted(ns, state == PlayGames::STATE_UNLOCKED);
            r->setIsHidden(ns, state == PlayGames::STATE_HIDDEN);
            r->setType(ns, int32_t(a["type"].asInt()));
            r->setCurrentSteps(ns, int32_t(a["currentSteps"].asInt()));
            const int32_t total = int32_t(a["totalSteps"].asInt());
            // A zero total is replaced by 100, so that the division below is defined and a
            // fraction still maps to steps: 0.25 becomes 25.
            r->setTotalSteps(ns, total != 0 ? total : 100);
            // Needs both step values set above. For 10 of 40 steps this gives 25; the 100.0 keeps
            // the arithmetic out of integer division.
            r->setPercent(ns, 100.0 * r->currentSteps() / r->totalSteps());
            list.push_back(std::move(r));
        }
        // The list is completed first and then moved in as a whole, so the cache is not seen half
        // filled.
        _achievements = std::move(list);
        platform::data::List refs;
        // The event carries the same record objects as the cache, so a listener that keeps them
        // sees later progress updates.
        for (const auto& r : *_achievements) refs.push_back(Value::shared(r));
        raise(GameServiceEvent::ACHIEVEMENT_DATA_LOADED, Value::map({{"data", Value(std::move(refs))}}));
    } else if (t == PlayGames::ACHIEVEMENTS_LOAD_FAILED) {
        // A failed load leaves the records of an earlier one in place; the same holds for
        // leaderboards and scores.
        raise(GameServiceEvent::ACHIEVEMENT_DATA_FAILED, Value::map({{"errorID", reason}}));
    } else if (t == PlayGames::LEADERBOARDS_LOADED) {
        Leaderboards list;
        for (const auto& l : d["leaderboards"].asList()) {
            auto r = std::make_shared<LeaderboardData>(l["name"].asString(""), l["leaderboardId"].asString(""));
            // A leaderboard that comes without a score order gets 1.
            r->setScoreOrder(ns, int32_t(l["scoreOrder"].asInt(1)));
            list.push_back(std::move(r));
        }
        _leaderboards = std::move(list);
        platform::data::List refs;
        for (const auto& r : *_leaderboards) refs.push_back(Value::shared(r));
        raise(GameServiceEvent::LEADERBOARD_DATA_LOADED, Value::map({{"data", Value(std::move(refs))}}));
    } else if (t == PlayGames::LEADERBOARDS_LOAD_FAILED) {
        raise(GameServiceEvent::LEADERBOARD_DATA_FAILED, Value::map({{"errorID", reason}}));
    } else if (t == PlayGames::SCORES_LOADED) {
        Scores list;
        for (const auto& s : d["scores"].asList()) {
            auto r = std::make_shared<ScoreData>(s["score"].asNumber(), int32_t(s["rank"].asInt()), s["playerId"].asString(""));
            r->setDisplayRank(ns, s["displayRank"].asString(""));
            r->setDisplayScore(ns, s["displayScore"].asString(""));
            r->setPlayerName(ns, s["playerName"].asString(""));
            r->setTimestamp(ns, s["timestamp"].asNumber());
            list.push_back(std::move(r));
        }
        _scores = std::move(list);
        platform::data::List refs;
        for (const auto& r : *_scores) refs.push_back(Value::shared(r));
        raise(GameServiceEvent::SCORES_LOADED, Value::map({{"data", Value(std::move(refs))}}));
    } else if (t == PlayGames::SCORES_LOAD_FAILED) {
        raise(GameServiceEvent::SCORES_FAILED, Value::map({{"errorID", reason}}));
    }
}

}  // namespace core::gameservice
