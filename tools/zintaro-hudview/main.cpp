// zintaro-hudview: one level of a level file with its HUD (powerup meters,
// goals box, score meter, level, score, moves and pause button, and the
// level-complete title on a win) on the real board model, drawn in a window
// (SDL's offscreen driver without a display), for designers. Each tap plays to
// rest before the next.
//
//   zintaro-hudview --levels FILE --level N [--seed S] [--tap C,R]... [--after MS]
//                   [--size WxH] [--set 1|2] [--package DIR] --screenshot out.png
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "HudViewer.h"
#include "zintaro-boardview/ViewerCli.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Folders.h"
#include "zintaro/utils/GameRandom.h"

using boardview::cli::pair;
using boardview::cli::whole;

namespace {

// The defaults told here are set elsewhere: size and seed in Options, the texture-set rule at the
// end of parse. Change them together.
const char* USAGE =
    "usage: zintaro-hudview --levels FILE --level N [--seed S] [--tap C,R]... [--after MS]\n"
    "                       [--size WxH] [--set 1|2] [--package DIR] --screenshot out.png\n"
    "  --tap C,R     tap the cell (column, row); each tap plays to rest before the next\n"
    "  --after MS    play only MS milliseconds after the last tap instead of to rest\n"
    "  --size WxH    window size (default 480x740)\n"
    "  --set 1|2     texture set (default: 2 when the longer side / 1152 is at least 1.5, else 1)\n"
    "  --seed S      seed of the rule random stream (default 0)\n";

// Values no option can supply mark what was not given: level -1 is refused by parse, after -1
// means play to rest, and set 0 asks for the automatic choice.
struct Options {
    std::string levels, screenshot, package;
    long long level = -1, seed = 0, after = -1, set = 0;
    int width = 480, height = 740;
    std::vector<std::pair<int, int>> taps;
};

// Reads option and value in pairs. The value is demanded before the name is looked up, so a lone
// "--help" ends in an error too, and main then prints the usage. A repeated option keeps its last
// value, while --tap adds to the list in order.
std::optional<Options> parse(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) {
            error = a + " needs a value";
            return std::nullopt;
        }
        const std::string v = argv[++i];
        long long x = 0, y = 0;
        if (a == "--levels") o.levels = v;
        else if (a == "--screenshot") o.screenshot = v;
        else if (a == "--package") o.package = v;
        else if (a == "--level" || a == "--seed" || a == "--after") {
            // Refusing negative numbers keeps the -1 marks out of reach of the command line and
            // lets main cast the seed to unsigned with its value unchanged.
            if (!whole(v, x) || x < 0) {
                error = a + " takes a whole number >= 0, not \"" + v + "\"";
                return std::nullopt;
            }
            (a == "--level" ? o.level : a == "--seed" ? o.seed : o.after) = x;
        } else if (a == "--set") {
            if (!whole(v, x) || (x != 1 && x != 2)) {
                error = "--set takes 1 or 2, not \"" + v + "\"";
                return std::nullopt;
            }
            o.set = x;
        } else if (a == "--tap") {
            if (!pair(v, ',', x, y)) {
                error = "--tap takes COL,ROW with whole numbers >= 0, not \"" + v + "\"";
                return std::nullopt;
            }
            o.taps.push_back({int(x), int(y)});
        } else if (a == "--size") {
            // "480x740" gives x 480 and y 740. The limits are tested on the long long values, so
            // the casts to int below lose nothing.
            if (!pair(v, 'x', x, y) || x < 64 || y < 64 || x > 4096 || y > 4096) {
                error = "--size takes WxH between 64 and 4096, not \"" + v + "\"";
                return std::nullopt;
            }
            o.width = int(x);
            o.height = int(y);
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    if (o.levels.empty() || o.level < 0 || o.screenshot.empty()) {
        error = "--levels, --level and --screenshot are needed";
        return std::nullopt;
    }
    // For the default window 740 / 1152 is about 0.64, which picks set 1; set 2 starts at a longer
    // side of 1728, where the quotient is exactly 1.5. The literal 1152.0 matters: integer
    // division would cut 1.5 to 1.
    if (o.set == 0) o.set = std::max(o.width, o.height) / 1152.0 >= 1.5 ? 2 : 1;
    return o;
}

}  // namespace

// Returns 2 with the usage text for a bad command line, 1 when a later step fails, and 0 once the
// screenshot is saved.
int main(int argc, char** argv) {
    std::string error;
    auto options = parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "zintaro-hudview: %s\n%s", error.c_str(), USAGE);
        return 2;
    }
    // Seeded before the level is built, so draws made while building follow the seed as well.
    zintaro::utils::GameRandom::seedDefaults((unsigned long long)options->seed);
    auto window = boardview::cli::openWindow(options->width, options->height, "zintaro-hudview");
    if (!window) return 1;
    // OpenGL needs the window's context, and HudMedia needs a current renderer, which fixes the
    // order window, renderer, media.
    auto renderer = platform::render::Renderer::createGL();
    int status = 0;
    {
        // The block ends the viewer, then the media it refers to, while the renderer and window
        // still exist. The early returns inside unwind in the same order.
        hudview::HudMedia media(int(options->set));
        if (!media.load(platform::runtime::Folders::findPackage(options->package), error)) {
            std::fprintf(stderr, "zintaro-hudview: %s\n", error.c_str());
            return 1;
        }
        hudview::HudViewer viewer(media, options->width, options->height);
        if (!viewer.loadLevel(options->levels, int(options->level), error)) {
            std::fprintf(stderr, "zintaro-hudview: %s\n", error.c_str());
            return 1;
        }
        auto& board = viewer.board();
        board.settle();
        boardview::cli::playTaps(board, options->taps, options->after, "zintaro-hudview");
        // The frame comes after the taps, so the screenshot shows their outcome.
        board.frame();
        board.render(*renderer);
        if (!renderer->saveScreenshot(options->screenshot, &error)) {
            std::fprintf(stderr, "zintaro-hudview: %s\n", error.c_str());
            status = 1;
        }
    }
    return status;
}
