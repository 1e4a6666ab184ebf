#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/modules/IModuleRegistrator.h"
#include "core/modules/ModuleDependencySolver.h"
#include "util/SimpleMap.h"

namespace core::modules {

// Start-up is strictly sequential: each module is started when the one
// before it announces readiness, and only then are its services recorded.
// A run of modules that announce inside initialize() runs as one nested call.
class DefaultModuleRegistrator : public IModuleRegistrator {
public:
    DefaultModuleRegistrator() = default;
    ~DefaultModuleRegistrator() override;

    bool addModule(std::shared_ptr<IModule> module) override;
    std::shared_ptr<IModule> getModule(std::string_view name) const override;
    void startInitialization(app::IApplicationContext& context, platform::data::Dict& params) override;
    bool isInitializationStarted() const override { return _isInitializaionStarted; }
    void destroy() override;
    platform::data::Value getRealization(std::string_view key) const override { return _realizations.get(key); }

    // The start order once startInitialization has ordered the modules.
    const std::vector<std::string>& solvedModules() const { return _solvedModules; }

private:
    void initializeModule(const std::string& name);
    void onModuleInitialized(platform::events::Event& event);
    void stopListening();

    int64_t _time = 0;
    std::vector<std::string> _solvedModules;
    int32_t _idxProcessedModule = 0;
    util::SimpleMap<std::shared_ptr<IModule>> _knownModules;
    ModuleDependencySolver _solver;
    util::SimpleMap<platform::data::Value> _realizations;
    bool _isInitializaionStarted = false;
    app::IApplicationContext* _ctx = nullptr;
    platform::data::Dict* _params = nullptr;
    // Every module listened to, so the listeners go when the registrator does.
    std::vector<std::weak_ptr<IModule>> _listenedModules;
};

}  // namespace core::modules
