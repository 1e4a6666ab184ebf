/*
 * Writes tutorial callbacks as "fue." lines into a log the test owns, and installs a factory that
 * makes such controllers. Several controllers, or other recorders, can share one log, which then
 * shows the order of calls across them.
 */
#pragma once
#include <string>
#include <vector>

#include "zintaro/gameplay/core/IFueController.h"

namespace testsupport {

// Records the board's calls into the tutorial controller, in order.
class RecordingFueController : public zintaro::gameplay::core::IFueController {
public:
    // The log is borrowed: it must not be null and must outlive the controller.
    explicit RecordingFueController(std::vector<std::string>* log) : _log(log) {}
    void levelStarted() override { _log->push_back("fue.levelStarted"); }
    bool allowUsePowerUp() override {
        _log->push_back("fue.allowUsePowerUp");
        return allowPowerups;
    }
    void moveExecuted() override { _log->push_back("fue.moveExecuted"); }
    void moveEnded() override { _log->push_back("fue.moveEnded"); }
    void powerupBarFilled() override { _log->push_back("fue.powerupBarFilled"); }
    // The answer allowUsePowerUp() gives; the question is logged whether it is granted or refused.
    bool allowPowerups = true;

private:
    std::vector<std::string>* _log;
};

// Makes every board created in its scope get a recording tutorial controller.
class FueControllerScope {
public:
    explicit FueControllerScope(std::vector<std::string>* log) {
        zintaro::gameplay::core::IFueController::setFactory([log] { return std::make_unique<RecordingFueController>(log); });
    }
    // Clears the factory instead of restoring an earlier one, so an inner scope's end also ends an
    // outer one's effect.
    ~FueControllerScope() { zintaro::gameplay::core::IFueController::setFactory(nullptr); }
    FueControllerScope(const FueControllerScope&) = delete;
    FueControllerScope& operator=(const FueControllerScope&) = delete;
};

}  // namespace testsupport
