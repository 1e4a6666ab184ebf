#pragma once
#include <memory>
#include <string>

#include "platform/runtime/RgbaImage.h"

struct SDL_Window;

namespace platform::runtime {

// An SDL window with a GL ES 2-level context made current (through libepoxy).
// It asks for an OpenGL ES 2.0 context and falls back to a desktop GL 2.1
// compatibility context when ES is not offered. Usable on its own, e.g. by
// tests that render reference images on the offscreen driver.
class GLWindow {
public:
    struct Config {
        int width = 480;
        int height = 740;
        bool resizable = true;
        bool hidden = false;
        bool vsync = true;
        // False skips the ES attempt and asks for desktop GL 2.1 straight away.
        bool allowES = true;
        // Multisample anti-aliasing samples to ask for (0: none); when the
        // context cannot have them, the window is made without.
        int samples = 0;
        std::string title = "Zintaro";
    };

    // With no display (no DISPLAY, no WAYLAND_DISPLAY) and no SDL_VIDEODRIVER
    // chosen, selects SDL's offscreen driver. Returns true when it did.
    // Must run before SDL's video starts; open() calls it.
    static bool useOffscreenWithoutDisplay();

    // Starts SDL video, creates the window and context. Null with `error` set
    // when no window or no context could be had.
    static std::unique_ptr<GLWindow> open(const Config& config, std::string* error = nullptr);
    ~GLWindow();
    GLWindow(const GLWindow&) = delete;
    GLWindow& operator=(const GLWindow&) = delete;

    SDL_Window* sdlWindow() const { return _window; }
    void makeCurrent();
    void swap();

    // Window size in window units, and the size of its frame buffer in pixels.
    void size(int& width, int& height) const;
    void drawableSize(int& width, int& height) const;

    bool isES() const { return _es; }
    // The multisample samples the context got (0: none).
    int samples() const { return _samples; }
    const std::string& videoDriver() const { return _driver; }
    const std::string& glRenderer() const { return _renderer; }
    const std::string& glVersion() const { return _version; }

    // Sets the viewport to the whole frame buffer.
    void resetViewport();
    void clear(float r, float g, float b, float a);
    // The frame buffer being drawn (the back buffer, before swap), top-down.
    RgbaImage readPixels() const;

private:
    GLWindow() = default;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _es = false;
    int _samples = 0;
    std::string _driver;
    std::string _renderer;
    std::string _version;
};

}  // namespace platform::runtime
