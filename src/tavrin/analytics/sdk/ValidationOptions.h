#pragma once
#include "tavrin/analytics/sdk/impl/model/EnumBase.h"

namespace tavrin::analytics::sdk {

// A closed enumeration: its members are the only objects of the type and are
// compared by identity.
class ValidationOptions final : public impl::model::EnumBase {
public:
    static const ValidationOptions& Silent() {
        static const ValidationOptions member("Silent", 1);
        return member;
    }
    static const ValidationOptions& RaiseErrors() {
        static const ValidationOptions member("RaiseErrors", 2);
        return member;
    }

private:
    using EnumBase::EnumBase;
};

}  // namespace tavrin::analytics::sdk
