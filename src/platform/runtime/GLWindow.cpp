#include "platform/runtime/GLWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <algorithm>
#include <vector>

#include "platform/log/Log.h"
#include "platform/runtime/Heap.h"

namespace platform::runtime {

namespace {

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

std::string glString(GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? reinterpret_cast<const char*>(s) : "unknown";
}

}  // namespace

bool GLWindow::useOffscreenWithoutDisplay() {
    if (envSet("DISPLAY") || envSet("WAYLAND_DISPLAY") || envSet("SDL_VIDEODRIVER")) return false;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return true;
}

std::unique_ptr<GLWindow> GLWindow::open(const Config& config, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<GLWindow> {
        if (error) *error = why;
        return nullptr;
    };
    // The driver's texture storage is freed back to the system like our own large buffers.
    Heap::returnLargeBlocks();
    useOffscreenWithoutDisplay();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("cannot start SDL video: ") + SDL_GetError());

    std::unique_ptr<GLWindow> w(new GLWindow());
    const char* driver = SDL_GetCurrentVideoDriver();
    w->_driver = driver ? driver : "unknown";

    Uint32 flags = SDL_WINDOW_OPENGL | (config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;

    struct Attempt {
        int profile, major, minor;
        bool es;
    };
    const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_ES, 2, 0, true},
                                {SDL_GL_CONTEXT_PROFILE_COMPATIBILITY, 2, 1, false}};
    std::string why;
    std::vector<int> sampleChoices{std::max(0, config.samples)};
    if (config.samples > 0) sampleChoices.push_back(0);
    for (const Attempt& a : attempts) {
        if (a.es && !config.allowES) continue;
        for (int samples : sampleChoices) {
            SDL_GL_ResetAttributes();
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
            SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
            SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
            SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
            SDL_Window* window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                                  config.width, config.height, flags);
            if (!window) {
                why += std::string(a.es ? "ES 2.0 window: " : "GL 2.1 window: ") + SDL_GetError() + "; ";
                continue;
            }
            SDL_GLContext context = SDL_GL_CreateContext(window);
            if (!context) {
                why += std::string(a.es ? "ES 2.0 context: " : "GL 2.1 context: ") + SDL_GetError() + "; ";
                SDL_DestroyWindow(window);
                continue;
            }
            w->_window = window;
            w->_context = context;
            w->_es = a.es;
            break;
        }
        if (w->_window) break;
    }
    if (!w->_window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("no GL context on video driver " + w->_driver + ": " + why);
    }
    SDL_GL_MakeCurrent(w->_window, w->_context);
    SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
    int got = 0;
    if (SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &got) == 0) w->_samples = got;
    if (config.samples > 0 && w->_samples < config.samples)
        log::info("runtime", "anti-aliasing with " + std::to_string(config.samples) +
                                 " samples is not offered here: drawing with " + std::to_string(w->_samples));
    w->_renderer = glString(GL_RENDERER);
    w->_version = glString(GL_VERSION);
    w->resetViewport();
    log::info("runtime", "video driver " + w->_driver + ", " + (w->_es ? "GL ES 2.0" : "desktop GL 2.1 (no ES context)") +
                             " context, renderer " + w->_renderer + ", version " + w->_version);
    return w;
}

GLWindow::~GLWindow() {
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) {
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void GLWindow::makeCurrent() { SDL_GL_MakeCurrent(_window, _context); }

void GLWindow::swap() {
    // The frame is handed to the driver here (the offscreen driver's swap of
    // its off-screen surface hands over nothing, and the driver would keep
    // every texture the frame drew, disposed or not, until something flushed),
    // and waited for: a software driver (llvmpipe) holds a scene of some
    // megabytes for every frame still being drawn and keeps each one it ever
    // needed, so letting frames queue up behind a busy machine's rasteriser
    // threads grows the process by tens of megabytes for good. Drawn at 60
    // frames a second at most, a frame loses nothing by it.
    glFinish();
    SDL_GL_SwapWindow(_window);
}

void GLWindow::size(int& width, int& height) const { SDL_GetWindowSize(_window, &width, &height); }

void GLWindow::drawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(_window, &width, &height); }

void GLWindow::resetViewport() {
    int w = 0, h = 0;
    drawableSize(w, h);
    glViewport(0, 0, w, h);
}

void GLWindow::clear(float r, float g, float b, float a) {
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

RgbaImage GLWindow::readPixels() const {
    int width = 0, height = 0;
    drawableSize(width, height);
    return RgbaImage::readFramebuffer(width, height);
}

}  // namespace platform::runtime
