/*
 * Lets an owner end an object's work before its destruction.
 */
#pragma once

namespace tavrin::analytics::sdk::api {

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void dispose() = 0;
};

}  // namespace tavrin::analytics::sdk::api
