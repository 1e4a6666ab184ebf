#pragma once
#include <memory>
#include <string_view>

#include "core/analytic/IAnalyticManager.h"
#include "core/modules/BaseModule.h"

namespace core::analytic {

// Offers IAnalyticManager, initialised with the analytics configuration of
// PARAM_CONFIGURATION; ready at once. The real manager starts the tracking SDK
// and writes its user id under TAVRIN_ANALYTIC_USER_ID; with
// PARAM_USE_FAKE_IMPLEMENTATION the flag true, or without a configuration
// (logged), the one that accepts every call and does nothing serves.
class AnalyticModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "AnalyticModule";
    static constexpr std::string_view INTERFACE_IANALYTIC_MANAGER = IAnalyticManager::QUALIFIED_NAME;
    static constexpr std::string_view TAVRIN_ANALYTIC_USER_ID = "tavrinAnalyticUserId";
    static constexpr std::string_view PARAM_CONFIGURATION = "param.AnalyticModule.configuration";
    static constexpr std::string_view PARAM_USE_FAKE_IMPLEMENTATION = "param.AnalyticModule.useFakeImplementation";

    AnalyticModule();
    void initialize(app::IApplicationContext& context, platform::data::Dict& params) override;
    platform::data::Value getRealization(std::string_view key) const override;

    bool useFakeImplementation() const { return _useFakeImplementation; }

private:
    std::unique_ptr<IAnalyticManager> _analyticManager;
    bool _useFakeImplementation = false;
};

}  // namespace core::analytic
