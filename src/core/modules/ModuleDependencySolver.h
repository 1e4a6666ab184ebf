#pragma once
#include <memory>
#include <string>
#include <vector>

#include "util/SimpleMap.h"

namespace core::modules {

// Orders modules in dependency layers: first every module without
// dependencies, then every module whose dependencies all lie in earlier
// layers, and so on; registration order within a layer. It empties itself
// while it works, so the order is computed once.
class ModuleDependencySolver {
public:
    void addModuleDependency(const std::string& name, const std::vector<std::string>& dependencies);
    // Throws CyclicModuleDependencyError naming every module left unordered.
    std::vector<std::string> solve();

private:
    std::vector<std::string> getLeaves() const;
    void removeLeaves(const std::vector<std::string>& leaves);

    util::SimpleMap<std::shared_ptr<util::SimpleMap<std::string>>> _dependencies;
};

}  // namespace core::modules
