#pragma once
// A registry of pools of reusable objects. A pool is named by a type key (a
// text, or a class through its QUALIFIED_NAME) and an optional info text;
// it fills itself through its factory when empty and hands objects out last
// in, first out.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/api/TypeKey.h"
#include "core/poolmanager/IObjectFactory.h"
#include "core/poolmanager/IPoolable.h"

namespace core::poolmanager {

using PoolInfo = std::optional<std::string_view>;

class IPoolManager {
public:
    static constexpr std::string_view QUALIFIED_NAME = "core::poolmanager::IPoolManager";

    virtual ~IPoolManager() = default;

    // The factory is not owned; it must outlive the pool's use.
    virtual void registerObjectPool(std::string_view type, PoolInfo info, IObjectFactory* factory,
                                    int32_t initialCapacity = 0, int32_t increment = 1) = 0;
    virtual void registerObjectPoolMulti(const std::vector<std::string>& types,
                                         const std::vector<std::optional<std::string>>& infos, IObjectFactory* factory,
                                         int32_t initialCapacity = 0, int32_t increment = 1) = 0;
    virtual bool isObjectPoolRegistered(std::string_view type, PoolInfo info) const = 0;
    virtual std::string getObjectTypeForObject(const IPoolable& value) const = 0;
    virtual std::shared_ptr<IPoolable> getObject(std::string_view type, PoolInfo info = std::nullopt) = 0;
    virtual void returnObject(IPoolable& object) = 0;

    // The same, with the type key taken from a class.
    template <common::api::HasQualifiedName T>
    void registerObjectPool(PoolInfo info, IObjectFactory* factory, int32_t initialCapacity = 0, int32_t increment = 1) {
        registerObjectPool(T::QUALIFIED_NAME, info, factory, initialCapacity, increment);
    }
    template <common::api::HasQualifiedName T>
    bool isObjectPoolRegistered(PoolInfo info) const {
        return isObjectPoolRegistered(T::QUALIFIED_NAME, info);
    }
    // Hands out an object of the class T (null when the pool's factory made another kind).
    template <common::api::HasQualifiedName T>
    std::shared_ptr<T> getObject(PoolInfo info = std::nullopt) {
        return std::dynamic_pointer_cast<T>(getObject(T::QUALIFIED_NAME, info));
    }

    // The pool id: the type key alone, or type key + "_" + info.
    static std::string poolId(std::string_view type, PoolInfo info) {
        std::string id(type);
        if (info) {
            id += '_';
            id += *info;
        }
        return id;
    }
};

}  // namespace core::poolmanager
