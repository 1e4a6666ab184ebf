#pragma once
#include "core/networking/calls/AbstractPlatformNetworkCall.h"

namespace core::networking::calls {

// Reads one value of the game's data ("GameData/Get", GET); the answer's
// object is signed over its "Key" and "Value". An empty division is "default".
class GameDataGetNetworkCall : public AbstractPlatformNetworkCall {
public:
    GameDataGetNetworkCall(Text gameDivision, Text key, CallBack callback = nullptr, bool useCachedData = true,
                           bool preventDuplicateSends = true);
    std::string requestMethod() const override { return "GET"; }
    // Adds "externalGameId" (the "gameKey" setting), "gameDivision" and "key".
    void setServiceParams(std::shared_ptr<ServiceParams> params) override;
    platform::data::List identityValues() const override;

    // None or empty: "default".
    static std::string divisionOf(const Text& gameDivision);

protected:
    platform::data::List signatureKeys(const platform::data::Value& result) const override {
        return objectFields(result, {"Key", "Value"});
    }

private:
    std::string _gameDivision;
    Text _key;
};

}  // namespace core::networking::calls
