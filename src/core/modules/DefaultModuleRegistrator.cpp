/*
 * Starts the registered modules one after another in dependency order and gathers their services.
 * addModule() stores a module, hands its dependencies to the solver and listens for its
 * announcement; startInitialization() checks and orders the modules and starts the first. From
 * then on onModuleInitialized() drives the chain: it records the services of the module that is
 * ready and starts the next, or reports the context as initialized. _idxProcessedModule marks
 * whose turn it is, and one timer watches that module.
 */
#include "core/modules/DefaultModuleRegistrator.h"

#include <algorithm>

#include "core/app/ApplicationContextEvent.h"
#include "core/common/logger/Logger.h"
#include "core/modules/DuplicateModuleError.h"
#include "core/modules/MissedModulesError.h"
#include "core/modules/ModuleEvent.h"
#include "core/modules/WrongStateError.h"
#include "platform/log/Log.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/LoopQueue.h"

namespace core::modules {

using common::logger::Logger;

// The timer callback and the listeners hold a plain pointer to this object, and modules may
// outlive it, so both are detached here.
DefaultModuleRegistrator::~DefaultModuleRegistrator() {
    stopWatch();
    stopListening();
}

void DefaultModuleRegistrator::stopWatch() {
    // A loop swapped out since (tests) keeps the timer; it finds this gone.
    if (_watch && _watchQueue == &platform::runtime::LoopQueue::main()) _watchQueue->clearTimer(_watch);
    _watch = 0;
    _watchQueue = nullptr;
}

void DefaultModuleRegistrator::stopListening() {
    // The pointers are weak, so a module that is already gone is skipped.
    for (const std::weak_ptr<IModule>& m : _listenedModules)
        if (std::shared_ptr<IModule> module = m.lock())
            module->removeEventListener(ModuleEvent::EVENT_MODULE_INITIALIZED, this, &DefaultModuleRegistrator::onModuleInitialized);
    _listenedModules.clear();
}

bool DefaultModuleRegistrator::addModule(std::shared_ptr<IModule> module) {
    if (_isInitializaionStarted) throw WrongStateError("All modules already initialized. Adding new modules doesn't allowed");
    if (!module || !module->getModuleInfo()) return false;
    IModuleInfo& info = *module->getModuleInfo();
    const std::string name = info.getName();
    // Checked before anything is stored, so a duplicate leaves the first registration untouched.
    if (_knownModules.has(name)) throw DuplicateModuleError("Duplication of the module " + name);
    _knownModules.put(name, module);
    _solver.addModuleDependency(name, info.getDependencies());
    info.getModuleState().setState(ModuleState::STATE_REGISTRED);
    // Listening starts at registration, so an announcement made inside initialize() is heard.
    module->addEventListener(ModuleEvent::EVENT_MODULE_INITIALIZED, this, &DefaultModuleRegistrator::onModuleInitialized);
    _listenedModules.push_back(module);
    return true;
}

std::shared_ptr<IModule> DefaultModuleRegistrator::getModule(std::string_view name) const { return _knownModules.get(name); }

void DefaultModuleRegistrator::startInitialization(app::IApplicationContext& context, platform::data::Dict& params) {
    if (_isInitializaionStarted) throw WrongStateError("All modules already initialized. Twice initialization doesn't awailable");
    // Set before the checks below: a start that throws for missing or cyclic modules cannot be
    // repeated, and addModule() stays closed.
    _isInitializaionStarted = true;
    // Later modules are started from event handlers after this call has returned, so both objects
    // must outlive the whole start-up.
    _ctx = &context;
    _params = &params;

    // Missing names are gathered over the whole set before throwing, each once, e.g. "Missed 2
    // modules (A,B)".
    std::vector<std::string> missed;
    for (int i = 0; i < _knownModules.getKeysCount(); ++i) {
        const std::shared_ptr<IModule>& module = _knownModules.getValueAt(i);
        const std::string& name = _knownModules.getKeyAt(i);
        Logger::trace("Module=" + module->toString() + "  name=" + name);
        for (const std::string& dep : module->getModuleInfo()->getDependencies())
            if (!_knownModules.has(dep) && std::find(missed.begin(), missed.end(), dep) == missed.end()) missed.push_back(dep);
    }
    if (!missed.empty()) {
        std::string names;
        for (size_t i = 0; i < missed.size(); ++i) names += (i ? "," : "") + missed[i];
        throw MissedModulesError("Missed " + std::to_string(missed.size()) + " modules (" + names + ")");
    }
    // Runs after the missing check, because the solver would report an unregistered dependency as
    // a cycle.
    _solvedModules = _solver.solve();
    _idxProcessedModule = 0;
    if (_solvedModules.empty()) {
        // Nothing to wait for: the context is ready at once.
        Logger::trace("All modules already initialized");
        app::ApplicationContextEvent event(app::ApplicationContextEvent::EVENT_CONTEXT_INITIALIZED);
        dispatchEvent(event);
        return;
    }
    initializeModule(_solvedModules[0]);
}

void DefaultModuleRegistrator::initializeModule(const std::string& name) {
    std::shared_ptr<IModule> module = _knownModules.get(name);
    IModuleInfo& info = *module->getModuleInfo();
    // Must come before initialize(): a module may announce readiness inside that call, and the
    // announcement is accepted only in this state.
    info.getModuleState().setState(ModuleState::STATE_INITIALIZING);
    _time = platform::runtime::wallClock().nowEpochMs();
    Logger::trace("Start initialization of " + name + " module. Version=" + info.getVersion().value_or("null"));
    stopWatch();
    _watchQueue = &platform::runtime::LoopQueue::main();
    // The callback can fire on a swapped-out loop after this object is gone, so it tests the weak
    // pointer before touching a member. The name is captured by value for the same delay.
    _watch = _watchQueue->setTimeout(READY_WARNING_MS, [this, name, alive = std::weak_ptr<bool>(_alive)] {
        if (alive.expired()) return;
        _watch = 0;
        _watchQueue = nullptr;
        const std::string text = "module " + name + " has not reported ready after " +
                                 std::to_string(READY_WARNING_MS / 1000) + " s; start-up waits for it";
        platform::log::error(Logger::CHANNEL, text);
        dispatchEventWith(app::ApplicationContextEvent::EVENT_CONTEXT_STALLED, false,
                          platform::data::Value::map({{"text", text}}));
    });
    // Kept last: when the module announces inside this call, the chain runs on, and the index,
    // start time and timer may belong to a later module on return.
    module->initialize(*_ctx, *_params);
}

void DefaultModuleRegistrator::onModuleInitialized(platform::events::Event& event) {
    IModule* module = static_cast<ModuleEvent&>(event).module();
    // Only the module now being started may advance the chain, and only once:
    // a stray or repeated announcement would start modules out of turn.
    const bool inTurn = _isInitializaionStarted && size_t(_idxProcessedModule) < _solvedModules.size() && module &&
                        _knownModules.get(_solvedModules[size_t(_idxProcessedModule)]).get() == module &&
                        module->getModuleInfo()->getModuleState().state() == ModuleState::STATE_INITIALIZING;
    if (!inTurn) {
        platform::log::warning(Logger::CHANNEL, "Ignored a readiness announcement out of turn from " +
                                                    (module ? module->toString() : std::string("null")));
        return;
    }
    stopWatch();
    IModuleInfo& info = *module->getModuleInfo();
    info.getModuleState().setState(ModuleState::STATE_INITIALIZED);
    // Services are recorded before the next module starts, so that module can already fetch them.
    // A null answer is not recorded.
    for (const std::string& key : module->getInterfaces()) {
        platform::data::Value service = module->getRealization(key);
        if (!service.isNull()) _realizations.put(key, std::move(service));
    }
    Logger::trace("Module " + info.getName() + " initialized. Time = " +
                  std::to_string(platform::runtime::wallClock().nowEpochMs() - _time) + " msc");
    // Advanced before the next start, since a nested announcement is checked against this index.
    // With three modules it ends at 3, which equals the list size and finishes the chain.
    ++_idxProcessedModule;
    if (size_t(_idxProcessedModule) < _solvedModules.size()) {
        initializeModule(_solvedModules[size_t(_idxProcessedModule)]);
        return;
    }
    Logger::trace("All modules already initialized");
    app::ApplicationContextEvent done(app::ApplicationContextEvent::EVENT_CONTEXT_INITIALIZED);
    dispatchEvent(done);
}

void DefaultModuleRegistrator::destroy() {
    stopWatch();
    for (int i = 0; i < _knownModules.getKeysCount(); ++i) {
        // The copied pointer keeps the module alive through destroy() and the state change.
        const std::shared_ptr<IModule> module = _knownModules.getValueAt(i);
        module->destroy();
        module->getModuleInfo()->getModuleState().setState(ModuleState::STATE_UNREGISTRED);
    }
    _knownModules.clear();
    stopListening();
}

}  // namespace core::modules
