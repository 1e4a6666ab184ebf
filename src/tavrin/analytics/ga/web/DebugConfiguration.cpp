/*
 * Writes a trace line to the shared log behind a "GA " prefix, or drops it while inactive.
 */
#include "tavrin/analytics/ga/web/DebugConfiguration.h"

#include <string>

#include "core/common/logger/Logger.h"

namespace tavrin::analytics::ga::web {

void DebugConfiguration::trace(std::string_view line) const {
    if (active) core::common::logger::Logger::log("GA " + std::string(line));
}

}  // namespace tavrin::analytics::ga::web
