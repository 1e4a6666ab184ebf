#pragma once
#include <memory>
#include <vector>

#include "platform/scene/Image.h"
#include "platform/tween/IAnimatable.h"

namespace platform::scene {

// An image that steps through frames at a frame rate. It moves only when its
// owner calls advanceTime; at the end of a run that does not loop it stops on
// the last frame and dispatches "complete" (with looping, once per pass).
class MovieClip : public Image, public tween::IAnimatable {
public:
    // Throws std::invalid_argument for no frames or a frame rate of 0 or less.
    MovieClip(std::vector<std::shared_ptr<texture::Texture>> frames, float fps = 12);

    int numFrames() const { return int(_frames.size()); }
    int currentFrame() const { return _current; }
    // Shows that frame (clamped to the frames) and starts its time there.
    void setCurrentFrame(int frame);
    float fps() const { return _fps; }
    void setFps(float fps);
    bool loop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }
    // Length of one pass in seconds.
    float totalTime() const { return float(_frames.size()) / _fps; }
    float currentTime() const { return _time; }

    void play() { _playing = true; }
    void pause() { _playing = false; }
    // Pauses and goes back to the first frame.
    void stop();
    bool isPlaying() const { return _playing && !isComplete(); }
    // Stopped on the last frame of a run that does not loop.
    bool isComplete() const;

    void advanceTime(double seconds) override;

private:
    void showFrame(int frame);
    std::vector<std::shared_ptr<texture::Texture>> _frames;
    float _fps;
    float _time = 0;
    int _current = 0;
    bool _loop = true;
    bool _playing = true;
};

}  // namespace platform::scene
