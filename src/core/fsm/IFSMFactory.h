#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/fsm/IFSM.h"
#include "core/fsm/IFSMConfiguration.h"

namespace core::fsm {

class IFSMFactory {
public:
    static constexpr std::string_view QUALIFIED_NAME = "core::fsm::IFSMFactory";

    virtual ~IFSMFactory() = default;
    // A new machine, validated and already in its initial state (whose enter
    // has run). Its changes are announced on the bus under the topic.
    virtual std::shared_ptr<IFSM> createFSM(std::string name, const IFSMConfiguration& configuration,
                                            std::optional<std::string> topic = std::nullopt) = 0;
};

}  // namespace core::fsm
