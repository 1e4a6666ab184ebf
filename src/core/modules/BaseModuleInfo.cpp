/*
 * Collects a module's dependency names in the order they are added, skipping repeats.
 */
#include "core/modules/BaseModuleInfo.h"

#include <algorithm>

namespace core::modules {

void BaseModuleInfo::addDependency(const std::string& name) {
    if (std::find(_dependences.begin(), _dependences.end(), name) == _dependences.end()) _dependences.push_back(name);
}

}  // namespace core::modules
