/*
 * Raises the flag before broadcasting, so listeners already find the sprite flattened.
 */
#include "platform/scene/Sprite.h"

namespace platform::scene {

void Sprite::flatten() {
    _flattened = true;
    broadcastEventWith(FLATTEN);
}

}  // namespace platform::scene
