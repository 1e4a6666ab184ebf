/*
 * Signals that registered modules depend on names nobody registered.
 */
#pragma once
#include "core/modules/ModuleError.h"

namespace core::modules {

class MissedModulesError : public ModuleError {
public:
    using ModuleError::ModuleError;
};

}  // namespace core::modules
