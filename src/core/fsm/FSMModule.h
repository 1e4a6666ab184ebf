#pragma once
#include <memory>
#include <string_view>

#include "core/fsm/DefaultFSMFactory.h"
#include "core/modules/BaseModule.h"

namespace core::fsm {

// Offers IFSMFactory over the context's bus and pool manager; ready at once.
class FSMModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "FSMModule";
    static constexpr std::string_view INTERFACE_FSMFACTORY = IFSMFactory::QUALIFIED_NAME;

    FSMModule();
    void initialize(app::IApplicationContext& context, platform::data::Dict& params) override;
    platform::data::Value getRealization(std::string_view key) const override;
    // Stops offering the factory; the object stays alive with the module
    // because the event pools still refer to it.
    void destroy() override;

private:
    std::unique_ptr<DefaultFSMFactory> _fsmFactory;
    bool _destroyed = false;
};

}  // namespace core::fsm
