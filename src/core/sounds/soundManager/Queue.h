#pragma once
#include <string>
#include <vector>

#include "core/sounds/PlayBehavior.h"

namespace core::sounds::soundManager {

// The variant picker of one group.
class Queue {
public:
    Queue(std::string groupId, std::vector<std::string> variants, std::string policy = std::string(PlayBehavior::RANDOM));
    // The next pick as the full variant id (group id, "#", variant name); empty
    // when the list is empty.
    std::string next();
    void destroy() { _list.clear(); }
    const std::vector<std::string>& list() const { return _list; }

private:
    std::string _groupId;
    std::vector<std::string> _list;
    std::string _policy;
    size_t _counter = 0;
    std::string _last;
};

}  // namespace core::sounds::soundManager
