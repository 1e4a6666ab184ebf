#include <cstdio>
#include <exception>

#include "platform/log/Log.h"
#include "platform/runtime/CommandLine.h"
#include "platform/runtime/Runtime.h"

int main(int argc, char** argv) {
    using namespace platform::runtime;
    LaunchOptions options;
    try {
        options = CommandLine::parse(argc, argv);
    } catch (const CommandLineError& e) {
        std::fprintf(stderr, "zintaro: %s\n\n%s", e.what(), CommandLine::usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(CommandLine::usage().c_str(), stdout);
        return 0;
    }
    try {
        Runtime runtime(options);
        runtime.open();
        // The game's root object plugs in here: runtime.addClient(&root);
        return runtime.run();
    } catch (const std::exception& e) {
        platform::log::error("runtime", e.what());
        return 1;
    }
}
