#pragma once
#include <stdexcept>

namespace sceneextension::display::graphics {

// A method a subclass must provide was called on the base.
class AbstractMethodError : public std::logic_error {
public:
    AbstractMethodError() : std::logic_error("Method needs to be implemented in subclass") {}
};

}  // namespace sceneextension::display::graphics
