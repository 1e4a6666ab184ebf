/*
 * Flattens an optional list of unit keys into the one "keys" parameter of a read call, once, while
 * the call is being built.
 */
#include "core/networking/calls/PurchasableUnitGetListNetworkCall.h"

#include "core/networking/NetworkCallTypes.h"

namespace core::networking::calls {

namespace {
// No list and an empty list both give ""; {"a", "b"} gives "a,b". Keys go in unescaped, so a key
// must hold no comma of its own.
std::string joined(const std::optional<std::vector<std::string>>& keys) {
    std::string out;
    if (keys)
        for (size_t i = 0; i < keys->size(); ++i) out += (i ? "," : "") + (*keys)[i];
    return out;
}
}  // namespace

PurchasableUnitGetListNetworkCall::PurchasableUnitGetListNetworkCall(const std::optional<std::vector<std::string>>& keys,
                                                                     CallBack callback, bool useCachedData,
                                                                     bool preventDuplicateSends)
    : AbstractPlatformNetworkCall(NetworkCallTypes::GET_PURCHASABLE_UNITS_BY_KEYS, {{"keys", platform::data::Value(joined(keys))}},
                                  std::move(callback), useCachedData, preventDuplicateSends) {}

}  // namespace core::networking::calls
