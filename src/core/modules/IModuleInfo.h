/*
 * Describes a module to the registrator: its name, version and dependencies, and its changeable
 * state.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/modules/ModuleState.h"

namespace core::modules {

class IModuleInfo {
public:
    virtual ~IModuleInfo() = default;
    virtual const std::string& getName() const = 0;
    // None when the module sets no version.
    virtual const std::optional<std::string>& getVersion() const = 0;
    // Returned by mutable reference, because the registrator writes the state through it.
    virtual ModuleState& getModuleState() = 0;
    virtual const std::vector<std::string>& getDependencies() const = 0;
};

}  // namespace core::modules
