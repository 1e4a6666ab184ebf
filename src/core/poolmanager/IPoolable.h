#pragma once
// An object that lives in a pool of the pool manager. Pooled objects are held
// by shared_ptr, so the pool can keep an object that is given back to it.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace core::poolmanager {

class IPoolable : public std::enable_shared_from_this<IPoolable> {
public:
    virtual ~IPoolable() = default;
    // The info part of the pool the object belongs to (none for a pool without info).
    virtual std::optional<std::string> getObjectInfo() const = 0;
    // Reset hook, called each time the object is given back.
    virtual void onReturnToPool() = 0;
    // Called each time the object is handed out.
    virtual void onGetFromPool() = 0;
    // The type key of the object's class (its QUALIFIED_NAME); pools take
    // objects back by it.
    virtual std::string_view getQualifiedClassName() const = 0;
};

}  // namespace core::poolmanager
