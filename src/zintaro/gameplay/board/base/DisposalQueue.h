#pragma once
#include <memory>
#include <vector>

namespace zintaro::gameplay::board::base {

// Objects disposed while a tick or a dispatch may still run their code are
// kept here and freed later, when no call of theirs can be on the stack.
class DisposalQueue {
public:
    void retire(std::shared_ptr<void> object) {
        if (object) _retired.push_back(std::move(object));
    }
    // Frees everything retired so far.
    void release() {
        std::vector<std::shared_ptr<void>> batch;
        batch.swap(_retired);
        batch.clear();
    }
    size_t size() const { return _retired.size(); }

private:
    std::vector<std::shared_ptr<void>> _retired;
};

}  // namespace zintaro::gameplay::board::base
