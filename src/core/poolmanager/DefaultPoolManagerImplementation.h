/*
 * Declares the pool manager that stores its pools in a map by id. Callers register a pool before
 * they get or return objects, and each object finds its way back through its own type key and
 * info.
 */
#pragma once
#include <memory>

#include "core/poolmanager/IPoolManager.h"
#include "core/poolmanager/Pool.h"
#include "util/SimpleMap.h"

namespace core::poolmanager {

// The using lines are needed because the overrides below would otherwise hide the base class
// templates of the same names, such as getObject<T>().
class DefaultPoolManagerImplementation : public IPoolManager {
public:
    using IPoolManager::getObject;
    using IPoolManager::isObjectPoolRegistered;
    using IPoolManager::registerObjectPool;

    void registerObjectPool(std::string_view type, PoolInfo info, IObjectFactory* factory, int32_t initialCapacity = 0,
                            int32_t increment = 1) override;
    void registerObjectPoolMulti(const std::vector<std::string>& types, const std::vector<std::optional<std::string>>& infos,
                                 IObjectFactory* factory, int32_t initialCapacity = 0, int32_t increment = 1) override;
    bool isObjectPoolRegistered(std::string_view type, PoolInfo info) const override;
    std::string getObjectTypeForObject(const IPoolable& value) const override;
    std::shared_ptr<IPoolable> getObject(std::string_view type, PoolInfo info = std::nullopt) override;
    void returnObject(IPoolable& object) override;

    // Empties every pool; the registrations stay.
    void clear();

    // Free objects in the pool of that id (0 when none is registered).
    size_t freeCount(std::string_view type, PoolInfo info) const;

private:
    // Throws PoolNotRegistredError for an unknown pair, so callers need no null check.
    std::shared_ptr<Pool> poolFor(std::string_view type, PoolInfo info) const;

    // Keyed by poolId(type, info).
    util::SimpleMap<std::shared_ptr<Pool>> _pools;
};

}  // namespace core::poolmanager
