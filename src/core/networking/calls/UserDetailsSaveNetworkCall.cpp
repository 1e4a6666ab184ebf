/*
 * Sends a profile record with a signature over its values. The constructor fills the parameters
 * and, in step with them, the list to sign; setServiceParams later makes the signature from that
 * list and adds the user's token.
 */
#include "core/networking/calls/UserDetailsSaveNetworkCall.h"

#include "core/networking/NetworkCallTypes.h"
#include "core/networking/ServiceParams.h"

namespace core::networking::calls {

using platform::data::Value;

UserDetailsSaveNetworkCall::UserDetailsSaveNetworkCall(Text username, Text fullName, Text firstName, Text lastName,
                                                       Text gender, Text birthday, Text email, int32_t subscriptionFlag,
                                                       Text city, Text state, Text country, Text localeKey,
                                                       CallBack callback, bool useCachedData, bool preventDuplicateSends)
    : AbstractPlatformNetworkCall(NetworkCallTypes::USER_DETAILS_SAVE,
                                  {{"username", text(username)},
                                   {"fullName", text(fullName)},
                                   {"firstName", text(firstName)},
                                   {"lastName", text(lastName)},
                                   {"gender", text(gender)},
                                   {"birthday", text(birthday)},
                                   {"email", text(email)},
                                   {"subscriptionFlag", Value(subscriptionFlag)},
                                   {"city", text(city)},
                                   {"state", text(state)},
                                   {"country", text(country)},
                                   {"localeKey", text(localeKey)}},
                                  std::move(callback), useCachedData, preventDuplicateSends) {
    // Follows the order of the parameters above. A field added to the record has to be entered in
    // both places if it is to be signed too. The subscription flag is a number there and text
    // here, so 1 is listed as "1".
    _signParams = {text(username), text(fullName), text(firstName), text(lastName), text(gender), text(birthday),
                   text(email), Value(std::to_string(subscriptionFlag)), text(city), text(state), text(country),
                   text(localeKey)};
}

void UserDetailsSaveNetworkCall::setServiceParams(std::shared_ptr<ServiceParams> params) {
    AbstractPlatformNetworkCall::setServiceParams(std::move(params));
    // Signs before the token is added, so "userAuthToken" comes after "ts" and "sign" among the
    // parameters. The token is not one of the values listed for signing.
    sign();
    setFromService("userAuthToken", ServiceParams::USER_AUTH_TOKEN);
}

}  // namespace core::networking::calls
