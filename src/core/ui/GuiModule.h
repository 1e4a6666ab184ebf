#pragma once
#include <memory>
#include <string_view>

#include "core/modules/BaseModule.h"
#include "core/ui/guiSystem/GuiBuilder.h"

namespace core::ui {

// Offers the GUI builder (IGuiBuilder) over the context's texture manager;
// ready at once.
class GuiModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "GUI MODULE";

    GuiModule();
    void initialize(app::IApplicationContext& context, platform::data::Dict& params) override;
    platform::data::Value getRealization(std::string_view key) const override;
    // Drops the builder.
    void destroy() override;

private:
    std::unique_ptr<guiSystem::GuiBuilder> _builder;
};

}  // namespace core::ui
