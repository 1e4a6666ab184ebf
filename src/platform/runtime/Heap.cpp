#include "platform/runtime/Heap.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>

namespace platform::runtime {

void Heap::returnLargeBlocks() {
    static const bool done = [] {
        // glibc maps a block of 128 KB or more on its own, and unmaps it when
        // it is freed; but every such free raises that threshold to the
        // block's size (up to 32 MB), so the next atlas file, decoded image
        // or texture store of the same size comes from the main heap instead.
        // There it stays: the heap gives memory back only from its top, and
        // whatever was allocated after the block holds the top in place, so
        // each load and unload of a texture set leaves its buffers behind as
        // free but resident memory. A threshold set here is fixed (glibc no
        // longer moves it): every large block, ours and the GL driver's,
        // comes from its own mapping and goes back to the system when freed.
        mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK_BYTES);
        return true;
    }();
    (void)done;
}

double Heap::residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace platform::runtime
