#pragma once

namespace tavrin::analytics::sdk::impl::environment {

// What the environment reads of the app's display stage: its host window's
// state, the device orientation and the size in pixels.
class IStageFacts {
public:
    enum class Display { Normal, Maximized, Minimized };
    enum class Orientation { Default, RotatedRight, RotatedLeft, UpsideDown, Unknown };

    virtual ~IStageFacts() = default;
    virtual Display display() const = 0;
    virtual Orientation orientation() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

}  // namespace tavrin::analytics::sdk::impl::environment
