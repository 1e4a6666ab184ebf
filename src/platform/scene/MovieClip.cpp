/*
 * Turns elapsed time into a frame index and shows that frame's texture through the base image. The
 * time within the pass is the leading state; the current frame follows from it.
 */
#include "platform/scene/MovieClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace platform::scene {
namespace {
// Runs before the base image is built, which needs a texture at once; the list is moved into the
// member only afterwards.
std::shared_ptr<texture::Texture> firstOf(const std::vector<std::shared_ptr<texture::Texture>>& frames) {
    if (frames.empty() || !frames.front()) throw std::invalid_argument("A movie clip needs at least one frame");
    return frames.front();
}
}  // namespace

MovieClip::MovieClip(std::vector<std::shared_ptr<texture::Texture>> frames, float fps)
    : Image(firstOf(frames)), _frames(std::move(frames)), _fps(fps) {
    if (fps <= 0) throw std::invalid_argument("A movie clip needs a frame rate above 0");
    for (const auto& f : _frames)
        if (!f) throw std::invalid_argument("Texture cannot be null");
}

void MovieClip::setFps(float fps) {
    if (fps <= 0) throw std::invalid_argument("A movie clip needs a frame rate above 0");
    // Keeps the position in frames: 0.5 s at 12 fps is frame 6, and at 24 fps that becomes 0.25 s.
    _time = _time * _fps / fps;
    _fps = fps;
}

void MovieClip::showFrame(int frame) {
    _current = frame;
    setTexture(_frames[size_t(frame)]);
}

void MovieClip::setCurrentFrame(int frame) {
    frame = std::clamp(frame, 0, numFrames() - 1);
    _time = float(frame) / _fps;
    showFrame(frame);
}

void MovieClip::stop() {
    _playing = false;
    setCurrentFrame(0);
}

bool MovieClip::isComplete() const { return !_loop && _time >= totalTime(); }

void MovieClip::advanceTime(double seconds) {
    if (!_playing || isDisposed() || seconds <= 0 || isComplete()) return;
    auto keep = shared();
    float total = totalTime();
    _time += float(seconds);
    bool completed = false;
    if (_time >= total) {
        completed = true;
        if (_loop) {
            // The overshoot carries into the next pass: with a total of 1 s, 1.25 becomes 0.25.
            _time = std::fmod(_time, total);
        } else {
            _time = total;
        }
    }
    // The small addition stops rounding from landing just below a whole frame; min keeps it from
    // running past the last one.
    int frame = std::min(numFrames() - 1, int(std::floor(_time * _fps + 1e-4f)));
    if (!_loop && completed) frame = numFrames() - 1;
    if (frame != _current) showFrame(frame);
    // Sent last, when time and frame are settled, and once per call even if the step spans several
    // passes.
    if (completed) dispatchEventWith(events::Event::COMPLETE);
}

}  // namespace platform::scene
