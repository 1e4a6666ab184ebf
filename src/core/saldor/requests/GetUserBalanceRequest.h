#pragma once
#include "core/saldor/requests/AbstractCommunicationRequest.h"

namespace core::saldor::requests {

// Reads the user's balance from the page's store into userBalance and the
// manager's userBalance. Completes at once, posting nothing, when the
// configuration's isStore is off.
class GetUserBalanceRequest : public AbstractCommunicationRequest {
public:
    static constexpr const char* REQUEST_ID = "store_get_user_balance";
    static constexpr const char* REQUEST_CALLBACK_ID = "store_get_user_balance_result";

    GetUserBalanceRequest();
    void execute() override;
    // On error code 0 with a "result" object: result "balance" (a number or
    // a numeric text) with the fraction cut off; 0 without one.
    void externalCallBack(const std::optional<std::string>& message = std::nullopt) override;

    int userBalance() const { return _userBalance; }

protected:
    std::string fieldsText() const override { return "userBalance=" + std::to_string(_userBalance); }

private:
    int _userBalance = 0;
};

}  // namespace core::saldor::requests
