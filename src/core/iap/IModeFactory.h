#pragma once
#include <cstdint>
#include <memory>

namespace core::iap {

class IIAPManager;
class IMode;

class IModeFactory {
public:
    virtual ~IModeFactory() = default;
    virtual void setIAPManager(IIAPManager* manager) = 0;
    virtual int32_t getDefaultMode() = 0;
    // Null for an id the factory does not know.
    virtual std::unique_ptr<IMode> createMode(int32_t id) = 0;
};

}  // namespace core::iap
