#pragma once
#include "core/common/api/Error.h"

namespace core::fsm {

// A bad machine configuration or a change along a transition that is not configured.
class WrongStateError : public common::api::Error {
public:
    using Error::Error;
};

}  // namespace core::fsm
