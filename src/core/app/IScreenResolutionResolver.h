#pragma once
// Holder of the native stage and of the texture set (1 or 2) that replaces
// "{r}" in asset paths. The stage is an object reference to the runtime's
// native stage.
#include <string_view>

#include "platform/data/Value.h"

namespace core::app {

class IScreenResolutionResolver {
public:
    static constexpr std::string_view QUALIFIED_NAME = "core::app::IScreenResolutionResolver";

    virtual ~IScreenResolutionResolver() = default;
    virtual void setStage(platform::data::Value stage) = 0;
    virtual platform::data::Value getStage() const = 0;
    virtual int getAssetsSubFolderIndexForTextures() const = 0;
    virtual double getTextureScaleX() const = 0;
    virtual double getTextureScaleY() const = 0;
};

}  // namespace core::app
