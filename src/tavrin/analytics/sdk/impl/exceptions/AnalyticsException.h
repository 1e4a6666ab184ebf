/*
 * Roots the SDK's exceptions in std::runtime_error, so a handler for either type also catches
 * EventCorruptedException.
 */
#pragma once
#include <stdexcept>
#include <string>

namespace tavrin::analytics::sdk::impl::exceptions {

// The tracking SDK's error.
class AnalyticsException : public std::runtime_error {
public:
    explicit AnalyticsException(const std::string& message = {}) : std::runtime_error(message) {}
};

}  // namespace tavrin::analytics::sdk::impl::exceptions
