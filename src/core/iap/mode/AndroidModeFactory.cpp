/*
 * Builds the device modes from the key, package and manager the factory holds. Only the online
 * mode is given the service parameters, so the other modes made here have no verification URL.
 */
#include "core/iap/mode/AndroidModeFactory.h"

#include "core/iap/mode/AndroidModeOnline.h"

namespace core::iap::mode {

std::unique_ptr<IMode> AndroidModeFactory::createOnlineProcessingMode() {
    return std::make_unique<AndroidModeOnline>(_appKey, _appPackage, _manager, _serviceParams);
}

std::unique_ptr<IMode> AndroidModeFactory::createTestSuccessMode() {
    return std::make_unique<AndroidModeTestSuccess>(_appKey, _appPackage, _manager);
}

std::unique_ptr<IMode> AndroidModeFactory::createTestFailedMode() {
    return std::make_unique<AndroidModeTestSuccess>(_appKey, _appPackage, _manager);
}

}  // namespace core::iap::mode
