#pragma once
// The level-select screen: the paged level grid under "Choose Level", idle
// particles, the coins and lives displays in the screen's corners (lives only
// once they count) and the Play Games achievements button
// ("achievementsButton") while signed in. It restarts the music, answers Back
// (a coins popup, else a lives popup, else the title), plays the coins and
// hearts effects of purchases, ad rewards and refills, and, asked by the
// level-select state, shows "Loading..." and then asks for the game state.
// Every touch on it goes to the grid's swipe handling.
#include <memory>
#include <string>

#include "platform/scene/Button.h"
#include "platform/scene/Image.h"
#include "zintaro/game/panels/BaseZintaroPanel.h"

namespace core::assets::textureManager {
class ITextureManager;
}
namespace core::social {
class GameServiceManager;
}
namespace core::ui::components::textfield {
class QovTextField;
}
namespace zintaro::game::panels::levels {
class LevelsBox;
}
namespace zintaro::gameplay::view::effects::particles {
class ParticleEffectsContainer;
}
namespace zintaro::ui::shop {
class CoinsDisplay;
class LivesDisplay;
}  // namespace zintaro::ui::shop

namespace zintaro::game::panels {

class LevelsPanel : public BaseZintaroPanel {
public:
    static constexpr double SHOW_SECONDS = 1;
    static constexpr double LOADING_FADE_SECONDS = 0.1;
    static constexpr float LOADING_ALPHA = 0.8f;
    static constexpr const char* LOADING_TEXT = "Loading...";
    // The header's top below the window's top, design units (texture set 1, set 2).
    static constexpr double HEADER_TOP = 45, HEADER_TOP_2X = 50;

    explicit LevelsPanel(core::app::IApplicationContext& context);
    ~LevelsPanel() override;

    void positionCoinsDisplay();
    void positionLivesDisplay();
    // Places and sizes the header from the window's top (again on every stage resize).
    void positionHeader();

    levels::LevelsBox* levelsBox() const { return _levelsBox.get(); }
    ui::shop::CoinsDisplay* coinsDisplay() const { return _coinsDisplay.get(); }
    ui::shop::LivesDisplay* livesDisplay() const { return _livesDisplay.get(); }
    platform::scene::Button* achievementsButton() const { return _achievementsButton.get(); }
    core::ui::components::textfield::QovTextField* header() const { return _header.get(); }
    core::ui::components::textfield::QovTextField* loadingText() const { return _loadingText.get(); }
    bool isLoading() const { return _loading; }

    void dispose() override;

protected:
    void onResized(platform::events::Event* event = nullptr) override;
    std::shared_ptr<core::panels::transition::IPanelTransition> createShowTransition() override;

private:
    void handleBackButtonPressed(platform::events::Event& event);
    void onShowLoadingAndCloseLevelSelect(platform::events::Event& event);
    void onCoinsBought(platform::events::Event& event);
    void onOptInAdReward(platform::events::Event& event);
    void onLivesRefilled(platform::events::Event& event);
    void onCloseGetCoinsPopup(platform::events::Event& event);
    void onLoggedIn(platform::events::Event& event);
    void onLoggedOut(platform::events::Event& event);
    void onTouch(platform::events::Event& event);
    void playCoinsEffect(int rewardIndex);
    void subscribe(bool on);

    core::assets::textureManager::ITextureManager* _tm = nullptr;
    core::eventbus::IQovEventBus* _bus = nullptr;
    core::social::GameServiceManager* _gsManager = nullptr;
    std::shared_ptr<levels::LevelsBox> _levelsBox;
    std::shared_ptr<gameplay::view::effects::particles::ParticleEffectsContainer> _particles;
    std::shared_ptr<platform::scene::Image> _background;
    std::shared_ptr<core::ui::components::textfield::QovTextField> _header;
    std::shared_ptr<ui::shop::CoinsDisplay> _coinsDisplay;
    std::shared_ptr<ui::shop::LivesDisplay> _livesDisplay;
    std::shared_ptr<platform::scene::Button> _achievementsButton;
    std::shared_ptr<platform::scene::Sprite> _loadingLayer;
    std::shared_ptr<core::ui::components::textfield::QovTextField> _loadingText;
    bool _loading = false;
};

}  // namespace zintaro::game::panels
