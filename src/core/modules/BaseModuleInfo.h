#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/modules/IModuleInfo.h"

namespace core::modules {

// A module's metadata; subclasses set the version and add dependencies in
// their constructors.
class BaseModuleInfo : public IModuleInfo {
public:
    explicit BaseModuleInfo(std::string name) : _name(std::move(name)) {}

    const std::string& getName() const override { return _name; }
    const std::optional<std::string>& getVersion() const override { return _version; }
    ModuleState& getModuleState() override { return _state; }
    const std::vector<std::string>& getDependencies() const override { return _dependences; }

protected:
    // Appends the name unless it is listed already.
    void addDependency(const std::string& name);

    std::vector<std::string> _dependences;
    std::optional<std::string> _version;

private:
    std::string _name;
    ModuleState _state;
};

}  // namespace core::modules
