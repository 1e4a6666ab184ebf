#pragma once
// The change events of a machine, sent on the bus's general channel before
// and after each change. They come from their pools and go back after the
// dispatch: listeners read the fields during their call only.
#include <string>
#include <string_view>

#include "core/fsm/IState.h"
#include "core/poolmanager/IPoolable.h"
#include "platform/events/Event.h"

namespace core::fsm {

class FSMEvent : public platform::events::Event, public poolmanager::IPoolable {
public:
    static constexpr std::string_view QUALIFIED_NAME = "core::fsm::FSMEvent";
    static constexpr std::string_view BEFORE_STATE_CHANGE = "fsm.beforeStateChange";
    static constexpr std::string_view AFTER_STATE_CHANGE = "fsm.afterStateChange";

    explicit FSMEvent(std::string_view type) : Event(type) {}

    std::optional<std::string> getObjectInfo() const override { return type(); }
    void onReturnToPool() override {
        fromState = nullptr;
        toState = nullptr;
        fsmName.clear();
    }
    void onGetFromPool() override {}
    std::string_view getQualifiedClassName() const override { return QUALIFIED_NAME; }

    IState* fromState = nullptr;
    IState* toState = nullptr;
    std::string fsmName;
};

}  // namespace core::fsm
