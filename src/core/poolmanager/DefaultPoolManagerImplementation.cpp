/*
 * Keeps one Pool for each pool id and passes requests on to it. Registration builds the id from
 * type key and info, and getObject() finds the pool by the same pair. returnObject() takes the
 * pair from the object itself, so what an object reports must match a registered pool. Asking for
 * or giving back to an unregistered pool throws, while the queries do not.
 */
#include "core/poolmanager/DefaultPoolManagerImplementation.h"

#include "core/poolmanager/PoolNotRegistredError.h"

namespace core::poolmanager {

// Copies type and info into strings, since the caller's views may end after the call. The new pool
// starts empty; its first objects are made by the first getObject().
void DefaultPoolManagerImplementation::registerObjectPool(std::string_view type, PoolInfo info, IObjectFactory* factory,
                                                          int32_t initialCapacity, int32_t increment) {
    std::optional<std::string> ownInfo = info ? std::optional<std::string>(std::string(*info)) : std::nullopt;
    _pools.put(poolId(type, info),
               std::make_shared<Pool>(std::string(type), std::move(ownInfo), factory, initialCapacity, increment));
}

// Registers every pairing: two types with three infos make six pools. An empty `infos` registers
// nothing, so a pool without info needs a nullopt entry.
void DefaultPoolManagerImplementation::registerObjectPoolMulti(const std::vector<std::string>& types,
                                                               const std::vector<std::optional<std::string>>& infos,
                                                               IObjectFactory* factory, int32_t initialCapacity,
                                                               int32_t increment) {
    for (const std::string& type : types)
        for (const std::optional<std::string>& info : infos)
            registerObjectPool(type, info ? PoolInfo(*info) : std::nullopt, factory, initialCapacity, increment);
}

bool DefaultPoolManagerImplementation::isObjectPoolRegistered(std::string_view type, PoolInfo info) const {
    return _pools.has(poolId(type, info));
}

// Gives the type key alone, without the info part of the pool id.
std::string DefaultPoolManagerImplementation::getObjectTypeForObject(const IPoolable& value) const {
    return std::string(value.getQualifiedClassName());
}

std::shared_ptr<Pool> DefaultPoolManagerImplementation::poolFor(std::string_view type, PoolInfo info) const {
    const std::string id = poolId(type, info);
    std::shared_ptr<Pool> pool = _pools.get(id);
    // The error carries the full id, such as "Bullet_red" for type "Bullet" with info "red".
    if (!pool) throw PoolNotRegistredError::forPool(id);
    return pool;  // held by the caller, so a re-registration inside a hook cannot free it mid-call
}

std::shared_ptr<IPoolable> DefaultPoolManagerImplementation::getObject(std::string_view type, PoolInfo info) {
    return poolFor(type, info)->getObject();
}

void DefaultPoolManagerImplementation::returnObject(IPoolable& object) {
    // The string must stay in this local, because the PoolInfo below is only a view into it.
    const std::optional<std::string> info = object.getObjectInfo();
    poolFor(object.getQualifiedClassName(), info ? PoolInfo(*info) : std::nullopt)->returnObject(object);
}

void DefaultPoolManagerImplementation::clear() {
    for (int i = 0; i < _pools.getKeysCount(); ++i) _pools.getValueAt(i)->clear();
}

// Unlike getObject(), this answers for an unknown pool instead of throwing.
size_t DefaultPoolManagerImplementation::freeCount(std::string_view type, PoolInfo info) const {
    std::shared_ptr<Pool> pool = _pools.get(poolId(type, info));
    return pool ? pool->freeCount() : 0;
}

}  // namespace core::poolmanager
