/*
 * Builds a meter for each colour slot that has a powerup and a positive threshold, lays the meters
 * out in a row and passes the manager's events on to them. The list of meters keeps a null for a
 * slot without one, so its index stays equal to the slot number, and the handlers skip those
 * nulls. initialize sets the manager, subscribes and builds, in that order; destroy and dispose
 * undo this and may follow each other.
 */
#include "zintaro/gameplay/view/powerups/PowerupMetersView.h"

#include <string>

#include "core/app/IApplicationContext.h"
#include "core/assets/textureManager/ITextureManager.h"
#include "core/localization/ILocalizationManager.h"
#include "platform/log/Log.h"
#include "zintaro/gameplay/board/events/GameEvent.h"
#include "zintaro/gameplay/board/powerups/PowerupManager.h"
#include "zintaro/gameplay/view/gui/HudSpace.h"
#include "zintaro/gameplay/view/powerups/PowerupMeter.h"

namespace zintaro::gameplay::view::powerups {

using ::zintaro::gameplay::board::events::GameEvent;
using gui::HudSpace;

PowerupMetersView::PowerupMetersView(::core::app::IApplicationContext* context) : _context(context) {
    if (_context) {
        _tm = _context->getRealization<::core::assets::textureManager::ITextureManager>();
        _localizationManager = _context->getRealization<::core::localization::ILocalizationManager>();
    }
    setTouchable(false);
    setPosition(VIEW_X, VIEW_Y);
}

// The manager holds handlers bound to this object, so they must go before it does. The manager is
// a raw pointer and must still be alive here, unless destroy or dispose has already cleared it.
PowerupMetersView::~PowerupMetersView() { listen(false); }

void PowerupMetersView::listen(bool on) {
    // The flag pairs each subscription with one removal: a repeated call with the same value
    // changes nothing. Without a manager the flag keeps its value.
    if (!_powerupManager || on == _listening) return;
    _listening = on;
    if (on) {
        _powerupManager->addEventListener(GameEvent::TILES_STATUS_UPDATE, this, &PowerupMetersView::onTilesStatusUpdate);
        _powerupManager->addEventListener(GameEvent::GROUP_HIGHLIGHED, this, &PowerupMetersView::onGroupHighlighted);
    } else {
        _powerupManager->removeEventListener(GameEvent::TILES_STATUS_UPDATE, this,
                                             &PowerupMetersView::onTilesStatusUpdate);
        _powerupManager->removeEventListener(GameEvent::GROUP_HIGHLIGHED, this, &PowerupMetersView::onGroupHighlighted);
    }
}

void PowerupMetersView::initialize(::zintaro::gameplay::board::powerups::PowerupManager* powerupManager) {
    // This must run while the pointer still names the old manager. After the swap the old handlers
    // would stay registered, and the flag, still true, would make the next call skip the new
    // manager.
    listen(false);
    _powerupManager = powerupManager;
    listen(true);
    buildPowerupMeters();
}

void PowerupMetersView::destroyMeters() {
    for (auto& meter : _powerupMeters) {
        if (!meter) continue;
        meter->destroy();
        // destroy() leaves the meter in its parent, so it is taken out here as well.
        meter->removeFromParent(true);
    }
    _powerupMeters.clear();
}

void PowerupMetersView::buildPowerupMeters() {
    destroyMeters();
    // The real meters only, in slot order, for the layout below; _powerupMeters owns them.
    std::vector<PowerupMeter*> shown;
    if (_powerupManager) {
        const auto& bits = _powerupManager->singlePowerupTypes();
        const auto& thresholds = _powerupManager->powerupThresholds();
        for (size_t slot = 0; slot < bits.size(); ++slot) {
            if (bits[slot] == 0) {
                _powerupMeters.push_back(nullptr);
                continue;
            }
            // A slot beyond the end of the threshold list counts as 0 and so ends in the error
            // branch.
            const int32_t threshold = slot < thresholds.size() ? thresholds[slot] : 0;
            if (threshold <= 0) {
                // Nothing could fill it (and its share would divide by 0).
                platform::log::error("hud", "colour slot " + std::to_string(slot) + " has a powerup but a meter threshold of " +
                                                std::to_string(threshold) + "; no meter is shown for it");
                _powerupMeters.push_back(nullptr);
                continue;
            }
            auto meter = std::make_shared<PowerupMeter>(_context);
            meter->initialize(int32_t(slot), uint32_t(bits[slot]), threshold);
            addChild(meter);
            _powerupMeters.push_back(meter);
            shown.push_back(meter.get());
        }
    }
    const size_t n = shown.size();
    if (n == 1) {
        shown[0]->setPosition(HudSpace::mri(SINGLE_METER_X), 0);
    } else if (n >= 2) {
        if (n >= METER_SPACING.size())
            platform::log::error("hud", std::to_string(n) + " powerup meters: the row is laid out for at most " +
                                            std::to_string(METER_SPACING.size() - 1));
        // The table's last index is 6, so seven or more meters are logged and share the spacing
        // for six.
        const double spacing = METER_SPACING[std::min(n, METER_SPACING.size() - 1)];
        for (size_t k = 0; k < n; ++k) {
            // Spreads the centres evenly around 0: three meters get the factors -1, 0 and 1, hence
            // -78, 0 and 78 design pixels, and two get -0.5 and 0.5, hence -42 and 42. Half the
            // meter's width is then taken off to turn the centre into its left edge.
            const double centre = (double(k) - double(n) * 0.5 + 0.5) * HudSpace::mri(spacing);
            shown[k]->setPosition(float(centre - shown[k]->width() / 2), 0);
        }
    }
    setVisible(n >= 1);
}

void PowerupMetersView::onTilesStatusUpdate(platform::events::Event&) {
    if (!_powerupManager) return;
    // The event itself is not read: the counts come from the manager, and a slot it has no count
    // for is shown as 0.
    const auto& counts = _powerupManager->numTilesOfColorIDCleared();
    for (auto& meter : _powerupMeters) {
        if (!meter) continue;
        const auto slot = size_t(meter->tileColorId());
        meter->updateState(slot < counts.size() ? counts[slot] : 0);
    }
}

void PowerupMetersView::onGroupHighlighted(platform::events::Event& e) {
    const auto& data = e.data();
    // Colour -1, which is also the fallback, addresses all meters; the fallback count of 0
    // predicts no extra tiles.
    const int32_t color = int32_t(data["color"].asInt(-1));
    const int32_t count = int32_t(data["count"].asInt(0));
    for (auto& meter : _powerupMeters) {
        if (meter && (color == -1 || meter->tileColorId() == color)) meter->showTileClearPrediction(count);
    }
}

// Meters and handlers are released before the pointers are cleared, because listen needs the
// manager. The later dispose() then finds no meters and no manager, so its own cleanup does
// nothing twice.
void PowerupMetersView::destroy() {
    destroyMeters();
    listen(false);
    _powerupManager = nullptr;
    _context = nullptr;
    _tm = nullptr;
    _localizationManager = nullptr;
    if (!isDisposed()) {
        removeFromParent();
        dispose();
    }
}

void PowerupMetersView::dispose() {
    if (isDisposed()) return;
    destroyMeters();
    listen(false);
    _powerupManager = nullptr;
    Sprite::dispose();
}

}  // namespace zintaro::gameplay::view::powerups
