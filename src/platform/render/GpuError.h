#pragma once
#include <stdexcept>
#include <string>

namespace platform::render {

// Thrown when GPU work is asked for while no context exists (or it is lost).
class MissingContextError : public std::runtime_error {
public:
    MissingContextError() : std::runtime_error("No GPU context: the scene has no render context") {}
};

// A shader that does not compile or link; the message holds the compiler log.
class ShaderError : public std::runtime_error {
public:
    explicit ShaderError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace platform::render
