#pragma once
#include <memory>
#include <vector>

namespace platform::events {

// A list a call needs for as long as it runs (a snapshot of listeners, a
// bubble chain, the targets of a broadcast, the tweens of a step), taken from
// a pool of lists kept per nesting depth: they keep their capacity, so once a
// frame has been run a frame like it allocates nothing. The list is emptied
// when the call ends.
template <class T>
class Scratch {
public:
    Scratch() : _list(take()) {}
    ~Scratch() {
        _list.clear();
        --depth();
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::vector<T>& operator*() { return _list; }
    std::vector<T>* operator->() { return &_list; }

private:
    static std::vector<T>& take() {
        auto& lists = pool();
        if (depth() == lists.size()) lists.push_back(std::make_unique<std::vector<T>>());
        return *lists[depth()++];
    }
    // Never freed: a list may be asked for while statics are torn down.
    static std::vector<std::unique_ptr<std::vector<T>>>& pool() {
        thread_local auto* lists = new std::vector<std::unique_ptr<std::vector<T>>>;
        return *lists;
    }
    static size_t& depth() {
        thread_local size_t d = 0;
        return d;
    }

    std::vector<T>& _list;
};

}  // namespace platform::events
