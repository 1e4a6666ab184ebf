#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"

namespace core::app {
class IApplicationContext;
}
namespace core::assets::textureManager {
class ITextureManager;
}
namespace core::localization {
class ILocalizationManager;
}
namespace platform::events {
class Event;
}
namespace zintaro::gameplay::view::board {
class BoardView;
}

namespace zintaro::gameplay::view::fue {

class FueCalloutArrow;
class FueNarrator;
struct FueInstructionRow;

// The base of every tutorial instruction view: a scrim over the screen (a
// black image, transparent at first), a callout arrow (hidden until placed)
// and the narrator, bottom to top. The overlay initialises it with the board
// view and the context, shows it, and destroys it; the flags say whether the
// next executed move closes it and whether closing it ends the level. With
// tap-to-close on, an ended touch on the view or its narrator raises
// "closeCurrentInstruction" (FueEvent) on the view, once per touch. Lengths
// are texture pixels (mri(v) = v x the texture-set index); the overlay shows
// them at 1 / r.
class FueInstructionBaseView : public platform::scene::Sprite {
public:
    static constexpr const char* SCRIM_REGION = "whiteSquare32";
    static constexpr float SCRIM_ALPHA = 0.6f;
    static constexpr double SCRIM_FADE_TIME = 0.4;

    FueInstructionBaseView();
    ~FueInstructionBaseView() override;

    virtual void initialize(board::BoardView* boardView, ::core::app::IApplicationContext* context);
    // Places the view's content; each instruction view says what it shows.
    virtual void show() {}
    // Takes the view apart: the arrow and the scrim go at once, the narrator
    // after its closing animation. The view's own container is left to the overlay.
    virtual void destroy();

    bool isNeedCloseOnMove() const { return _isNeedCloseOnMove; }
    bool goNextLevelOnClose() const { return _goNextLevelOnClose; }
    bool tapToClose() const { return _tapToClose; }
    // The view's class name once shown ("" before).
    std::string_view viewName() const;
    // The text handed to the bubble.
    const std::string& text() const;

    // Sizes the scrim to cover the screen and centres it on the canvas again (on a stage resize).
    void resizeScrim();

    FueNarrator* narrator() const { return _narrator.get(); }
    FueCalloutArrow* calloutArrow() const { return _calloutArrow.get(); }
    platform::scene::Sprite* scrim() const { return _scrim.get(); }
    // The arrow of index i (the second only where the view has one), or null.
    virtual FueCalloutArrow* arrowAt(size_t index) const;

protected:
    // Shows the text in the bubble at (x, y) after `delay` seconds and sets
    // how the instruction blocks the board and closes: with `scrim` the scrim
    // fades in to 0.6; without it the scrim is hidden, unless `tapToClose`
    // is set, when it stays at alpha 0 and takes every touch that misses the
    // lifted elements.
    void setNarratorSpeechText(float x, float y, const std::string& text, double delay, bool scrim, bool tapToClose);
    // The current locale's text of the id as plain text, each backslash-n a
    // line break; a missing text gives "" and one log line naming the id.
    std::string getMessage(std::string_view id);
    float mri(double v) const;
    // Runs an instruction's row: arrows, text, board steps, flags.
    void showRow(const FueInstructionRow& row);

    board::BoardView* _boardView = nullptr;
    ::core::app::IApplicationContext* _context = nullptr;
    ::core::assets::textureManager::ITextureManager* _tm = nullptr;
    ::core::localization::ILocalizationManager* _localizationManager = nullptr;
    std::shared_ptr<FueNarrator> _narrator;
    std::shared_ptr<FueCalloutArrow> _calloutArrow;
    std::shared_ptr<platform::scene::Sprite> _scrim;
    std::shared_ptr<platform::scene::Image> _scrimImage;
    bool _isNeedCloseOnMove = false;
    bool _goNextLevelOnClose = false;
    bool _tapToClose = false;

private:
    void onViewTouch(platform::events::Event& event);
    void onNarratorTouch(platform::events::Event& event);
    void onTouch(platform::events::Event& event, const platform::scene::DisplayObject* on);
    // Lifts, returns and pictures of the row, in order; the number of tiles lifted that a tap can play.
    int runSteps(const FueInstructionRow& row);
    void placeArrows(const FueInstructionRow& row);

    const FueInstructionRow* _row = nullptr;
    bool _listeningToView = false;
    bool _destroyed = false;
};

}  // namespace zintaro::gameplay::view::fue
