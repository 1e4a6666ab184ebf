#pragma once
// The paged level grid of the level-select screen, in design units at the
// origin of the screen's content layer: 24 tiles a page (4 x 6), the page
// arrows ("arrowLeft", "arrowRight") and the row of page dots. Pages turn by
// the arrows (also while a page slides), by the dots and by swipes anywhere on
// the screen (its touches come through onTouch, x in stage pixels). A tap on
// an unlocked tile raises "LEVEL_SELECTED" {level} on the bus unless a drag is
// running. Building it records the highest unlocked level in the player data.
#include <memory>
#include <vector>

#include "platform/scene/Sprite.h"
#include "zintaro/game/panels/levels/LevelSelectButton.h"
#include "zintaro/game/panels/levels/PageIndicator.h"

namespace core::app {
class IApplicationContext;
}
namespace core::eventbus {
class IQovEventBus;
}
namespace core::ui::guiSystem {
class UIButton;
}
namespace platform::scene {
class DisplayObject;
}
namespace platform::tween {
class DelayedCall;
class Tween;
}  // namespace platform::tween

namespace zintaro::game::panels::levels {

class LevelsBox : public platform::scene::Sprite {
public:
    static constexpr int BUTTONS_PER_ROW = 4;
    static constexpr int BUTTONS_PER_PAGE = 24;
    static constexpr float GAP_TOP = 122;
    static constexpr float GAP_SIDES = 80;
    static constexpr float BUTTON_GAP_X = 7;
    static constexpr float BUTTON_GAP_Y = 7;
    static constexpr float PAGE_WIDTH = 480;
    static constexpr float PAGE_HEIGHT = 740;
    static constexpr double TURN_SECONDS = 0.4;
    // A move must pass this many stage pixels to start a drag.
    static constexpr float DRAG_START = 6;
    // A release turns the page after this drag, or this flick of the last samples.
    static constexpr float TURN_DISTANCE = 200;
    static constexpr float TURN_FLICK = 12;
    // Dragging past the first or the last page moves the pages by this part of the finger's travel.
    static constexpr float EDGE_DAMPING = 0.4f;

    // (480 - 2 x 80) / 4 - 7 + 2 = 75: square tiles, 82 apart both ways.
    static constexpr float tileSide() { return (480 - 2 * GAP_SIDES) / BUTTONS_PER_ROW - BUTTON_GAP_X + 2; }
    // The centre of tile i of a page (i from 0).
    static float tileCentreX(int i);
    static float tileCentreY(int i);

    explicit LevelsBox(core::app::IApplicationContext& context);
    ~LevelsBox() override;

    void initialize();
    // The screen hands over every touch event that reaches it, itself as the target.
    void onTouch(platform::events::Event& touchEvent, platform::scene::DisplayObject* target);
    void setCurrentPage(int page, bool animate = true, bool force = false);

    int currentPage() const { return _currentPage; }
    int pagesCount() const { return int(_pages.size()); }
    bool isDragging() const { return _isDragging; }
    bool isTurning() const { return _isTurning; }
    PageIndicator* pageIndicator() const { return _pageIndicator.get(); }
    const std::vector<std::shared_ptr<platform::scene::Sprite>>& pages() const { return _pages; }
    const std::vector<std::shared_ptr<LevelSelectButton>>& tiles() const { return _tiles; }
    core::ui::guiSystem::UIButton* arrowLeft() const { return _arrowLeft.get(); }
    core::ui::guiSystem::UIButton* arrowRight() const { return _arrowRight.get(); }

    void dispose() override;

private:
    void onLevelButtonClicked(platform::events::Event& event);
    void onArrowLeft(platform::events::Event& event);
    void onArrowRight(platform::events::Event& event);
    void onDotActivate(platform::events::Event& event);
    void endTurn();
    void placePages(float offset);
    void stopPageTweens();
    std::shared_ptr<core::ui::guiSystem::UIButton> makeArrow(const char* name, const char* up, const char* hover, float x,
                                                            float y);

    core::app::IApplicationContext& _context;
    core::eventbus::IQovEventBus* _eventBus = nullptr;
    std::vector<std::shared_ptr<platform::scene::Sprite>> _pages;
    std::vector<std::shared_ptr<LevelSelectButton>> _tiles;
    std::shared_ptr<core::ui::guiSystem::UIButton> _arrowLeft, _arrowRight;
    std::shared_ptr<PageIndicator> _pageIndicator;
    int _currentPage = 0;
    float _touchDownX = 0, _previousX = 0, _secondPreviousX = 0;
    bool _isDragging = false;
    bool _isTurning = false;
    std::shared_ptr<platform::tween::DelayedCall> _turnEnd;
};

}  // namespace zintaro::game::panels::levels
