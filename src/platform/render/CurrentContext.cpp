/*
 * Holds the process's current GPU context and the dictionary of caches tied to it.
 */
#include "platform/render/CurrentContext.h"

#include "platform/render/GpuError.h"

namespace platform::render {
namespace {
IGpuContext* g_context = nullptr;
data::Dict& dict() {
    static data::Dict d;
    return d;
}
}  // namespace

// Counts from 1, so 0 can stand for no generation.
uint64_t IGpuContext::nextGeneration() {
    static uint64_t next = 0;
    return ++next;
}

IGpuContext* currentContext() { return g_context; }

void setCurrentContext(IGpuContext* context) {
    // Setting the same context again keeps its caches.
    if (context != g_context) dict().clear();
    g_context = context;
}

IGpuContext& requireContext() {
    if (!g_context || g_context->isLost()) throw MissingContextError();
    return *g_context;
}

data::Dict& contextData() { return dict(); }

}  // namespace platform::render
