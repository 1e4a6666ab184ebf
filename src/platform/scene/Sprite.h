#pragma once
#include "platform/scene/DisplayObjectContainer.h"

namespace platform::scene {

// The plain container of the scene.
class Sprite : public DisplayObjectContainer {
public:
    static constexpr std::string_view FLATTEN = "flatten";

    // Announces "flatten" to its listeners (the drawing is batched anyway, so
    // nothing is cached); `unflatten` undoes the flag.
    void flatten();
    void unflatten() { _flattened = false; }
    bool isFlattened() const { return _flattened; }

private:
    bool _flattened = false;
};

}  // namespace platform::scene
