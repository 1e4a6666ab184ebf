#pragma once

namespace platform::runtime {

// How the process heap treats large blocks (see Heap.cpp). Called at start by
// every program that reads package files or draws; later calls do nothing.
class Heap {
public:
    static constexpr int LARGE_BLOCK_BYTES = 1 << 20;
    // From now on every block of LARGE_BLOCK_BYTES or more (file contents,
    // pixel buffers, the GL driver's texture storage) is mapped from the
    // system on its own and given back to it when freed.
    static void returnLargeBlocks();
    // The process's resident memory in MB (0 where /proc is missing).
    static double residentMegabytes();
};

}  // namespace platform::runtime
