#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/guiSystem/IGuiBuilder.h"
#include "platform/events/Event.h"
#include "platform/scene/Button.h"
#include "platform/scene/Image.h"
#include "platform/scene/Sprite.h"

namespace core::app {
class IApplicationContext;
}
namespace core::eventbus {
class IQovEventBus;
}
namespace core::sounds {
class ISoundManager;
}
namespace core::ui::components::textfield {
class QovTextField;
}
namespace zintaro::gameplay::board::goals {
class Goal;
}
namespace zintaro::gameplay::view {
class SubGoaFailedView;
}

namespace zintaro::game::panels {

class BuyMovesButton;

// The box of the end-of-level panel after a level ended without its goal. Why
// it ended ("Out of Moves!" or "No Possible Moves!"), what is left of the
// goal (one row per unmet subgoal, in the goal's order), the offer of five
// moves for 99 coins ("buyMovesButton") and the way to give up ("I'm done.",
// "doneButton"), with the gift icon on it when a rewarded ad could pay for
// the moves; after giving up, "Lost a life!" (while lives count) and Menu and
// Replay. A level that ended with no possible moves shows that last layout at
// once and offers nothing. Menu and Replay leave it as display events on
// itself ("GAMEEND_MENU_CLICKED", "GAMEEND_REPLAY_CLICKED"), each after a
// "ButtonClick"; giving up sends "declineExtraMoves" on the bus, unless the
// player data asks for the gift icon to be explained first
// ("ExplainGiftIconPopup" opens and the offer stays).
// Built in texture pixels and scaled by 1 / r.
class LevelFailedContent : public platform::scene::Sprite {
public:
    static constexpr const char* LAYOUT = "level_failed.xml";
    static constexpr const char* FONT = "berlin-sans-demi-white";
    static constexpr const char* OUT_OF_MOVES = "Out of Moves!";
    static constexpr const char* NO_POSSIBLE_MOVES = "No Possible Moves!";
    static constexpr const char* LOST_A_LIFE = "Lost a life!";
    static constexpr const char* DONE_LABEL = "I'm done.";
    static constexpr const char* CLICK_SOUND = "ButtonClick";

    LevelFailedContent(::core::app::IApplicationContext& context, ::zintaro::gameplay::board::goals::Goal* goal,
                       std::optional<std::string> reason);
    ~LevelFailedContent() override;

    // The panel heard the decline: while lives count, "Lost a life!" replaces the header.
    void onExtraMovesDecline();

    bool offersMoves() const { return _offer; }
    bool declined() const { return _declined; }
    ::core::ui::components::textfield::QovTextField* headerText() const { return _header.get(); }
    ::core::ui::components::textfield::QovTextField* lostLifeText() const { return _lostLife.get(); }
    ::core::ui::guiSystem::Control* menuButton() const { return control("menuBtn"); }
    ::core::ui::guiSystem::Control* replayButton() const { return control("replayBtn"); }
    // The label laid on "menuBtn" or "replayBtn", or null.
    ::core::ui::components::textfield::QovTextField* label(std::string_view button) const;
    platform::scene::Sprite* subgoalStrip() const { return _strip.get(); }
    const std::vector<std::shared_ptr<::zintaro::gameplay::view::SubGoaFailedView>>& rows() const { return _rows; }
    BuyMovesButton* buyMovesButton() const { return _buyMovesButton.get(); }
    platform::scene::Button* doneButton() const { return _doneButton.get(); }
    platform::scene::Image* giftIcon() const { return _giftIcon.get(); }

    void dispose() override;

private:
    ::core::ui::guiSystem::Control* control(std::string_view name) const;
    void addLabel(std::string_view button, const char* stringId);
    void buildStrip(::zintaro::gameplay::board::goals::Goal* goal);
    void buildOffer();
    void showDeclined();
    void listen(bool on);
    void onMenu(platform::events::Event& e);
    void onReplay(platform::events::Event& e);
    void onDone(platform::events::Event& e);
    void onBuyAttempt(platform::events::Event& e);
    void tapped(std::string_view type);

    ::core::app::IApplicationContext& _context;
    ::core::eventbus::IQovEventBus* _eventBus = nullptr;
    ::core::sounds::ISoundManager* _soundManager = nullptr;
    bool _offer;
    bool _declined = false;
    bool _listening = false;
    float _plateWidth = 0;
    std::shared_ptr<platform::scene::Sprite> _layout;
    ::core::ui::guiSystem::ControlDictionary _controls;
    std::vector<std::shared_ptr<::core::ui::components::textfield::QovTextField>> _labels;
    std::shared_ptr<::core::ui::components::textfield::QovTextField> _header, _lostLife, _doneLabel;
    std::shared_ptr<platform::scene::Sprite> _strip;
    std::vector<std::shared_ptr<::zintaro::gameplay::view::SubGoaFailedView>> _rows;
    std::shared_ptr<BuyMovesButton> _buyMovesButton;
    std::shared_ptr<platform::scene::Button> _doneButton;
    std::shared_ptr<platform::scene::Image> _giftIcon;
};

}  // namespace zintaro::game::panels
