#pragma once
#include "tavrin/analytics/sdk/api/IAsyncAction.h"

namespace tavrin {

// A handle whose work is always done: status Completed, no error, and no
// completion event is ever sent.
class FakeAsyncAction final : public analytics::sdk::api::IAsyncAction {
public:
    const analytics::sdk::impl::model::AsyncStatus& status() const override {
        return analytics::sdk::impl::model::AsyncStatus::Completed();
    }
    std::exception_ptr exception() const override { return nullptr; }
    void execute() override {}
    void cancel() override {}
    void destroy() override {}
};

}  // namespace tavrin
