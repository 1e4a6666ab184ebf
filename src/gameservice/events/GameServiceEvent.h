/*
 * Carries a provider's later answers to its listeners: the type says what happened, the base event
 * holds the payload and this class adds the message. Most requests have one type for success and
 * another for failure, so a listener that must always finish needs both.
 */
#pragma once
#include <string>
#include <string_view>

#include "platform/events/Event.h"

namespace gameservice::events {

// A provider's result: a payload whose keys each event names (or null) and a message.
class GameServiceEvent : public platform::events::Event {
public:
    // The constants view string literals, which last for the whole run, so keeping a view of one
    // is fine.
    static constexpr std::string_view AUTH_SUCCEEDED = "auth_succeeded";
    static constexpr std::string_view AUTH_FAILED = "auth_failed";
    static constexpr std::string_view AUTH_SIGNED_OUT = "auth_signed_out";
    // Reports and resets have separate outcomes, and the two successes are listed before the two
    // failures.
    static constexpr std::string_view ACHIEVEMENT_REPORT_SUCCEEDED = "achievement_report_succeeded";
    static constexpr std::string_view ACHIEVEMENT_RESET_SUCCEEDED = "achievement_reset_succeeded";
    static constexpr std::string_view ACHIEVEMENT_REPORT_FAILED = "achievement_report_failed";
    static constexpr std::string_view ACHIEVEMENT_RESET_FAILED = "achievement_reset_failed";
    // Data and progress are separate loads with their own pairs of types; a listener for one is
    // not told about the other.
    static constexpr std::string_view ACHIEVEMENT_DATA_LOADED = "achievement_data_loaded";
    static constexpr std::string_view ACHIEVEMENT_PROGRESS_LOADED = "achievement_progress_loaded";
    static constexpr std::string_view ACHIEVEMENT_DATA_FAILED = "achievement_data_failed";
    static constexpr std::string_view ACHIEVEMENT_PROGRESS_FAILED = "achievement_progress_failed";
    static constexpr std::string_view ACHIEVEMENT_REVEAL_SUCCEEDED = "achievement_reveal_succeeded";
    static constexpr std::string_view ACHIEVEMENT_REVEAL_FAILED = "achievement_reveal_failed";
    // The view events come as opened and closed, with no failure type among them, so a refused
    // request shows only in the provider's returned flag.
    static constexpr std::string_view ACHIEVEMENTS_VIEW_OPENED = "achievements_view_opened";
    static constexpr std::string_view ACHIEVEMENTS_VIEW_CLOSED = "achievements_view_closed";
    static constexpr std::string_view SCORE_REPORT_SUCCEEDED = "score_report_succeeded";
    static constexpr std::string_view SCORE_REPORT_FAILED = "score_report_failed";
    // Differs from SCORE_REPORT_FAILED by more than a plural: this pair answers loading scores,
    // the pair above answers submitting one.
    static constexpr std::string_view SCORES_FAILED = "scores_failed";
    static constexpr std::string_view SCORES_LOADED = "scores_loaded";
    static constexpr std::string_view FRIEND_REQUEST_VIEW_OPENED = "friend_request_view_opened";
    static constexpr std::string_view FRIEND_REQUEST_VIEW_CLOSED = "friend_request_view_closed";
    static constexpr std::string_view FRIENDS_LOADED = "friends_loaded";
    static constexpr std::string_view FRIENDS_FAILED = "friends_failed";
    static constexpr std::string_view CHALLENGE_VIEW_OPENED = "challenge_view_opened";
    static constexpr std::string_view CHALLENGE_VIEW_CLOSED = "challenge_view_closed";
    static constexpr std::string_view CHALLENGE_RECEIVED = "challenge_received";
    static constexpr std::string_view CHALLENGE_SELECTED = "challenge_selected";
    static constexpr std::string_view LOCAL_CHALLENGE_COMPLETED = "local_challenge_completed";
    static constexpr std::string_view REMOTE_CHALLENGE_COMPLETED = "remote_challenge_completed";
    static constexpr std::string_view LEADERBOARD_DATA_LOADED = "leaderboard_data_loaded";
    static constexpr std::string_view LEADERBOARD_DATA_FAILED = "leaderboard_data_failed";
    static constexpr std::string_view LEADERBOARD_VIEW_OPENED = "leaderboard_view_opened";
    static constexpr std::string_view LEADERBOARD_VIEW_CLOSED = "leaderboard_view_closed";
    static constexpr std::string_view PLAYER_DATA_LOADED = "player_data_loaded";
    static constexpr std::string_view PLAYER_DATA_FAILED = "player_data_failed";
    // Has no failed counterpart here, so code waiting for a photo cannot count on an event to end
    // the wait.
    static constexpr std::string_view PLAYER_PHOTO_LOADED = "player_photo_loaded";

    // Bubbles comes last here but second in the base class, so the initializer reorders the
    // arguments. Data and message can be left out, which gives an empty message.
    explicit GameServiceEvent(std::string_view type, platform::data::Value data = {}, std::string message = {},
                              bool bubbles = false)
        : Event(type, bubbles, std::move(data)), _message(std::move(message)) {}

    // The reference lives only as long as the event; copy the text to keep it after the handler
    // returns.
    const std::string& message() const { return _message; }

private:
    std::string _message;
};

}  // namespace gameservice::events
