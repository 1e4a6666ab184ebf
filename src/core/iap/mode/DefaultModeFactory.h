#pragma once
#include "core/iap/IModeFactory.h"
#include "core/iap/mode/BaseMode.h"

namespace core::iap::mode {

// Picks the creation step by id: 1 online processing, 4 test success, 8 test
// failure; any other id makes nothing. Each step here makes a BaseMode with
// the id; a derived factory replaces the steps only.
class DefaultModeFactory : public IModeFactory {
public:
    explicit DefaultModeFactory(int32_t defaultMode = 1) : _defaultMode(defaultMode) {}

    void setIAPManager(IIAPManager* manager) override { _manager = manager; }
    int32_t getDefaultMode() override { return _defaultMode; }
    std::unique_ptr<IMode> createMode(int32_t id) override;

protected:
    virtual std::unique_ptr<IMode> createOnlineProcessingMode();
    virtual std::unique_ptr<IMode> createTestSuccessMode();
    virtual std::unique_ptr<IMode> createTestFailedMode();

    IIAPManager* _manager = nullptr;
    int32_t _defaultMode;
};

}  // namespace core::iap::mode
