/*
 * Builds the title screen in its constructor and then only reacts to events. Each picture comes
 * from an atlas region, and a missing region is logged and leaves its piece null, so the later
 * steps test a piece before using it. Taps leave as scene events on the bus; login results come
 * back the same way and swap the two games buttons, which share one spot. The bus and the main
 * juggler both live outside the panel, so dispose() has to undo the listeners and the tween made
 * here.
 */
#include "zintaro/game/panels/IntroPanel.h"

#include <numbers>

#include "core/app/Application.h"
#include "core/app/IApplicationContext.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/localization/ILocalizationManager.h"
#include "core/social/GameServiceManager.h"
#include "core/sounds/ISoundManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "platform/log/Log.h"
#include "platform/tween/Juggler.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/game/settings/EventBusConstants.h"
#include "zintaro/game/settings/MusicNames.h"
#include "zintaro/gameplay/core/GuiEvent.h"
#include "zintaro/gameplay/view/effects/particles/ParticleEffectsContainer.h"
#include "zintaro/utils/LocalizationUtils.h"

namespace zintaro::game::panels {

namespace {
constexpr const char* LOG = "panels";
using core::ui::components::textfield::QovTextField;
using platform::events::Event;
using platform::tween::Juggler;
using settings::AssetsList;
using settings::EventBusConstants;
// The layer coordinates the positions below are worked out in. Texture sizes are in pixels of the
// loaded texture set, so they are divided by resolutionIndex before they are mixed with these.
constexpr float DESIGN_WIDTH = 480, DESIGN_HEIGHT = 740;
// Design units between the Play button's lower edge and the Games button.
constexpr float GAMES_BUTTON_GAP = 7;
}  // namespace

IntroPanel::IntroPanel(core::app::IApplicationContext& context) : BaseZintaroPanel(context) {
    _tm = context.getRealization<core::assets::textureManager::ITextureManager>();
    _gsManager = context.getRealization<core::social::GameServiceManager>();
    _bus = context.getRealization<core::eventbus::IQovEventBus>();
    if (_bus) {
        _bus->addSceneEventListener(EventBusConstants::GAME_SERVICES_LOGGED_IN, this, &IntroPanel::onLoggedIn,
                                         EventBusConstants::TOPIC_GAME_SERVICES);
        _bus->addSceneEventListener(EventBusConstants::GAME_SERVICES_LOGGED_OUT, this, &IntroPanel::onLoggedOut,
                                         EventBusConstants::TOPIC_GAME_SERVICES);
    }
    // The music starts over as on the level-select screen, so coming back to
    // the title never stacks a second music channel.
    if (auto* sounds = context.getRealization<core::sounds::ISoundManager>()) {
        sounds->stopSound(std::string(settings::MusicNames::BACKGROUND));
        sounds->playSound(settings::MusicNames::BACKGROUND);
    }
    // Logs a missing region and hands back null, so one absent picture costs only its own piece
    // and the rest of the title is still built.
    const auto region = [this](const char* name) {
        auto texture = _tm ? _tm->getTextureInAtlas(name) : nullptr;
        if (!texture) platform::log::error(LOG, std::string("the title's region \"") + name + "\" is in no loaded atlas");
        return texture;
    };

    if (auto background = region("background")) {
        auto image = std::make_shared<platform::scene::Image>(background);
        image->setWidth(DESIGN_WIDTH);
        image->setHeight(DESIGN_HEIGHT);
        _backgroundLayer->addChild(image);
    }
    if (auto logo = region("gameLogo")) {
        _logo = std::make_shared<platform::scene::Image>(logo);
        // The shift shrinks as the texture set grows: -20 at index 1, -10 at index 2.
        _logo->setX(-20.0f / float(AssetsList::resolutionIndex));
        _contentLayer->addChildWithReverseScale(_logo);
    }
    if (auto up = region("play_button_up")) {
        _playButton = std::make_shared<platform::scene::Button>(up, "", region("play_button_over"));
        _playButton->setName("playButton");
        // With the pivot in the middle, x and y name the button's centre: 480 * 0.5 = 240 and 740
        // * 0.7 = 518. placeGamesButtons() relies on this when it adds half the height to find the
        // lower edge.
        _playButton->setPivotX(up->frameWidth() / 2);
        _playButton->setPivotY(up->frameHeight() / 2);
        _playButton->setX(DESIGN_WIDTH * 0.5f);
        _playButton->setY(DESIGN_HEIGHT * 0.7f);
        _playButton->addEventListener(Event::TRIGGERED, this, &IntroPanel::onPlay);
        _contentLayer->addChildWithReverseScale(_playButton);
    }
    if (auto wheel = region("pin_wheel")) {
        _pinWheel = std::make_shared<platform::scene::Image>(wheel);
        _pinWheel->setPivotX(wheel->frameWidth() / 2);
        _pinWheel->setPivotY(wheel->frameHeight() / 2);
        if (_playButton) {
            // The bounds are asked for in the content layer's coordinates, so the button must
            // already be a child of that layer. The wheel's centre lands on the button's lower
            // right corner.
            const auto b = _playButton->getBounds(_contentLayer.get());
            _pinWheel->setX(b.x + b.width);
            _pinWheel->setY(b.y + b.height);
        }
        _pinWheel->setVisible(false);
        _contentLayer->addChildWithReverseScale(_pinWheel);
        // The tween turns the wheel by a quarter turn at even speed. It belongs to the main
        // juggler and not to this panel, which is why dispose() kills it by its target.
        auto spin = Juggler::main().tween(_pinWheel, PINWHEEL_TURN_SECONDS, platform::tween::Ease::LINEAR);
        spin->animate("rotation", std::numbers::pi / 2).setRepeatCount(0);
    }

    // The container is initialized before it joins the layer, and the idle effect is started last,
    // once it has a parent.
    _particleController = std::make_shared<gameplay::view::effects::particles::ParticleEffectsContainer>(&context);
    _particleController->initialize();
    _contentLayer->addChild(_particleController);
    _particleController->introScreenIdle();

    if (_playButton) {
        // The text stays empty when there is no localization manager or the key is unknown; the
        // field is made all the same, so playText() is null only without a Play button.
        std::string text;
        if (auto* localization = context.getRealization<core::localization::ILocalizationManager>())
            text = utils::LocalizationUtils::expandLineBreaks(localization->getString("playText").value_or(""));
        const auto& up = _playButton->upState();
        _playText = std::make_shared<QovTextField>(up->frameWidth(), up->frameHeight(), text, "berlin-sans-demi-white", mri(36));
        // The label covers the whole button, so it must not take the touches meant for the button
        // under it.
        _playText->setTouchable(false);
        _playButton->addChild(_playText);
    }

    _gsLogoutButton = makeGamesButton("gsLogoutButton", "Logout", mri(15));
    _gsLoginButton = makeGamesButton("gsLoginButton", "Login", mri(10));
    // Three cases: without a manager both buttons are hidden, signed in shows Logout, signed out
    // shows Login. After this only the login and logout handlers change which one is seen.
    const bool signedIn = _gsManager && _gsManager->isAuthenticated();
    if (_gsLoginButton) _gsLoginButton->setVisible(_gsManager && !signedIn);
    if (_gsLogoutButton) _gsLogoutButton->setVisible(_gsManager && signedIn);
    placeGamesButtons();
    if (_gsLogoutButton) _contentLayer->addChildWithReverseScale(_gsLogoutButton);
    if (_gsLoginButton) _contentLayer->addChildWithReverseScale(_gsLoginButton);

    // Inside a constructor this call reaches IntroPanel's own onResized(), not an override in a
    // derived class. It passes a null event.
    onResized();
}

// Adds no cleanup of its own: taking the listeners, the tween and the particles down is the work
// of dispose().
IntroPanel::~IntroPanel() = default;

// Makes either games button from the same artwork; they differ in name, label, label shift and
// handler. Returns null when the region is missing, so callers must check. The new button has no
// position and no parent yet: the constructor places it and adds it to the layer.
std::shared_ptr<platform::scene::Button> IntroPanel::makeGamesButton(const char* name, const char* label, float labelShift) {
    auto up = _tm ? _tm->getTextureInAtlas("button_sign_in") : nullptr;
    if (!up) {
        platform::log::error(LOG, "the title's region \"button_sign_in\" is in no loaded atlas: no Play Games button");
        return nullptr;
    }
    auto button = std::make_shared<platform::scene::Button>(up, "", _tm->getTextureInAtlas("button_sign_in_up"));
    button->setName(name);
    // Centre pivot, as on the Play button, because placeGamesButtons() sets centres.
    button->setPivotX(up->frameWidth() / 2);
    button->setPivotY(up->frameHeight() / 2);
    auto text = std::make_shared<QovTextField>(up->frameWidth(), up->frameHeight(), label, "berlin-sans-demi-white", mri(20),
                                               0xFFFFFFFF);
    text->setX(labelShift);
    text->setTouchable(false);
    button->addChild(text);
    // The name picks the handler: exactly "gsLoginButton" gets onLogin, any other name gets
    // onLogout. Renaming the login button in the constructor without changing this line would make
    // it log out.
    button->addEventListener(Event::TRIGGERED, this,
                             std::string_view(name) == "gsLoginButton" ? &IntroPanel::onLogin : &IntroPanel::onLogout);
    return button;
}

// Puts both games buttons on the same spot under Play, which works because at most one is visible
// at a time. It sets absolute positions, so it can be repeated after every resize without
// drifting.
void IntroPanel::placeGamesButtons() {
    if (!_playButton) return;
    const float r = float(AssetsList::resolutionIndex);
    // Half the texture height, brought to design units. With r = 2, a Play texture 200 high and y
    // = 518 the edge is 518 + 50 = 568; a games button 80 high then gets its centre at 568 + 7 +
    // 20 = 595.
    const float playBottom = _playButton->y() + _playButton->upState()->frameHeight() / 2 / r;
    for (auto* button : {_gsLoginButton.get(), _gsLogoutButton.get()}) {
        if (!button) continue;
        button->setX(_playButton->x());
        button->setY(playBottom + GAMES_BUTTON_GAP + button->upState()->frameHeight() / 2 / r);
    }
}

void IntroPanel::onResized(Event* event) {
    // The base class goes first, so the games buttons are placed from where the Play button stands
    // afterwards.
    BaseZintaroPanel::onResized(event);
    placeGamesButtons();
}

// Only reports the tap; the panel neither closes nor changes itself here.
void IntroPanel::onPlay(Event&) {
    if (auto* sounds = _context.getRealization<core::sounds::ISoundManager>()) sounds->playSound("ButtonClick");
    if (_bus) _bus->dispatchSceneEventWith(gameplay::core::GuiEvent::IntroPlayButtonClicked);
}

// Leaves the buttons as they are: a request is not yet a login, so the swap waits for
// GAME_SERVICES_LOGGED_IN.
void IntroPanel::onLogin(Event&) {
    if (_bus)
        _bus->dispatchSceneEventWith(EventBusConstants::UI_EVENT_LOGIN_TO_GAMESERVICE, {}, EventBusConstants::TOPIC_UI);
}

// Unlike onLogin, this swaps the buttons at once, before the request goes out. The later
// GAME_SERVICES_LOGGED_OUT event sets the same state again, which changes nothing.
void IntroPanel::onLogout(Event&) {
    if (_gsLoginButton) _gsLoginButton->setVisible(true);
    if (_gsLogoutButton) _gsLogoutButton->setVisible(false);
    if (_bus)
        _bus->dispatchSceneEventWith(EventBusConstants::UI_EVENT_LOGOUT_FROM_GAMESERVICE, {}, EventBusConstants::TOPIC_UI);
}

// Also runs when the login was started elsewhere, since it listens to the bus and not to the
// button.
void IntroPanel::onLoggedIn(Event&) {
    if (_gsLoginButton) _gsLoginButton->setVisible(false);
    if (_gsLogoutButton) _gsLogoutButton->setVisible(true);
}

void IntroPanel::onLoggedOut(Event&) {
    if (_gsLoginButton) _gsLoginButton->setVisible(true);
    if (_gsLogoutButton) _gsLogoutButton->setVisible(false);
}

void IntroPanel::dispose() {
    // A second call must stop here, because the base class would otherwise be disposed twice.
    if (isDisposed()) return;
    if (_gsLoginButton) _gsLoginButton->removeEventListener(Event::TRIGGERED, this, &IntroPanel::onLogin);
    if (_gsLogoutButton) _gsLogoutButton->removeEventListener(Event::TRIGGERED, this, &IntroPanel::onLogout);
    // A title still open when the app ends goes after the services: the bus is gone then.
    if (_bus && core::app::Application::context()) {
        _bus->removeSceneEventListener(EventBusConstants::GAME_SERVICES_LOGGED_IN, this, &IntroPanel::onLoggedIn,
                                            EventBusConstants::TOPIC_GAME_SERVICES);
        _bus->removeSceneEventListener(EventBusConstants::GAME_SERVICES_LOGGED_OUT, this, &IntroPanel::onLoggedOut,
                                            EventBusConstants::TOPIC_GAME_SERVICES);
    }
    // Done while the wheel is still held, since the juggler finds the tween by the target's
    // address.
    if (_pinWheel) Juggler::main().killTweensOf(_pinWheel.get());
    if (_particleController) {
        _particleController->removeFromParent();
        _particleController->dispose();
        _particleController.reset();
    }
    if (_playButton) _playButton->removeEventListener(Event::TRIGGERED, this, &IntroPanel::onPlay);
    if (_playText) _playText->dispose();
    _playText.reset();
    // The panel's own pieces are taken down before the base class is disposed. The bus pointer is
    // cleared last, and every later use of it is guarded by a null test.
    BaseZintaroPanel::dispose();
    _bus = nullptr;
}

}  // namespace zintaro::game::panels
