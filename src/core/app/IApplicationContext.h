#pragma once
// The service locator. Services are fetched by interface:
//     auto* bus = context.getRealization<eventbus::IQovEventBus>();
// The key is the interface's QUALIFIED_NAME; callers never spell it.
#include <memory>
#include <string_view>

#include "core/app/IRealizationProvider.h"
#include "core/common/api/TypeKey.h"
#include "platform/data/Value.h"
#include "platform/events/EventDispatcher.h"

namespace core::modules {
class IModule;
}

namespace core::app {

class IApplicationContext : public platform::events::EventDispatcher {
public:
    static constexpr std::string_view QUALIFIED_NAME = "core::app::IApplicationContext";

    // Checks, orders and starts the modules; params must outlive the run.
    virtual void initialize(platform::data::Dict& params) = 0;
    // True as soon as initialisation has started.
    virtual bool isInitialized() const = 0;
    virtual void destroy() = 0;
    virtual std::shared_ptr<modules::IModule> getModule(std::string_view name) const = 0;
    virtual void addModule(std::shared_ptr<modules::IModule> module) = 0;
    // The provider is not owned; it must outlive the context.
    virtual void setRealizationProvider(IRealizationProvider* provider) = 0;
    // A module's service first, then the provider's; null when neither has one.
    virtual platform::data::Value getRealizationByName(std::string_view key) const = 0;

    // The service of the interface T, or null.
    template <common::api::HasQualifiedName T>
    T* getRealization() const {
        const platform::data::Value service = getRealizationByName(T::QUALIFIED_NAME);
        T* typed = service.template as<T>();
        if (!typed && service.isObject()) reportTypeMismatch(T::QUALIFIED_NAME);
        return typed;
    }

protected:
    // A service registered under the key is not a reference of the key's own type.
    static void reportTypeMismatch(std::string_view key);
};

}  // namespace core::app
