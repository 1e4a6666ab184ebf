#pragma once
#include <memory>
#include <string>

#include "core/iap/mode/DefaultModeFactory.h"

namespace core::networking {
class ServiceParams;
}

namespace core::iap::mode {

// Maps the mode ids to the device modes: 1 the online billing mode, 4 and 8
// the test-success mode (no verification); any other id makes nothing.
class AndroidModeFactory : public DefaultModeFactory {
public:
    AndroidModeFactory(std::string appKey, std::string appPackage, int32_t defaultMode = 1,
                       std::shared_ptr<networking::ServiceParams> serviceParams = nullptr)
        : DefaultModeFactory(defaultMode),
          _appKey(std::move(appKey)),
          _appPackage(std::move(appPackage)),
          _serviceParams(std::move(serviceParams)) {}

protected:
    std::unique_ptr<IMode> createOnlineProcessingMode() override;
    std::unique_ptr<IMode> createTestSuccessMode() override;
    std::unique_ptr<IMode> createTestFailedMode() override;

private:
    std::string _appKey;
    std::string _appPackage;
    std::shared_ptr<networking::ServiceParams> _serviceParams;
};

}  // namespace core::iap::mode
