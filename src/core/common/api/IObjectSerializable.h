#pragma once
#include "platform/data/Value.h"

namespace core::common::api {

class IObjectSerializable {
public:
    virtual ~IObjectSerializable() = default;
    // The object's wire form: a text-keyed tree of values.
    virtual platform::data::Value serializeObject() const = 0;
};

}  // namespace core::common::api
