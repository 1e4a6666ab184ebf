#pragma once
#include <memory>

#include "core/sounds/ISoundChannel.h"

namespace core::sounds::soundManager {

// The channel of a clip, as the clips and the manager's limit handle it.
class ISoundClipChannel : public ISoundChannel {};

using ISoundClipChannelPtr = std::shared_ptr<ISoundClipChannel>;

}  // namespace core::sounds::soundManager
