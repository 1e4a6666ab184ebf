/*
 * Turns the program's arguments into LaunchOptions, or throws CommandLineError at the first one it
 * can't accept. Plain switches are handled in the loop itself; an option with a value is looked up
 * in a table of setters, which check the text and write it into the result. Both "--name value"
 * and "--name=value" are brought to the same name and value before the lookup. Rules that concern
 * several options are checked once all arguments have been read.
 */
#include "platform/runtime/CommandLine.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <map>

namespace platform::runtime {

namespace {

// Reads a decimal number that must fill the whole text and lie within min and max, both included.
// "12px" fails because reading stops at the p, short of the end; a number too large for 64 bits
// fails through the error code.
int64_t parseCount(const std::string& option, const std::string& text, int64_t min, int64_t max) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max) {
        throw CommandLineError(option + " needs a whole number from " + std::to_string(min) + " to " +
                               std::to_string(max) + ", not \"" + text + "\"");
    }
    return value;
}

// Splits at the first lower-case x: "480x740" gives 480 and 740. A missing side, as in "x740", or
// a second x, as in "1x2x3", leaves text that parseCount refuses.
void parseSize(const std::string& text, LaunchOptions& out) {
    auto x = text.find('x');
    if (x == std::string::npos) throw CommandLineError("--size needs WIDTHxHEIGHT, not \"" + text + "\"");
    out.width = static_cast<int>(parseCount("--size width", text.substr(0, x), 1, 16384));
    out.height = static_cast<int>(parseCount("--size height", text.substr(x + 1), 1, 16384));
}

// Only the first equals sign splits, so "a=b=c" sets a to "b=c". The value may be empty, the name
// may not.
void parseParam(const std::string& text, LaunchOptions& out) {
    auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) throw CommandLineError("--param needs NAME=VALUE, not \"" + text + "\"");
    out.parameters.set(text.substr(0, eq), text.substr(eq + 1));
}

void nonEmpty(const std::string& option, const std::string& value) {
    if (value.empty()) throw CommandLineError(option + " needs a non-empty value");
}

}  // namespace

LaunchOptions CommandLine::parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program's name, not an option.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse(args);
}

LaunchOptions CommandLine::parse(const std::vector<std::string>& args) {
    using Setter = std::function<void(const std::string& option, const std::string& value, LaunchOptions&)>;
    // Makes the setter for a text option from the member it fills. The member pointer is captured
    // by value, as the setter is called after this lambda has returned.
    auto path = [](std::string LaunchOptions::*field) {
        return Setter([field](const std::string& o, const std::string& v, LaunchOptions& out) {
            nonEmpty(o, v);
            out.*field = v;
        });
    };
    const std::map<std::string, Setter> withValue = {
        {"--size", [](auto&, const std::string& v, LaunchOptions& out) { parseSize(v, out); }},
        {"--frames",
         [](const std::string& o, const std::string& v, LaunchOptions& out) {
             out.frames = parseCount(o, v, 1, 1'000'000'000);
         }},
        {"--param", [](auto&, const std::string& v, LaunchOptions& out) { parseParam(v, out); }},
        {"--screenshot", path(&LaunchOptions::screenshot)},
        {"--screenshot-dir", path(&LaunchOptions::screenshotDir)},
        {"--script", path(&LaunchOptions::script)},
        {"--package", path(&LaunchOptions::packageDir)},
        {"--data-dir", path(&LaunchOptions::dataDir)},
        {"--settings", path(&LaunchOptions::settingsFile)},
        {"--events", path(&LaunchOptions::events)},
        {"--level",
         [](const std::string& o, const std::string& v, LaunchOptions& out) {
             out.level = int(parseCount(o, v, 0, 1'000'000));
         }},
        {"--seed",
         [](const std::string& o, const std::string& v, LaunchOptions& out) {
             // The upper limit is that of the signed type parseCount works in, so the cast to
             // unsigned never meets a negative number.
             out.seed = uint64_t(parseCount(o, v, 0, INT64_MAX));
         }},
    };

    LaunchOptions out;
    for (size_t i = 0; i < args.size(); ++i) {
        // A copy, since an inline value is cut off it below.
        std::string arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // Reading goes on after this, so a bad argument further along still throws.
            out.help = true;
            continue;
        }
        if (arg == "--headless") {
            out.headless = true;
            continue;
        }
        if (arg.rfind("--", 0) != 0) throw CommandLineError("unexpected argument \"" + arg + "\"");
        std::string value;
        bool inlineValue = false;
        // "--param=a=b" splits at the first equals sign, leaving "a=b" for parseParam. The flag is
        // needed because "--script=" has an empty value of its own and must not take the next
        // argument instead.
        if (auto eq = arg.find('='); eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        auto it = withValue.find(arg);
        if (it == withValue.end()) {
            // The bare switches were handled above, so these names get here only with a value
            // attached, as in "--headless=1".
            if (arg == "--headless" || arg == "--help") throw CommandLineError(arg + " takes no value");
            throw CommandLineError("unknown option " + arg);
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) throw CommandLineError(arg + " needs a value");
            // Taken as it stands, even with a leading dash: "--frames -5" reaches parseCount,
            // which refuses it for its range. The increment keeps the loop from reading the value
            // as an option.
            value = args[++i];
        }
        it->second(arg, value, out);
    }
    // Checked after the loop so that the order of the options makes no difference.
    if (out.headless && (!out.screenshot.empty() || !out.screenshotDir.empty())) {
        throw CommandLineError("screenshots need a window; --headless draws nothing");
    }
    return out;
}

// This text is separate from the table in parse, so an option added there needs a line here as
// well.
std::string CommandLine::usage(const std::string& program) {
    return "usage: " + program +
           " [options]\n"
           "  --size WxH             window size in pixels (default 480x740)\n"
           "  --headless             no window, no GL, no audio device\n"
           "  --frames N             quit after N frames\n"
           "  --screenshot PATH      write the last frame as a PNG to PATH\n"
           "  --screenshot-dir DIR   write the last frame as DIR/frame-<N>.png; script shots go here too\n"
           "  --script FILE          play timed touches and keys from FILE\n"
           "  --param NAME=VALUE     a launch parameter (repeatable)\n"
           "  --package DIR          the package folder (default: package/ beside the executable)\n"
           "  --data-dir DIR         the data folder (default: $XDG_DATA_HOME/zintaro)\n"
           "  --settings FILE        settings overriding the package's settings.json\n"
           "  --events FILE          write play-automation events, one JSON object a line\n"
           "  --level N              open level N of the level file (from 0) at once, without title or level select\n"
           "  --seed S               seed the rules' random stream with S: for that level with --level, else once at\n"
           "                         start, so that a script gives the same boards every run (default: random)\n"
           "  --help                 this text\n";
}

}  // namespace platform::runtime
