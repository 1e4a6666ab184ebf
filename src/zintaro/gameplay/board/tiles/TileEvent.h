/*
 * Names the tile events in one place, so dispatching code and listeners share one string per
 * event. The payload is not part of the type: some events go out with a map, some with none, so a
 * listener has to know which keys to expect.
 */
#pragma once
#include <string_view>

namespace zintaro::gameplay::board::tiles {

// Types of the scene events a tile dispatches on itself (never bubbling).
class TileEvent {
public:
    TileEvent() = delete;
    // Carries tile, delay, myExtraDelay (the same number as delay) and params.
    static constexpr std::string_view DELAYED_DIRECT_DAMAGE_VISUAL_EFFECTS = "delayedDirectDamageVisualEffects";
    static constexpr std::string_view ANIMATE_TO_SMALL_TO_ACTIVATE = "animateAsTileInGroupTooSmallToActivate";
    static constexpr std::string_view BEGIN_MOVE_HORIZONTALLY = "beginMovingHorizontallyToNewLocation";
    // Tile sends it with its tile map, GlassSpace with no payload, so a shared listener cannot
    // count on the key.
    static constexpr std::string_view UPDATE_BODY = "updateTileBody";
    static constexpr std::string_view HIGHLIGHT = "HIGHLIGHT";
    static constexpr std::string_view RESHUFFLED = "RESHUFFLED";
    static constexpr std::string_view UPDATE_POSITION = "updatePosition";
    static constexpr std::string_view ANIMATED_HIGHLIGHT = "animatedHighlight";
    static constexpr std::string_view DISPOSED = "disposed";
    static constexpr std::string_view ACTIVATE_POWERUP = "activatePowerup";
    // Tile::delayedDirectDamage sends it before the limits are checked, so it also goes out for a
    // hit that is then dropped.
    static constexpr std::string_view HIDE_POWERUP_ICON = "hidePowerupIcon";
    static constexpr std::string_view POWERUP_BIT_CHANGED = "powerupBitChanged";
    static constexpr std::string_view ACTIVATE_SELF = "activateSelf";
    static constexpr std::string_view FINISH_TILE_ROTATION = "FINISH_TILE_ROTATION";
    // Sent at most once per vertical start, at the first bounce or when motion ends.
    static constexpr std::string_view FINISH_ANIMATING = "finishAnimating";
    static constexpr std::string_view ON_DELAYED_DAMAGE_EFFECTS = "onDelayedDamageEffects";
    static constexpr std::string_view ON_PLANNED_DELAYED_DAMAGE_ON_SPACE = "onPlannedDelayedDamageOnSpace";
    // Sent once the hit is settled and the queue cleared.
    static constexpr std::string_view TAKE_DIRECT_DAMAGE = "takeDirectDamage";
    static constexpr std::string_view UNCAGED = "uncaged";
    static constexpr std::string_view CAGED = "caged";
    static constexpr std::string_view UNICED = "uniced";
    static constexpr std::string_view ICED = "iced";
    static constexpr std::string_view VERTICAL_BOUNCE = "verticalBounce";
    static constexpr std::string_view TILE_REQUEST_POST_MOVE_ACTION = "TILE_REQUEST_POST_MOVE_ACTION";
    static constexpr std::string_view TILE_STOLEN = "TILE_STOLEN";
    static constexpr std::string_view HIDE_BLACK_HOLE = "HIDE_BLACK_HOLE";
    static constexpr std::string_view SHOW_BLACK_HOLE = "SHOW_BLACK_HOLE";
    static constexpr std::string_view BLACK_HOLE_CHANGED_STATE = "BLACK_HOLE_CHANGED_STATE";
    static constexpr std::string_view TRIGGER_EFFECT_STATE_CHANGED = "TRIGGER_EFFECT_STATE_CHANGED";
};

}  // namespace zintaro::gameplay::board::tiles
