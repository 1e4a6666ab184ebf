#include "support/PopupRig.h"

#include "ads/AdMediatorEvent.h"
#include "core/eventbus/IQovEventBus.h"
#include "core/modules/BaseModuleInfo.h"
#include "core/panels/panelManager/IPanelManager.h"
#include "core/sounds/ISoundManager.h"
#include "core/sounds/SoundModule.h"
#include "platform/runtime/IRuntimeClient.h"
#include "zintaro/game/settings/DataAccessor.h"

namespace testsupport {

namespace {
class OverrideInfo : public core::modules::BaseModuleInfo {
public:
    OverrideInfo(std::string name, std::string after) : BaseModuleInfo(std::move(name)) {
        _version = "1.0.0";
        addDependency(std::move(after));
    }
};
}  // namespace

ServiceOverrideModule::ServiceOverrideModule(std::string name, std::string after, std::string key,
                                             platform::data::Value service)
    : _key(std::move(key)), _service(std::move(service)) {
    _info = std::make_unique<OverrideInfo>(std::move(name), std::move(after));
    _interfaces.push_back(_key);
}

void ServiceOverrideModule::initialize(core::app::IApplicationContext& context, platform::data::Dict& params) {
    BaseModule::initialize(context, params);
    handleModuleInitialization();
}

platform::data::Value ServiceOverrideModule::getRealization(std::string_view key) const {
    return key == _key ? _service : platform::data::Value();
}

PopupRig::PopupRig(Options options) {
    ShellRig::Options shell;
    shell.width = options.width;
    shell.height = options.height;
    shell.prepare = options.prepare;
    shell.modules.push_back(std::make_shared<ServiceOverrideModule>(
        "RecordingSoundModule", std::string(core::sounds::SoundModule::MODULE_NAME),
        std::string(core::sounds::ISoundManager::QUALIFIED_NAME),
        platform::data::Value::ref<core::sounds::ISoundManager>(sounds.get())));
    _shell = std::make_unique<ShellRig>(shell);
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

core::panels::IPanel* PopupRig::newestPanel(const std::string& name) {
    auto open = _shell->panels().getPanel(name);
    return open && !open->empty() ? open->back().get() : nullptr;
}

size_t PopupRig::openCount(const std::string& name) {
    auto open = _shell->panels().getPanel(name);
    return open ? open->size() : 0;
}

void PopupRig::seconds(double s) { _shell->run(int64_t(s * 1000 + 0.5)); }

void PopupRig::tapAt(float x, float y) {
    _shell->boot().stage().onTouch(platform::runtime::TouchPhase::Began, x, y);
    _shell->boot().stage().onTouch(platform::runtime::TouchPhase::Ended, x, y);
}

void PopupRig::adEvent(std::string_view type) {
    ads::AdMediatorEvent event(type, std::string("OptInAd"));
    _shell->bus().dispatchEvent(event);
}

void PopupRig::outcome(std::string_view type, platform::data::Value data) {
    _shell->bus().dispatchSceneEventWith(type, std::move(data));
}

std::vector<std::string> PopupRig::pageViews() { return calls("pageView "); }

std::vector<std::string> PopupRig::calls(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& c : _shell->analytics().calls)
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}

void PopupRig::clearCalls() { _shell->analytics().calls.clear(); }

}  // namespace testsupport
