/*
 * Declares the context as a thin layer over a registrator it owns and a provider it only points
 * to. Module calls pass straight through, while service lookup combines the two sources.
 */
#pragma once
#include <memory>

#include "core/app/IApplicationContext.h"
#include "core/modules/DefaultModuleRegistrator.h"

namespace core::app {

class ApplicationContext : public IApplicationContext {
public:
    ApplicationContext();
    ~ApplicationContext() override;

    void initialize(platform::data::Dict& params) override;
    // Not a test of readiness: modules may still be starting, and EVENT_CONTEXT_INITIALIZED tells
    // when they are done.
    bool isInitialized() const override { return _registrator->isInitializationStarted(); }
    void destroy() override { _registrator->destroy(); }
    std::shared_ptr<modules::IModule> getModule(std::string_view name) const override { return _registrator->getModule(name); }
    void addModule(std::shared_ptr<modules::IModule> module) override { _registrator->addModule(std::move(module)); }
    void setRealizationProvider(IRealizationProvider* provider) override { _realizations = provider; }
    platform::data::Value getRealizationByName(std::string_view key) const override;

    const modules::DefaultModuleRegistrator& registrator() const { return *_registrator; }

private:
    void onContextInitialized(platform::events::Event& event);
    void onContextStalled(platform::events::Event& event);

    std::unique_ptr<modules::DefaultModuleRegistrator> _registrator;
    // Null until setRealizationProvider is called; until then only services known to the
    // registrator are found.
    IRealizationProvider* _realizations = nullptr;
};

}  // namespace core::app
