#pragma once
#include "platform/data/Value.h"

namespace core::common::api {

class IObjectDeserializable {
public:
    virtual ~IObjectDeserializable() = default;
    // Fills the object from a text-keyed tree of values.
    virtual void deserializeObject(const platform::data::Value& object) = 0;
};

}  // namespace core::common::api
