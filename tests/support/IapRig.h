#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/iap/AndroidIAPManager.h"
#include "core/networking/ServiceParams.h"
#include "platform/data/Value.h"
#include "support/StandinRig.h"

namespace testsupport {

// A purchase manager with the device mode factory over the desktop billing
// stand-in, recording every purchase event it raises.
class IapRig {
public:
    struct Seen {
        std::string type;
        int32_t mode;
        platform::data::Value data;
    };

    explicit IapRig(bool persistent = false) : rig(persistent) {}
    ~IapRig();

    // Builds and starts the manager (mode id, billing key, service parameters).
    void start(int32_t mode = 1, std::string key = StandinRig::billingKey().publicBase64());
    // A signed purchase record as the store makes one.
    static platform::data::Value record(const std::string& productId, const std::string& token,
                                        const std::string& signedProduct = {}, const std::string& signedToken = {});
    std::vector<std::string> types() const;

    StandinRig rig;
    std::shared_ptr<core::networking::ServiceParams> params;
    std::unique_ptr<core::iap::AndroidIAPManager> manager;
    std::vector<Seen> seen;
};

}  // namespace testsupport
