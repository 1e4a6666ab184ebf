#pragma once
// A fallback registry of services keyed by the qualified name of their type.
#include <string_view>

#include "core/common/api/TypeKey.h"
#include "platform/data/Value.h"

namespace core::app {

class IRealizationProvider {
public:
    static constexpr std::string_view QUALIFIED_NAME = "core::app::IRealizationProvider";

    virtual ~IRealizationProvider() = default;
    // The object stored under that key, or null.
    virtual platform::data::Value getRealizationByName(std::string_view name) const = 0;
    // Stores the object under the key; a second object for one key replaces the first in place.
    virtual void addRealizationByName(std::string_view name, platform::data::Value object) = 0;
    virtual void clear() = 0;

    template <common::api::HasQualifiedName T>
    T* getRealization() const {
        return getRealizationByName(T::QUALIFIED_NAME).template as<T>();
    }
    template <common::api::HasQualifiedName T>
    void addRealization(T* object) {
        addRealizationByName(T::QUALIFIED_NAME, platform::data::Value::ref<T>(object));
    }
};

}  // namespace core::app
