#pragma once
// The difficulty curve: the win rate by level of both players, as a PNG.
#include <string>

#include "Rate.h"

namespace levels {

// Draws the rating's curve: one line per player, the zones, their medians and
// targets. False with `error` set when the picture cannot be written.
bool drawCurve(const Rating& rating, const std::string& png, std::string& error);

}  // namespace levels
