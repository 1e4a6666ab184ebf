// zintaro-boardview: one level of a level file on the real board model with
// the real board view and effects, drawn in a window (SDL's offscreen driver
// without a display), for designers. Each tap plays to rest before the next.
//
//   zintaro-boardview --levels FILE --level N [--seed S] [--tap C,R]... [--hover C,R]
//                     [--after MS] [--size WxH] [--stats] [--package DIR] --screenshot out.png
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "BoardViewer.h"
#include "ViewerCli.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Folders.h"
#include "zintaro/utils/GameRandom.h"

using boardview::cli::pair;
using boardview::cli::whole;

namespace {

// Turns a command line into one saved picture of a level's board. parse() fills an Options or
// leaves an error text, and main() runs the rest as a straight sequence: seed the random stream,
// open the hidden window, load media and level, let the board settle, replay the taps, apply the
// hover, draw and save. The steps share their state through the viewer, so their order decides
// what the picture shows. A rejected command line exits with 2, a later failure with 1.
const char* USAGE =
    "usage: zintaro-boardview --levels FILE --level N [--seed S] [--tap C,R]... [--hover C,R] [--after MS]\n"
    "                         [--size WxH] [--stats] [--package DIR] --screenshot out.png\n"
    "  --tap C,R     tap the cell (column, row); each tap plays to rest before the next\n"
    "  --hover C,R   hover the cell at the end (its group lights up)\n"
    "  --after MS    play only MS milliseconds after the last tap instead of to rest\n"
    "  --size WxH    window size (default 480x740)\n"
    "  --stats       print the last frame's renderer counters as drawCalls=N quads=M\n"
    "  --seed S      seed of the rule random stream (default 0)\n";

struct Options {
    std::string levels, screenshot, package;
    // -1 in level and after means the option was not given. parse() accepts no negative numbers,
    // so a given value cannot be mistaken for it.
    long long level = -1, seed = 0, after = -1;
    int width = 480, height = 740;
    bool stats = false;
    // Each --tap adds an entry in command-line order, while a repeated --hover replaces the
    // earlier one.
    std::vector<std::pair<int, int>> taps;
    std::optional<std::pair<int, int>> hover;
};

std::optional<Options> parse(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Moves i on to the value, so the loop's own ++i then steps past it. The next argument is
        // taken as it is, even when it begins with "--".
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (a == "--stats") {
            o.stats = true;
            continue;
        }
        static const char* const TAKING_VALUES[] = {"--levels", "--screenshot", "--package", "--level", "--seed",
                                                    "--after",  "--tap",        "--hover",   "--size"};
        // Checked before value() runs, so an unknown option in last place is reported as unknown
        // and not as lacking a value. An option that takes a value has to be in this list as well
        // as in the chain below.
        if (std::find(std::begin(TAKING_VALUES), std::end(TAKING_VALUES), a) == std::end(TAKING_VALUES)) {
            error = "unknown option " + a;
            return std::nullopt;
        }
        auto v = value();
        if (!v) return std::nullopt;
        long long x = 0, y = 0;
        if (a == "--levels") o.levels = *v;
        else if (a == "--screenshot") o.screenshot = *v;
        else if (a == "--package") o.package = *v;
        else if (a == "--level" || a == "--seed" || a == "--after") {
            // whole() refuses trailing text, so "12ms" fails: only 2 of its 4 characters are used.
            if (!whole(*v, x) || x < 0) {
                error = a + " takes a whole number >= 0, not \"" + *v + "\"";
                return std::nullopt;
            }
            (a == "--level" ? o.level : a == "--seed" ? o.seed : o.after) = x;
        } else if (a == "--tap" || a == "--hover") {
            // "3,4" is split at the comma into column 3 and row 4.
            if (!pair(*v, ',', x, y)) {
                error = a + " takes COL,ROW with whole numbers >= 0, not \"" + *v + "\"";
                return std::nullopt;
            }
            if (a == "--tap") o.taps.push_back({int(x), int(y)});
            else o.hover = std::pair{int(x), int(y)};
        } else if (a == "--size") {
            // "480x740" is split at the x into 480 and 740. The limits are tested on the long long
            // values, so the casts to int below cannot change them.
            if (!pair(*v, 'x', x, y) || x < 64 || y < 64 || x > 4096 || y > 4096) {
                error = "--size takes WxH between 64 and 4096, not \"" + *v + "\"";
                return std::nullopt;
            }
            o.width = int(x);
            o.height = int(y);
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    // level 0 passes this test; only the -1 default counts as missing.
    if (o.levels.empty() || o.level < 0 || o.screenshot.empty()) {
        error = "--levels, --level and --screenshot are needed";
        return std::nullopt;
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "zintaro-boardview: %s\n%s", error.c_str(), USAGE);
        return 2;
    }
    // Seeded before media, viewer and level exist, so any draw made while they are built already
    // follows the seed.
    zintaro::utils::GameRandom::seedDefaults((unsigned long long)options->seed);
    auto window = boardview::cli::openWindow(options->width, options->height, "zintaro-boardview");
    if (!window) return 1;
    auto renderer = platform::render::Renderer::createGL();
    int status = 0;
    {
        // The viewer is built on media, so media is declared first and outlives it. Both end with
        // this block, before the renderer and the window go.
        boardview::Media media;
        const std::string package = platform::runtime::Folders::findPackage(options->package);
        if (!media.load(package, error)) {
            std::fprintf(stderr, "zintaro-boardview: %s\n", error.c_str());
            return 1;
        }
        boardview::BoardViewer viewer(media, options->width, options->height);
        if (!viewer.loadLevel(options->levels, int(options->level), error)) {
            std::fprintf(stderr, "zintaro-boardview: %s\n", error.c_str());
            return 1;
        }
        // Brings the freshly loaded board to rest, so the first tap does not land in the middle of
        // its opening movement.
        viewer.settle();
        // With after at -1 the last tap also plays to rest. Without taps the loop in playTaps has
        // nothing to do and --after has no effect.
        boardview::cli::playTaps(viewer, options->taps, options->after, "zintaro-boardview");
        if (options->hover && !viewer.hover(options->hover->first, options->hover->second))
            std::fprintf(stderr, "zintaro-boardview: no tile at %d,%d to hover\n", options->hover->first,
                         options->hover->second);
        // One more frame runs after the hover, so the viewer can take it up before the picture is
        // drawn.
        viewer.frame();
        viewer.render(*renderer);
        // Read after render(), since the counters belong to the frame just drawn.
        if (options->stats)
            std::printf("drawCalls=%lld quads=%lld\n", (long long)renderer->frameStats().drawCalls,
                        (long long)renderer->frameStats().quads);
        if (!renderer->saveScreenshot(options->screenshot, &error)) {
            std::fprintf(stderr, "zintaro-boardview: %s\n", error.c_str());
            status = 1;
        }
    }
    return status;
}
