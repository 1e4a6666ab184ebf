/*
 * Reports an error message; in debug mode it throws before the callback is considered.
 */
#include "core/common/logger/ErrorLog.h"

namespace core::common::logger {

void ErrorLog::add(std::string_view message) {
    if (debugMode) throw api::Error(std::string(message));
    if (callback) callback("Error: " + std::string(message));
}

}  // namespace core::common::logger
