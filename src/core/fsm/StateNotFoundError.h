#pragma once
#include "core/common/api/Error.h"

namespace core::fsm {

// An unknown state name, or too few states in a configuration.
class StateNotFoundError : public common::api::Error {
public:
    using Error::Error;
};

}  // namespace core::fsm
