#pragma once
#include <memory>
#include <optional>
#include <string_view>

#include "core/poolmanager/IPoolable.h"

namespace core::poolmanager {

class IObjectFactory {
public:
    virtual ~IObjectFactory() = default;
    // A new object for the pool of that type key and info, or null when the
    // factory does not know the pair.
    virtual std::shared_ptr<IPoolable> createObject(std::string_view type, std::optional<std::string_view> info) = 0;
};

}  // namespace core::poolmanager
