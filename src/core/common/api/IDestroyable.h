#pragma once

namespace core::common::api {

class IDestroyable {
public:
    virtual ~IDestroyable() = default;
    // Releases everything the object holds.
    virtual void destroy() = 0;
};

}  // namespace core::common::api
