/*
 * Logs why a typed lookup returned null although an object is registered under the key, which the
 * caller could not tell from a missing service.
 */
#include "core/app/IApplicationContext.h"

#include <string>

#include "platform/log/Log.h"

namespace core::app {

void IApplicationContext::reportTypeMismatch(std::string_view key) {
    platform::log::error("context", "The service under " + std::string(key) +
                                        " is not registered as that type (register it with Value::ref<Interface>)");
}

}  // namespace core::app
