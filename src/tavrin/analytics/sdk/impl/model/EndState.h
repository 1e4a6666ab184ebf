#pragma once
#include "tavrin/analytics/sdk/impl/model/EnumBase.h"

namespace tavrin::analytics::sdk::impl::model {

// A closed enumeration (code 0): its members are the only objects of the
// type and are compared by identity.
class EndState final : public EnumBase {
public:
    static const EndState& Undefined() {
        static const EndState member("Undefined");
        return member;
    }
    static const EndState& Quit() {
        static const EndState member("Quit");
        return member;
    }
    static const EndState& Succeeded() {
        static const EndState member("Succeeded");
        return member;
    }
    static const EndState& Failed() {
        static const EndState member("Failed");
        return member;
    }
    static const EndState& Replay() {
        static const EndState member("Replay");
        return member;
    }

private:
    using EnumBase::EnumBase;
};

}  // namespace tavrin::analytics::sdk::impl::model
