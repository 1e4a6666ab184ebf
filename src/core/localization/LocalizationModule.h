/*
 * Declares the module that owns the localization manager and the parameter keys that configure it.
 * The manager exists only from initialize() on, while its texts become available later, when
 * loading completes.
 */
#pragma once
#include <memory>
#include <string_view>

#include "core/localization/ILocalizationManager.h"
#include "core/localization/LocalizationManager.h"
#include "core/modules/BaseModule.h"

namespace core::localization {

// Offers ILocalizationManager; ready once the string tables have loaded.
class LocalizationModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "LocalizationModule";
    static constexpr std::string_view PARAM_BASE_LOCATION = "param.LocalizationModule.BaseAppLocation";
    // The middle part is LocalizationManager, unlike in the other two keys, and settings have to
    // spell it so.
    static constexpr std::string_view PARAM_SUPPORTED_LOCALES = "param.LocalizationManager.SupportedLocales";
    // Optional: an empty value falls back to LocalizationManager::DEFAULT_LOCALE.
    static constexpr std::string_view PARAM_DEFAULT_LOCALE = "param.LocalizationModule.DefaultLocale";
    static constexpr std::string_view INTERFACE_ILOCALIZATION_MANAGER = ILocalizationManager::QUALIFIED_NAME;
    static constexpr const char* NO_BASE_LOCATION = "There is not default app location defined!";
    static constexpr const char* NO_SUPPORTED_LOCALES = "There are not supported locales defined!";

    LocalizationModule();
    ~LocalizationModule() override;
    void initialize(app::IApplicationContext& context, platform::data::Dict& params) override;
    platform::data::Value getRealization(std::string_view key) const override;
    void destroy() override;

    // Null before initialize(); the module keeps ownership.
    LocalizationManager* manager() const { return _manager.get(); }

private:
    std::unique_ptr<LocalizationManager> _manager;
    // Not owned. Kept so that destroy() can remove the listener, then set back to null.
    eventbus::IQovEventBus* _bus = nullptr;
};

}  // namespace core::localization
