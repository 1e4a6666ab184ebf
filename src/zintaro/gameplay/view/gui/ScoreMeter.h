#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/events/Event.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"

namespace core::assets::textureManager {
class ITextureManager;
}
namespace zintaro::gameplay::board::score {
class ScoreAggregator;
}

namespace zintaro::gameplay::view::gui {

// The score bar under the board, in design pixels: a fill that follows the
// score up to the third star threshold and three star marks at the level's
// thresholds that pop, each with a burst, when the score reaches them. A level
// with fewer than three thresholds, or a third that is not positive, has no
// meter: it stays hidden and ignores the score.
class ScoreMeter : public platform::scene::Sprite {
public:
    static constexpr double BAR_WIDTH_FULL = 428;
    static constexpr double BAR_HEIGHT = 12;
    static constexpr double FILL_TIME = 0.1;
    static constexpr double STAR_POP_TIME = 1;

    explicit ScoreMeter(::core::assets::textureManager::ITextureManager* textures);
    ~ScoreMeter() override;

    // Builds the bar and the stars, follows the score, and starts the level.
    void initialize();
    // Stops its tweens and calls, stops listening, releases its parts, leaves its parent and disposes itself.
    void destroy();
    void dispose() override;

    bool active() const { return _active; }
    // The fill's width in design pixels (0 to BAR_WIDTH_FULL).
    double fillWidth() const { return _fillWidth; }
    platform::scene::Sprite* bar() const { return _bar.get(); }
    platform::scene::Image* emptyStar(int i) const { return _emptyStars[size_t(i)].get(); }
    platform::scene::Image* filledStar(int i) const { return _filledStars[size_t(i)].get(); }
    bool reached(int i) const { return _reached[size_t(i)]; }
    // Where star i's burst starts, in the effects layer's coordinates.
    platform::scene::Point burstPoint(int i) const;

private:
    void levelStart();
    void setFillWidth(double w);
    void onScoreChanged(platform::events::Event& e);
    void popStar(int i);
    void stopListening();

    ::core::assets::textureManager::ITextureManager* _tm;
    ::zintaro::gameplay::board::score::ScoreAggregator* _scoreAggregator = nullptr;
    std::shared_ptr<platform::scene::Sprite> _bar, _fill;
    std::shared_ptr<platform::scene::Image> _back, _fillImage;
    std::array<std::shared_ptr<platform::scene::Image>, 3> _emptyStars, _filledStars;
    std::array<bool, 3> _reached{};
    std::vector<int32_t> _thresholds;
    bool _active = false;
    double _fillWidth = 0;
    float _starScale = 1;
};

}  // namespace zintaro::gameplay::view::gui
