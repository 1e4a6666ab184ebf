#pragma once
#include "core/common/api/Error.h"

namespace core::modules {

// The base of the module system's errors; all are programming errors.
class ModuleError : public common::api::Error {
public:
    using Error::Error;
};

}  // namespace core::modules
