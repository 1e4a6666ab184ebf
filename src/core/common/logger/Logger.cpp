/*
 * Passes finished lines to the platform log on one channel, at info or debug level.
 */
#include "core/common/logger/Logger.h"

#include "platform/log/Log.h"

namespace core::common::logger {

void Logger::write(const std::string& line) { platform::log::info(CHANNEL, line); }

void Logger::trace(std::string_view line) { platform::log::debug(CHANNEL, line); }

}  // namespace core::common::logger
