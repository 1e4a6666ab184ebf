#pragma once
// The error sink. With the defaults every report is dropped; a build may switch
// on debugMode (every report throws) or set a callback.
#include <functional>
#include <string>
#include <string_view>

#include "core/common/api/Error.h"

namespace core::common::logger {

class ErrorLog {
public:
    static constexpr std::string_view THIS_CLASS_HAS_ALREADY_BEEN_INITIALISED = "this class has already been initialised";
    static constexpr std::string_view THIS_CLASS_HAS_ALREADY_BEEN_CREATED = "this class has already been created";

    static inline bool debugMode = false;
    static inline std::function<void(const std::string&)> callback;

    // Throws an Error with the message in debug mode; otherwise hands the
    // callback the error's text form; otherwise does nothing.
    static void add(std::string_view message);
};

}  // namespace core::common::logger
