#pragma once
#include <cstdint>

#include "core/iap/ICommonIAPFunctionality.h"

namespace core::iap {

// One way of doing the store's work; it raises its events on the manager.
class IMode : public ICommonIAPFunctionality {
public:
    virtual void init() = 0;
    virtual void destroy() = 0;
    virtual int32_t getModeId() = 0;
};

}  // namespace core::iap
