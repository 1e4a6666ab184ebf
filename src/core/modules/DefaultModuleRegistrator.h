#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/modules/IModuleRegistrator.h"
#include "core/modules/ModuleDependencySolver.h"
#include "platform/runtime/LoopQueue.h"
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

    // A module that has not announced readiness this long after its start is
    // named in an error line; start-up keeps waiting for it.
    static constexpr int64_t READY_WARNING_MS = 10000;

    // The start order once startInitialization has ordered the modules.
    const std::vector<std::string>& solvedModules() const { return _solvedModules; }

private:
    void initializeModule(const std::string& name);
    void onModuleInitialized(platform::events::Event& event);
    void stopListening();
    void stopWatch();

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
    // The readiness timer of the module now starting, on the loop it was set on.
    uint64_t _watch = 0;
    platform::runtime::LoopQueue* _watchQueue = nullptr;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace core::modules
