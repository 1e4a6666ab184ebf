#pragma once
#include "tavrin/analytics/sdk/impl/model/EnumBase.h"

namespace tavrin::analytics::sdk::impl::model {

// A closed enumeration (code 0): its members are the only objects of the
// type and are compared by identity.
class Gender final : public EnumBase {
public:
    static const Gender& Male() {
        static const Gender member("Male");
        return member;
    }
    static const Gender& Female() {
        static const Gender member("Female");
        return member;
    }

private:
    using EnumBase::EnumBase;
};

}  // namespace tavrin::analytics::sdk::impl::model
