#pragma once
#include "tavrin/analytics/sdk/impl/model/EnumBase.h"

namespace tavrin::analytics::sdk::impl::model {

// A closed enumeration (code 0): its members are the only objects of the
// type and are compared by identity.
class TransactionResult final : public EnumBase {
public:
    static const TransactionResult& Success() {
        static const TransactionResult member("Success");
        return member;
    }
    static const TransactionResult& Cancel() {
        static const TransactionResult member("Cancel");
        return member;
    }
    static const TransactionResult& FailPayment() {
        static const TransactionResult member("FailPayment");
        return member;
    }
    static const TransactionResult& FailTechnical() {
        static const TransactionResult member("FailTechnical");
        return member;
    }

private:
    using EnumBase::EnumBase;
};

}  // namespace tavrin::analytics::sdk::impl::model
