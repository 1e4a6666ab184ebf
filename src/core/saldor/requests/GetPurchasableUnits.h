#pragma once
#include <vector>

#include "core/saldor/entities/InventoryPackEntity.h"
#include "core/saldor/requests/AbstractCommunicationRequest.h"

namespace core::saldor::requests {

// Reads the packs of the page's store. Completes at once, posting nothing,
// when the configuration's isStore is off.
class GetPurchasableUnits : public AbstractCommunicationRequest {
public:
    static constexpr const char* REQUEST_ID = "store_get_pu";
    static constexpr const char* REQUEST_CALLBACK_ID = "store_get_pu_result";

    GetPurchasableUnits();
    void execute() override;
    // successed: error code 0; every element of the "result" list becomes a
    // pack, whatever the error code.
    void externalCallBack(const std::optional<std::string>& message = std::nullopt) override;

    bool successed() const { return _successed; }
    const std::vector<entities::InventoryPackEntity>& items() const { return _items; }

protected:
    std::string fieldsText() const override;

private:
    bool _successed = false;
    std::vector<entities::InventoryPackEntity> _items;
};

}  // namespace core::saldor::requests
