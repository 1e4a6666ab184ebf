/*
 * Gives each window state as one shared object with its own text and code, made when its accessor
 * is first called and the same at every later call.
 */
#pragma once
#include "tavrin/analytics/sdk/impl/model/EnumBase.h"

namespace tavrin::analytics::sdk::impl::model {

// The display state of the app's window, as the environment reports it.
class WindowState final : public EnumBase {
public:
    // The codes run from 1 to 6 without repeats, so toInt() identifies a state here.
    static const WindowState& FullScreenLandscape() { static const WindowState m("FullScreenLandscape", 1); return m; }
    static const WindowState& FullScreenPortrait() { static const WindowState m("FullScreenPortrait", 2); return m; }
    static const WindowState& Filled() { static const WindowState m("Filled", 3); return m; }
    static const WindowState& Snapped() { static const WindowState m("Snapped", 4); return m; }
    static const WindowState& Window() { static const WindowState m("Window", 5); return m; }
    // Undefined has code 6, so a code of 0 matches no member.
    static const WindowState& Undefined() { static const WindowState m("Undefined", 6); return m; }

    using EnumBase::EnumBase;
};

}  // namespace tavrin::analytics::sdk::impl::model
