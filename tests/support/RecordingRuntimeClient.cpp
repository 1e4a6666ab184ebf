/*
 * Formats runtime callbacks as text lines in calls, so that a test can compare a whole sequence of
 * them at once.
 */
#include "RecordingRuntimeClient.h"

namespace testsupport {

namespace {
// Trims the six decimals of std::to_string: 10.5 goes from "10.500000" to "10.5", and 10 from
// "10.000000" through "10." to "10".
std::string num(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

void RecordingRuntimeClient::onFrame(int64_t elapsedMs) {
    if (recordFrames) calls.push_back("frame " + std::to_string(elapsedMs));
    // Runs even when frame lines are switched off, and after the line is written, so whatever the
    // hook records follows its frame.
    if (onFrameHook) onFrameHook();
}

void RecordingRuntimeClient::onTouch(platform::runtime::TouchPhase phase, float x, float y) {
    calls.push_back(std::string("touch ") + platform::runtime::touchPhaseName(phase) + " " + num(x) + " " + num(y));
}

void RecordingRuntimeClient::onKey(bool down, uint32_t keyCode) {
    calls.push_back(std::string("key ") + (down ? "down " : "up ") + std::to_string(keyCode));
}

void RecordingRuntimeClient::onResize(int width, int height) {
    calls.push_back("resize " + std::to_string(width) + " " + std::to_string(height));
}

void RecordingRuntimeClient::onRender() {
    if (recordRenders) calls.push_back("render");
}

}  // namespace testsupport
