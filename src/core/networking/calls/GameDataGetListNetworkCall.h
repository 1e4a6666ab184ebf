#pragma once
#include "core/networking/calls/AbstractPlatformNetworkCall.h"

namespace core::networking::calls {

// Reads values of the game's data ("GameData/GetList"); the answer is signed
// over each item's "Key" and "Value". An empty division is "default".
class GameDataGetListNetworkCall : public AbstractPlatformNetworkCall {
public:
    GameDataGetListNetworkCall(Text gameDivision, Text keys, CallBack callback = nullptr, bool useCachedData = true,
                               bool preventDuplicateSends = true);
    // Adds "externalGameId" (the "gameKey" setting), "gameDivision" and "keys".
    void setServiceParams(std::shared_ptr<ServiceParams> params) override;
    platform::data::List identityValues() const override;

protected:
    platform::data::List signatureKeys(const platform::data::Value& result) const override {
        return listFields(result, {"Key", "Value"});
    }

private:
    std::string _gameDivision;
    Text _keys;
};

}  // namespace core::networking::calls
