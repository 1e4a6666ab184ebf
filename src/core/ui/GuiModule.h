#pragma once
#include <string_view>

#include "core/modules/BaseModule.h"

namespace core::ui {

// The GUI builder's module. The builder itself is not part of the game yet:
// the module reports ready at once and offers no service.
class GuiModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "GUI MODULE";

    GuiModule();
    void initialize(app::IApplicationContext& context, platform::data::Dict& params) override;
};

}  // namespace core::ui
