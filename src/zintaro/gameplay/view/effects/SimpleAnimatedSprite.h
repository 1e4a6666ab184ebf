#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/MovieClip.h"

namespace zintaro::gameplay::view::effects {

// A frame animation of atlas regions that moves only when its owner advances
// it (by logic time). At the end of a run that does not loop it calls its
// completion function and, with deleteOnComplete set (the default), takes
// itself off the display; without it, it stays on its last frame.
class SimpleAnimatedSprite : public platform::scene::MovieClip {
public:
    explicit SimpleAnimatedSprite(std::vector<std::shared_ptr<platform::texture::Texture>> frames, float fps = 30);

    bool deleteOnComplete() const { return _deleteOnComplete; }
    void setDeleteOnComplete(bool v) { _deleteOnComplete = v; }
    void setCompleteFunction(std::function<void()> fn) { _completeFunction = std::move(fn); }
    // Ran to its end without looping and asked to be deleted then.
    bool isFinishedForGood() const { return !loop() && isComplete() && _deleteOnComplete; }

    // Stops listening for its completion and drops the callback.
    void dispose() override;

private:
    void onComplete(platform::events::Event& e);

    bool _deleteOnComplete = true;
    std::function<void()> _completeFunction;
};

}  // namespace zintaro::gameplay::view::effects
