/*
 * Boots the app shell with a recording sound manager and ad mediator in place, then drives popups
 * through the shell's panel manager, bus and clocks. The sound manager has to go in as a module
 * before the boot, while the ad mediator and the purchase listener are attached to the booted app.
 * The destructor detaches those two before the shell goes down.
 */
#include "support/PopupRig.h"

#include "ads/AdMediatorEvent.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "core/sounds/ISoundManager.h"
#include "core/sounds/SoundModule.h"
#include "zintaro/game/settings/DataAccessor.h"

namespace testsupport {

PopupRig::PopupRig(Options options) {
    ShellRig::Options shell;
    shell.width = options.width;
    shell.height = options.height;
    shell.prepare = options.prepare;
    // The service value is made from a bare pointer, so `sounds` has to outlive the shell that
    // uses it.
    shell.modules.push_back(std::make_shared<ServiceOverrideModule>(
        "RecordingSoundModule", std::string(core::sounds::SoundModule::MODULE_NAME),
        std::string(core::sounds::ISoundManager::QUALIFIED_NAME),
        platform::data::Value::ref<core::sounds::ISoundManager>(sounds.get())));
    _shell = std::make_unique<ShellRig>(shell);
    // After a failed boot there is no listener and no mediator to undo, which is why the
    // destructor makes the same check.
    if (!_shell->booted()) return;
    if (!options.purchase.empty()) _shell->standins().script().set("billing", "purchase", options.purchase);
    auto& data = zintaro::game::settings::DataAccessor::instance();
    data.setAdMediator(&ads);
    // A rewarded ad may be watched once the sixth level is open.
    if (auto* player = data.playerData()) player->setHighestLevelCompleted(5);
    _requestKey = _shell->bus().addEventListener("purchaseEvent.purchaseItemRequested",
                                                 [this](platform::events::Event& e) { _requests.push_back(e.data()); });
}

PopupRig::~PopupRig() {
    if (_shell && _shell->booted()) {
        _shell->bus().removeEventListener("purchaseEvent.purchaseItemRequested", _requestKey);
        zintaro::game::settings::DataAccessor::instance().setAdMediator(nullptr);
    }
    _shell.reset();
}

std::shared_ptr<core::panels::IPanel> PopupRig::open(const std::string& name, platform::data::Value data) {
    return _shell->panels().open(name, std::move(data));
}

// The newest panel is taken from the back of the list. The pointer is borrowed, and null stands
// for both a missing and an empty list.
core::panels::IPanel* PopupRig::newestPanel(const std::string& name) {
    auto open = _shell->panels().getPanel(name);
    return open && !open->empty() ? open->back().get() : nullptr;
}

size_t PopupRig::openCount(const std::string& name) {
    auto open = _shell->panels().getPanel(name);
    return open ? open->size() : 0;
}

// Adding 0.5 before the cut rounds to the nearest millisecond: 0.0166 s gives 17.1, so 17 ms.
void PopupRig::seconds(double s) { _shell->run(int64_t(s * 1000 + 0.5)); }

void PopupRig::adEvent(std::string_view type) {
    ads::AdMediatorEvent event(type, std::string("OptInAd"));
    _shell->bus().dispatchEvent(event);
}

std::vector<std::string> PopupRig::pageViews() { return calls("pageView "); }

void PopupRig::clearCalls() { _shell->analytics().calls.clear(); }

}  // namespace testsupport
