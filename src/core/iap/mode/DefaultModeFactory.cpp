/*
 * Turns a mode id into a newly made mode that the caller owns, handing over the manager pointer
 * held at that moment; setIAPManager has to run before createMode, or the mode is built with a
 * null manager.
 */
#include "core/iap/mode/DefaultModeFactory.h"

#include "core/iap/IAPConstants.h"

namespace core::iap::mode {

std::unique_ptr<IMode> DefaultModeFactory::createMode(int32_t id) {
    switch (id) {
        case IAPConstants::MODE_ONLINE_PROCESSING: return createOnlineProcessingMode();
        case IAPConstants::MODE_TEST_SUCCESS: return createTestSuccessMode();
        case IAPConstants::MODE_TEST_FAIL: return createTestFailedMode();
        // Callers have to test for null, since an unknown id raises no error.
        default: return nullptr;
    }
}

std::unique_ptr<IMode> DefaultModeFactory::createOnlineProcessingMode() {
    return std::make_unique<BaseMode>(IAPConstants::MODE_ONLINE_PROCESSING, _manager);
}

std::unique_ptr<IMode> DefaultModeFactory::createTestSuccessMode() {
    return std::make_unique<BaseMode>(IAPConstants::MODE_TEST_SUCCESS, _manager);
}

std::unique_ptr<IMode> DefaultModeFactory::createTestFailedMode() {
    return std::make_unique<BaseMode>(IAPConstants::MODE_TEST_FAIL, _manager);
}

}  // namespace core::iap::mode
