/*
 * Builds the analytics pipeline in one initialize call and hands it to a TrackingManager. Each
 * event queue is a stack: LimitedQueue outside, an optional validation queue within it and the
 * disk or memory store at the core. The manager gets two such stacks and a dispatcher wrapped in
 * the silent-mode switch, and only then are components started, since they receive the manager.
 * _manager doubles as the initialized flag. Teardown runs the other way, components before
 * manager.
 */
#include "tavrin/analytics/sdk/impl/TrackingSubsystem.h"

#include "platform/log/Log.h"
#include "tavrin/analytics/sdk/api/IDisposable.h"
#include "tavrin/analytics/sdk/impl/Trace.h"
#include "tavrin/analytics/sdk/impl/background/SilentModeKillSwitch.h"
#include "tavrin/analytics/sdk/impl/exceptions/AnalyticsException.h"
#include "tavrin/analytics/sdk/impl/queue/LimitedQueue.h"
#include "tavrin/analytics/sdk/impl/queue/MemoryQueue.h"
#include "tavrin/analytics/sdk/impl/queue/PersistentQueue.h"
#include "tavrin/analytics/sdk/impl/validation/BreakingValidationQueue.h"
#include "tavrin/analytics/sdk/impl/validation/SilentValidationQueue.h"

namespace tavrin::analytics::sdk::impl {

namespace {
constexpr const char* ALREADY = "Analytics is already initialized.";
constexpr const char* NOT_YET = "Analytics is not initialized. Call TrackingManager.Initialize at first.";
}  // namespace

TrackingSubsystem::~TrackingSubsystem() {
    // Components first: their timers call into the manager.
    for (auto& c : _components)
        if (auto* d = dynamic_cast<api::IDisposable*>(c.get())) d->dispose();
    _components.clear();
    // Goes last because components were handed a reference to the manager and may use it until
    // they are disposed.
    _manager.reset();
}

std::shared_ptr<api::IPersistentQueue> TrackingSubsystem::buildQueue(bool onDisk,
                                                                     const std::shared_ptr<api::IEnvironment>& environment) {
    std::shared_ptr<api::IPersistentQueue> store;
    if (onDisk)
        store = std::make_shared<queue::PersistentQueue>(_factory->createFileSystem());
    else
        store = std::make_shared<queue::MemoryQueue>();
    // The options are told apart by address, not by value, so a copy of Silent or RaiseErrors
    // would match neither branch and the store would stay without validation.
    const ValidationOptions& options = _settings->validationOptions();
    if (&options == &ValidationOptions::Silent())
        store = std::make_shared<validation::SilentValidationQueue>(store, _settings);
    else if (&options == &ValidationOptions::RaiseErrors())
        store = std::make_shared<validation::BreakingValidationQueue>(store, _settings);
    auto limited = std::make_shared<queue::LimitedQueue>(store, environment, *_settings);
    _limited.push_back(limited);
    return limited;
}

void TrackingSubsystem::initialize(std::shared_ptr<api::ITrackingFactory> factory, std::shared_ptr<Settings> settings,
                                   std::vector<std::shared_ptr<api::IComponent>> components) {
    if (_manager) throw exceptions::AnalyticsException(ALREADY);
    _factory = std::move(factory);
    _settings = settings ? std::move(settings) : Settings::Default();
    _environment = _factory->createEnvironment();
    auto important = buildQueue(_settings->usePersistentStorage(), _environment);
    // This queue gets the memory store whatever usePersistentStorage says.
    auto notImportant = buildQueue(false, _environment);
    auto sender = _factory->createEventSender();
    auto dispatcher = std::make_shared<background::SilentModeKillSwitch>(_factory->createDispatcher(), _environment);
    _manager = std::make_unique<TrackingManager>(_environment, important, notImportant, sender, dispatcher, _settings);
    _manager->queueWorker().setOnOnline([this] { reportDrops(); });
    // Stored before any is started, so the destructor also disposes of components whose initialize
    // threw or was not reached.
    for (auto& c : components) _components.push_back(std::move(c));
    // One try spans the loop: if the second of three components throws a std::exception, the third
    // is not started, yet the manager stays in place and initialize returns normally.
    try {
        for (auto& c : _components) c->initialize(*_manager);
    } catch (const std::exception& e) {
        platform::log::warning(Trace::LOG, std::string("Can't initialize components. Because of : ") + e.what());
    }
}

TrackingManager& TrackingSubsystem::trackingManager() const {
    if (!_manager) throw exceptions::AnalyticsException(NOT_YET);
    return *_manager;
}

const std::shared_ptr<api::IEnvironment>& TrackingSubsystem::environment() const {
    if (!_manager) throw exceptions::AnalyticsException(NOT_YET);
    return _environment;
}

void TrackingSubsystem::reportDrops() {
    for (auto& q : _limited) q->reportDrops();
}

}  // namespace tavrin::analytics::sdk::impl
