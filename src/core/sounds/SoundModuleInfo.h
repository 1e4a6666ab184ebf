/*
 * Describes the sound module to the module system: its constructor sets the version and the
 * dependency on the asset module.
 */
#pragma once
#include <string_view>

#include "core/modules/BaseModuleInfo.h"

namespace core::sounds {

class SoundModuleInfo : public modules::BaseModuleInfo {
public:
    static constexpr std::string_view VERSION_1_0_3 = "1.0.3";

    explicit SoundModuleInfo(std::string name) : BaseModuleInfo(std::move(name)) {
        _version = std::string(VERSION_1_0_3);
        addDependency("AssetsModule");
    }
};

}  // namespace core::sounds
