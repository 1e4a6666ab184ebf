#pragma once
#include <string>

#include "core/iap/BaseIAPManager.h"

namespace core::iap {

// The purchase manager of the device build; it keeps the billing public key
// it was made with (nothing reads it).
class AndroidIAPManager : public BaseIAPManager {
public:
    explicit AndroidIAPManager(std::string appKey) : _appKey(std::move(appKey)) {}

private:
    std::string _appKey;
};

}  // namespace core::iap
