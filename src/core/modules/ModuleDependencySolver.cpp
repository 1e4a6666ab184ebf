/*
 * Orders modules by repeatedly taking the names whose dependency set is empty.
 * addModuleDependency() fills the map; solve() then alternates getLeaves() and removeLeaves() on
 * it until no leaf is left.
 */
#include "core/modules/ModuleDependencySolver.h"

#include "core/modules/CyclicModuleDependencyError.h"

namespace core::modules {

void ModuleDependencySolver::addModuleDependency(const std::string& name, const std::vector<std::string>& dependencies) {
    // A name added twice keeps one set, and the new dependencies join it.
    std::shared_ptr<util::SimpleMap<std::string>> set = _dependencies.get(name);
    if (!set) {
        set = std::make_shared<util::SimpleMap<std::string>>();
        _dependencies.put(name, set);
    }
    for (const std::string& d : dependencies) set->put(d, d);
}

std::vector<std::string> ModuleDependencySolver::getLeaves() const {
    std::vector<std::string> leaves;
    for (int i = 0; i < _dependencies.getKeysCount(); ++i)
        if (_dependencies.getValueAt(i)->getKeysCount() == 0) leaves.push_back(_dependencies.getKeyAt(i));
    return leaves;
}

void ModuleDependencySolver::removeLeaves(const std::vector<std::string>& leaves) {
    // Taken leaves leave the map and then the remaining sets, which is what turns their dependents
    // into the next leaves.
    for (const std::string& leaf : leaves) _dependencies.remove(leaf);
    for (int i = 0; i < _dependencies.getKeysCount(); ++i)
        for (const std::string& leaf : leaves) _dependencies.getValueAt(i)->remove(leaf);
}

std::vector<std::string> ModuleDependencySolver::solve() {
    std::vector<std::string> result;
    // If A needs B and B needs C, the rounds yield C, then B, then A.
    for (std::vector<std::string> leaves = getLeaves(); !leaves.empty(); leaves = getLeaves()) {
        result.insert(result.end(), leaves.begin(), leaves.end());
        removeLeaves(leaves);
    }
    // What remains is a cycle or depends on one: with A and B needing each other and C needing A,
    // all three are named.
    if (_dependencies.getKeysCount() > 0) {
        std::string names;
        for (int i = 0; i < _dependencies.getKeysCount(); ++i) {
            if (i) names += ',';
            names += _dependencies.getKeyAt(i);
        }
        throw CyclicModuleDependencyError("Problem in following modules: " + names);
    }
    return result;
}

}  // namespace core::modules
