#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/data/Value.h"
#include "zintaro/gameplay/view/board/tiles/BaseTileView.h"

namespace core::app {
class IApplicationContext;
}
namespace core::eventbus {
class IQovEventBus;
}
namespace zintaro::gameplay::board::tiles {
class Tile;
}
namespace zintaro::gameplay::view::effects {
class EffectsManager;
class SimpleAnimatedSprite;
}  // namespace zintaro::gameplay::view::effects

namespace zintaro::gameplay::view::board::tiles {

class TileHighlightView;
class TilePowerupView;

// The view of one tile: it follows the tile's events only and turns them
// into animation (fall and slide through the tile's state, quarter roll,
// squash, shrink and burst, black-hole pull, warning shake, reshuffle blink,
// cage and liana with their breaks, highlight, powerup icon). Tweens and
// delayed calls run on the animation clock and end with the view.
//
// Display structure: the view holds the body, the body holds the touchable
// images (the body image, the cage above it), so the touched image's
// parent's parent is the view. The liana overlay is a direct, untouchable
// child of the view. The highlight and icon views live in the board view's
// layers and copy the view's position every render.
class TileView : public BaseTileView {
public:
    static constexpr double ROLL_TIME = 0.28;
    static constexpr double SQUASH_SCALE = 0.9;
    static constexpr double SQUASH_TIME = 0.3;
    static constexpr double SHRINK_SCALE = 0.5;
    // TIME_DELAY_BEFORE_CLEARING_GROUP_TILES 0.4 - TIME_TO_VISUALLY_DISAPPEAR_TILE_BEFORE_REMOVING 0.1 - 0.2
    static constexpr double SHRINK_TIME = 0.4 - 0.1 - 0.2;
    static constexpr double PULL_TIME = 0.25;
    static constexpr double PULL_TURN_TIME = 0.1;
    static constexpr double SHAKE_OUT = 0.05;
    static constexpr double SHAKE_BACK = 0.1;
    static constexpr double RESHUFFLE_HIDE = 0.1;
    static constexpr double RESHUFFLE_HIDE_PER_PIXEL = 0.0006;
    static constexpr double RESHUFFLE_SHOW = 0.7;
    static constexpr double RESHUFFLE_SHOW_PER_CELL = 0.03;
    static constexpr double HIGHLIGHT_FADE = 0.4;

    explicit TileView(::core::app::IApplicationContext* context);
    ~TileView() override;

    virtual void initialize(model::tiles::Tile* tile);
    void renderView(double factor) override;
    void dispose() override;
    virtual std::shared_ptr<platform::scene::Image> createBodyImage();

    // The tile shown, or null once it is gone.
    model::tiles::Tile* tile() const;
    TileHighlightView* highlightImage() const { return _highlightImage.get(); }
    TilePowerupView* powerupView() const { return _powerupView.get(); }
    const std::shared_ptr<TileHighlightView>& highlightImagePtr() const { return _highlightImage; }
    const std::shared_ptr<TilePowerupView>& powerupViewPtr() const { return _powerupView; }
    platform::scene::Image* bodyImage() const { return _bodyImage.get(); }
    platform::scene::Image* cageImage() const { return _cageImage.get(); }
    effects::SimpleAnimatedSprite* iceOverlay() const { return _iceOverlay.get(); }
    // A clearing shrink or black-hole pull is under way.
    bool isLeaving() const { return _leaving; }

protected:
    virtual void updateBody();
    virtual void onChangeIcedStatus(platform::events::Event& e);
    virtual void onChangeGagedStatus(platform::events::Event& e);
    virtual void onCageMe();
    virtual void uncageMe();
    virtual void updatePosition();

    void removeBodyImage();
    void addHighlightImageToBody();
    void setBodyNormalWidthAndHeight();
    void removeHighlightImage();
    // Binds to the tile (for the views whose initialize replaces this one's).
    void keepTile(model::tiles::Tile* tile);
    // The tile as the dispatcher of its events, or null once it is gone.
    platform::events::EventDispatcher* tileEvents() const;
    // Adds (or removes) each (event type, member) pair as a listener on the tile.
    template <class V, size_t N>
    void bindToTile(const std::pair<std::string_view, void (V::*)(platform::events::Event&)> (&handlers)[N], bool on) {
        platform::events::EventDispatcher* t = tileEvents();
        if (!t) return;
        for (const auto& [type, h] : handlers) {
            if (on) t->addEventListener(type, static_cast<V*>(this), h);
            else t->removeEventListener(type, static_cast<V*>(this), h);
        }
    }
    // The shared handle of this view (it lives in the board view's list).
    std::shared_ptr<TileView> self();
    effects::EffectsManager* effectsManager() const;
    // Takes the view off its layer and disposes it (the tile's cell burst
    // first when the clearing animation recorded one).
    void finishRemoval();

    ::core::app::IApplicationContext* _context;
    ::core::assets::textureManager::ITextureManager* _tm = nullptr;
    ::core::eventbus::IQovEventBus* _bus = nullptr;
    model::tiles::Tile* _tile = nullptr;
    std::weak_ptr<model::tiles::Tile> _tileRef;
    std::shared_ptr<platform::scene::Image> _bodyImage;
    double _bodyCenterX = 0;
    double _bodyCenterY = 0;
    std::shared_ptr<platform::scene::Image> _cageImage;
    std::shared_ptr<effects::SimpleAnimatedSprite> _iceOverlay;
    std::weak_ptr<effects::EffectsManager> _overlayOwner;
    std::shared_ptr<TileHighlightView> _highlightImage;
    std::shared_ptr<TilePowerupView> _powerupView;
    bool _hasEffectPos = false;
    int _effectCol = 0, _effectRow = 0, _effectColorID = -1;
    platform::data::Value _destroyParams;
    bool _leaving = false;

private:
    void listen(bool on);
    void unregister();
    void addIceOverlay(bool animate);
    void removeIceOverlay();
    void centreIceOverlay();
    void startShake();
    void squash();
    void blackHolePull();
    void reshuffleShow();

    void onPressed(platform::events::Event& e);
    void onTooSmall(platform::events::Event& e);
    void onMoveHorizontally(platform::events::Event& e);
    void onTileDisposed(platform::events::Event& e);
    void onUpdatePosition(platform::events::Event& e);
    void onUpdateBody(platform::events::Event& e);
    void onHighlight(platform::events::Event& e);
    void onAnimatedHighlight(platform::events::Event& e);
    void onTriggerEffect(platform::events::Event& e);
    void onDelayedDamage(platform::events::Event& e);
    void onReshuffled(platform::events::Event& e);
    void onHidePowerupIcon(platform::events::Event& e);
    void onCaged(platform::events::Event& e);
    void onIced(platform::events::Event& e);

    bool _registered = false;
    bool _listening = false;
};

}  // namespace zintaro::gameplay::view::board::tiles
