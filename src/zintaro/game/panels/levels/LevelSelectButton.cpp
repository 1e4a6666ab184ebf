/*
 * Builds one level tile around its own origin and reports presses on it. initialize settles
 * whether the level is unlocked and adds the button, then either a lock or the number and stars,
 * so later children lie over the button. A press on an unlocked tile becomes an event on the tile
 * itself, which the grid listens for. Missing textures are logged and their part is left out.
 */
#include "zintaro/game/panels/levels/LevelSelectButton.h"

#include <cmath>

#include "core/assets/textureManager/ITextureManager.h"
#include "core/sounds/ISoundManager.h"
#include "core/ui/components/textfield/QovTextField.h"
#include "platform/log/Log.h"
#include "zintaro/game/settings/AssetsList.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/utils/GameProperties.h"

namespace zintaro::game::panels::levels {

namespace {
using gameplay::board::events::GameEvent;
using gameplay::board::utils::GameProperties;
using core::ui::components::textfield::QovTextField;
}  // namespace

LevelSelectButton::LevelSelectButton(core::assets::textureManager::ITextureManager* textures,
                                     core::sounds::ISoundManager* sounds)
    : _textures(textures), _sounds(sounds) {}

// Meant to run once for a tile, as it adds children without clearing earlier ones. The level
// number counts from 0 and is shown from 1, so index 0 displays "1" and names its button "level1".
void LevelSelectButton::initialize(const settings::levels::LevelInfo& levelInfo, float width, float height) {
    _levelNum = levelInfo.num;
    _unlocked = levelInfo.isPlayableLevel;
    const std::string zone = GameProperties::levelZone(_levelNum);
    const auto region = [this](const std::string& name) {
        auto texture = _textures ? _textures->getTextureInAtlas(name) : nullptr;
        if (!texture) platform::log::error("levels", "the level grid's region \"" + name + "\" is in no loaded atlas");
        return texture;
    };
    auto up = region(_unlocked ? "levelButton" + zone : std::string("levelButtonLocked_back"));
    // Without its main texture the tile stays empty: no button, no listener, no number or stars.
    if (!up) return;
    _button = std::make_shared<platform::scene::Button>(up, "", _unlocked ? region("levelButton" + zone + "_over") : nullptr);
    // A locked tile gives no press feedback.
    if (!_unlocked) _button->setScaleWhenDown(1);
    _button->setName("level" + std::to_string(_levelNum + 1));
    // Each axis is stretched on its own to the requested size: a texture 160 wide shown at width
    // 80 gets 0.5. The pivot is in unscaled texture units, hence half the frame and not half the
    // width.
    _button->setScaleX(width / up->frameWidth());
    _button->setScaleY(height / up->frameHeight());
    _button->setPivotX(up->frameWidth() / 2);
    _button->setPivotY(up->frameHeight() / 2);
    _button->addEventListener(platform::events::Event::TRIGGERED, this, &LevelSelectButton::onTriggered);
    addChild(_button);

    if (!_unlocked) {
        if (auto lock = region("levelButtonLocked_lock" + zone)) {
            _lock = std::make_shared<platform::scene::Image>(lock);
            _lock->setScaleX(width / lock->frameWidth());
            _lock->setScaleY(height / lock->frameHeight());
            _lock->setPivotX(lock->frameWidth() / 2);
            _lock->setPivotY(lock->frameHeight() / 2);
            // The lock covers the button, so it lets touches pass.
            _lock->setTouchable(false);
            addChild(_lock);
        }
        return;
    }

    // The field is 20 wider than the tile to give the digits room, and is shifted by half its own
    // width to stay centred: width 100 gives a field of 120 at x -60.
    _number = std::make_shared<QovTextField>(width + 20, height, std::to_string(_levelNum + 1),
                                             levelInfo.starsCount >= 3 ? NUMBERS_FONT_3_STARS : NUMBERS_FONT, NUMBERS_SIZE);
    _number->setX(-(width + 20) / 2);
    // The number sits 4% of the height above the centre: height 100 gives y -54 instead of -50.
    _number->setY(-height / 2 - 0.04f * height);
    _number->setTouchable(false);
    addChild(_number);

    const float starScale = float(STAR_SCALE) / float(settings::AssetsList::resolutionIndex);
    for (int k = 0; k < 3; ++k) {
        // Star k needs more than k stars earned, so 2 stars show k = 0 and 1, the left and the
        // middle one.
        if (levelInfo.starsCount <= uint32_t(k)) continue;
        auto texture = region(k == 1 ? "star_big" : "star_small");
        if (!texture) continue;
        auto star = std::make_shared<platform::scene::Image>(texture);
        star->setScale(starScale);
        star->setPivotX(texture->frameWidth() / 2);
        star->setPivotY(texture->frameHeight() / 2);
        const float shownHeight = texture->frameHeight() * starScale;
        star->setX(float(k - 1) * 0.238f * width);
        // Subtracting half the shown height lines the stars up by their lower edges, 0.36 of the
        // tile's height below the centre. The middle one hangs 5 units lower.
        star->setY(0.36f * height - shownHeight / 2 + (k == 1 ? 5.0f : 0.0f));
        star->setTouchable(false);
        addChild(star);
        _stars.push_back(star);
    }
}

void LevelSelectButton::onTriggered(platform::events::Event&) {
    // Locked tiles have the listener too, so this test is what keeps them silent.
    if (!_unlocked) return;
    if (_sounds) _sounds->playSound("ButtonClick");
    GameEvent clicked(GameEvent::LEVEL_SELECT_BUTTON_CLICKED, platform::data::Value::map({{"levelNum", _levelNum}}));
    dispatchEvent(clicked);
}

// Taking the tile off its page may drop the page's reference, so the caller must hold one of its
// own until dispose has run.
void LevelSelectButton::destroy() {
    if (_button) _button->removeEventListener(platform::events::Event::TRIGGERED, this, &LevelSelectButton::onTriggered);
    removeFromParent();
    dispose();
}

}  // namespace zintaro::game::panels::levels
