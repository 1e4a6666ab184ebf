#pragma once
#include "tavrin/analytics/sdk/impl/model/EnumBase.h"

namespace tavrin::analytics::sdk::impl::model {

// A closed enumeration (code 0): its members are the only objects of the
// type and are compared by identity.
class AsyncStatus final : public EnumBase {
public:
    static const AsyncStatus& Started() {
        static const AsyncStatus member("Started");
        return member;
    }
    static const AsyncStatus& Completed() {
        static const AsyncStatus member("Completed");
        return member;
    }
    static const AsyncStatus& Canceled() {
        static const AsyncStatus member("Canceled");
        return member;
    }
    static const AsyncStatus& Exception() {
        static const AsyncStatus member("Exception");
        return member;
    }

private:
    using EnumBase::EnumBase;
};

}  // namespace tavrin::analytics::sdk::impl::model
