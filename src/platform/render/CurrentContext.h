#pragma once
#include "platform/data/Value.h"
#include "platform/render/IGpuContext.h"

namespace platform::render {

// The GPU context the scene draws with (one per process), or null before the
// renderer starts.
IGpuContext* currentContext();
void setCurrentContext(IGpuContext* context);
// The current context; throws MissingContextError when there is none or it is lost.
IGpuContext& requireContext();
// A dictionary that lives with the current context: cleared whenever another
// context becomes current. Objects keep per-context caches in it.
data::Dict& contextData();

}  // namespace platform::render
