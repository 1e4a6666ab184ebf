#pragma once
#include <string>

#include "core/app/preloader/IApplicationPreloaderAction.h"

namespace core::app::preloader {

// An action that completes at once; subclasses override execute() and call
// handleExecutionCompleted/handleExecutionFailed, which also serve directly as
// handlers of other components' events (their argument is ignored).
class BaseApplicationPreloaderAction : public IApplicationPreloaderAction {
public:
    BaseApplicationPreloaderAction(std::string id, double weight) : _id(std::move(id)), _progressWeight(weight) {}

    void execute(IApplicationContext&) override { handleExecutionCompleted(); }
    double getProgressWeight() const override { return _progressWeight; }
    std::string getId() const override { return _id; }
    const std::string& id() const { return _id; }

protected:
    void handleExecutionCompleted(platform::events::Event* = nullptr);
    void handleExecutionFailed(platform::events::Event* = nullptr);

    std::string _id;
    double _progressWeight;
};

}  // namespace core::app::preloader
