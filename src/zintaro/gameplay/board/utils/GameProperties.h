#pragma once
#include <array>
#include <string>
#include <string_view>

namespace zintaro::gameplay::board::utils {

// A pair of reals: a size or a position in screen or design pixels.
struct Dimensions {
    double x = 0;
    double y = 0;
    bool operator==(const Dimensions&) const = default;
};

// Game-wide tuning values, the design canvas and the layout factors derived
// from the stage size. Times in milliseconds, money in whole coins.
class GameProperties {
public:
    GameProperties() = delete;

    static constexpr int MIN_GROUP_SIZE = 2;
    static constexpr int NUM_COLORS_TO_USE = 5;
    static constexpr int NUM_POWERUP_TYPES = 8;
    static constexpr int NUM_POWERUP_COMBOS = 1 << NUM_POWERUP_TYPES;
    static constexpr bool FORCE_HOST_COOKIES = true;
    static constexpr std::array<int, 2> LEVELS_TO_SHOW_RATE_GAME_POPUP{18, 37};
    static constexpr int NUM_CONSECUTIVE_EXTRA_MOVE_DECLINES_TO_SHOW_MESSAGE = 5;
    static constexpr int MAX_LIVES = 5;
    static constexpr int TIME_BETWEEN_REGAIN_LIVES = 1200000;
    static constexpr int LAST_LEVEL_WITH_UNLIMITED_LIVES = 10;
    static constexpr double AD_INTERVAL_OPT_IN = 14400000;
    static constexpr double AD_INTERVAL_INTERSTITIAL = 600000;
    static constexpr double AD_INTERVAL_INTERSTITIAL_AFTER_COIN_PURCHASE = 14400000;
    static constexpr int EXTRA_MOVES_EARN_FOR_HARD_CURRENCY = 5;
    static constexpr int HARD_CURRENCY_STARTING_VALUE = 190;
    static constexpr int HARD_CURRENCY_EARN_FOR_OPT_IN_AD = 20;
    static constexpr int HARD_CURRENCY_COST_FOR_EXTRA_MOVES = 99;
    static constexpr int HARD_CURRENCY_COST_FOR_REFILL_LIVES = 99;
    static constexpr std::array<int, 4> HARD_CURRENCY_PURCHASE_VALUES{100, 600, 2500, 12500};
    static constexpr std::array<double, 4> HARD_CURRENCY_PURCHASE_PRICES{0.99, 4.99, 19.99, 99.99};
    static constexpr std::array<int, 4> LEVEL_ZONES{10, 37, 77, 121};
    static constexpr std::string_view GAME_NAME = "zintaro";
    static constexpr Dimensions ORIGINAL_PORTRAIT_DIMENSIONS{480, 740};
    static constexpr const Dimensions& ORIGINAL_DIMENSIONS = ORIGINAL_PORTRAIT_DIMENSIONS;

    static inline bool AllowHighlightOnHover = true;
    static inline double AssetScaleFactor = 0.5;
    static inline bool ShowHighQualityEffects = true;

    // Layout variables; StageDimensions is written by the application view.
    static inline Dimensions StageDimensions{0, 0};
    static inline bool IsPortraitMode = false;
    static inline double ContentScaleFactor = 1;
    static inline Dimensions ContentDimensions{};
    static inline Dimensions ContentPositionOffset{};
    static inline double BackgroundScaleFactor = 1;
    static inline Dimensions BackgroundDimensions{};
    static inline Dimensions BackgroundPositionOffset{};
    static inline Dimensions ScrimDimensions{};

    // The window's top-left corner in the content layer's design pixels (left
    // of and above the canvas where the window shows more than it).
    static Dimensions contentOrigin() {
        const double s = ContentScaleFactor > 0 ? ContentScaleFactor : 1;
        return {-ContentPositionOffset.x / s, -ContentPositionOffset.y / s};
    }

    // Recomputes the layout variables from StageDimensions and the texture set.
    static void updateScaleFactors();
    // The level-select zone ("0" .. "4") of a level index.
    static std::string levelZone(int levelIndex);
};

}  // namespace zintaro::gameplay::board::utils
