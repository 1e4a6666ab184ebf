/*
 * Wraps one ready value as a module: the constructor declares its name, dependency and interface,
 * and getRealization() hands the value out under that one key, with an empty Value for others.
 */
#include "support/ServiceOverrideModule.h"

#include "core/modules/BaseModuleInfo.h"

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
    // Reads the member because the parameter was already moved from; the declared interface and
    // the key compared later must match.
    _interfaces.push_back(_key);
}

void ServiceOverrideModule::initialize(core::app::IApplicationContext& context, platform::data::Dict& params) {
    BaseModule::initialize(context, params);
    handleModuleInitialization();
}

platform::data::Value ServiceOverrideModule::getRealization(std::string_view key) const {
    return key == _key ? _service : platform::data::Value();
}

}  // namespace testsupport
