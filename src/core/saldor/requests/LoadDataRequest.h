#pragma once
#include "core/saldor/requests/AbstractCommunicationRequest.h"

namespace core::saldor::requests {

// Reads the user's saved data from the page. Completes at once, posting
// nothing, when the configuration's isData is off.
class LoadDataRequest : public AbstractCommunicationRequest {
public:
    static constexpr const char* REQUEST_ID = "data_load";
    static constexpr const char* REQUEST_CALLBACK_ID = "data_load_result";

    LoadDataRequest();
    void execute() override;
    // "data_load_result=<escaped JSON>": on error code 0, successed tells
    // whether result "hash" is the MD5 of result "value" + "_" + the game
    // secret, and value is result "value" percent-decoded.
    void externalCallBack(const std::optional<std::string>& message = std::nullopt) override;

    bool successed() const { return _successed; }
    const std::optional<std::string>& value() const { return _value; }

protected:
    std::string fieldsText() const override;

private:
    bool _successed = false;
    std::optional<std::string> _value;
};

}  // namespace core::saldor::requests
