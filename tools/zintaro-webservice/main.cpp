// zintaro-webservice: the reference server of the platform's common web
// service, and a client that runs call plans against one.
//
//   zintaro-webservice serve [--port N] [--salt S] [--tenant K] [--session TOKEN=LOGIN]...
//                            [--game-data DIV/KEY=VALUE]... [--faults FILE]
//   zintaro-webservice call [--url URL] [--param KEY=VALUE]... [--settings FILE] [--flush S]
//                           [--watchdog-timeout MS] [--timeout MS] PLAN
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CallRunner.h"
#include "ReferenceServer.h"

using platform::data::Value;

namespace {

// The signal handler only sets this flag, because printing or joining threads is not allowed in
// one; serve() polls it every 20 ms.
std::atomic<bool> g_stop{false};
void onSignal(int) { g_stop = true; }

// Returns the exit code 1, so that callers can report a problem and leave in one statement.
int usage(const std::string& problem) {
    std::cerr << "zintaro-webservice: " << problem << "\n"
              << "usage: zintaro-webservice serve [--port N] [--salt S] [--tenant K] [--session TOKEN=LOGIN]...\n"
              << "                                [--game-data DIV/KEY=VALUE]... [--faults FILE]\n"
              << "       zintaro-webservice call [--url URL] [--param KEY=VALUE]... [--settings FILE] [--flush S]\n"
              << "                               [--watchdog-timeout MS] [--timeout MS] PLAN\n";
    return 1;
}

// Leaves `out` untouched when the file cannot be opened. An empty file counts as read and gives an
// empty text.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

// Flushed per line, so that a program reading through a pipe sees each report at once.
void printLine(const Value& line) {
    std::cout << line.dump() << "\n" << std::flush;
}

// Splits at the first separator only: "tok=a=b" gives "tok" and "a=b", and "tok=" gives an empty
// second part. "tok" and "=b" are refused.
bool splitPair(const std::string& text, char sep, std::string& a, std::string& b) {
    const size_t at = text.find(sep);
    if (at == std::string::npos || at == 0) return false;
    a = text.substr(0, at);
    b = text.substr(at + 1);
    return true;
}

// The whole text must be used up: for "12x" stod stops after 2 of 3 characters, so the result is
// false. It throws on text without a number or out of range, which the catch turns into false too.
bool number(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

// Runs until SIGINT or SIGTERM and then gives 0; a bad option or a failed start gives 1.
int serve(const std::vector<std::string>& args) {
    webservice::PlatformOptions options;
    int port = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advances i only when an argument follows. It is called after the name has matched, so an
        // option lacking its value fails its own branch, matches no other and ends in the final
        // else, with `a` still naming the option.
        auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        const std::string* v = nullptr;
        std::string x, y;
        if (a == "--port" && (v = value())) {
            double n = 0;
            // The range is tested before the cast, as converting a double beyond int's range is
            // undefined. 80.5 is refused because it differs from its truncation, 80.
            if (!number(*v, n) || n < 0 || n > 65535 || n != int(n)) return usage("--port needs a port number (0: a free one)");
            port = int(n);
        } else if (a == "--salt" && (v = value())) {
            options.salt = *v;
        } else if (a == "--tenant" && (v = value())) {
            options.tenant = *v;
        } else if (a == "--session" && (v = value())) {
            if (!splitPair(*v, '=', x, y)) return usage("--session needs TOKEN=LOGIN");
            // A token given twice keeps its last login.
            options.sessions[x] = y;
        } else if (a == "--game-data" && (v = value())) {
            // Only the part before the "=" needs the slash: "news/title=a/b" stores "a/b" under
            // "news/title".
            if (!splitPair(*v, '=', x, y) || x.find('/') == std::string::npos) return usage("--game-data needs DIV/KEY=VALUE");
            options.gameData[x] = y;
        } else if (a == "--faults" && (v = value())) {
            std::string text;
            if (!readFile(*v, text)) return usage("cannot read the fault file " + *v);
            try {
                // A second --faults replaces the first list and does not add to it.
                options.faults = webservice::ReferenceServer::parseFaults(text);
            } catch (const std::exception& e) {
                return usage("fault file " + *v + ": " + e.what());
            }
        } else {
            return usage("unknown or incomplete option " + a);
        }
    }
    // Installed before the server starts, so that a signal during startup ends the loop at its
    // first test.
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    try {
        webservice::ReferenceServer server(options, port, printLine);
        // Printed once the constructor has bound the port, so with --port 0 the line shows the
        // port really in use.
        std::cout << "listening " << server.url() << "\n" << std::flush;
        while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Hanging requests still print their report lines while this runs.
        server.stop();
    } catch (const std::exception& e) {
        std::cerr << "zintaro-webservice: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

// Everything is checked before the runner is built, so a bad option or an unreadable plan makes no
// call.
int call(const std::vector<std::string>& args) {
    webservice::CallOptions options;
    std::string planFile;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        const std::string* v = nullptr;
        std::string x, y;
        double n = 0;
        if (a == "--url" && (v = value())) {
            options.url = *v;
        } else if (a == "--param" && (v = value())) {
            if (!splitPair(*v, '=', x, y)) return usage("--param needs KEY=VALUE");
            // Appended, not keyed: a repeated KEY stays in the list, in command-line order.
            options.params.emplace_back(x, y);
        } else if (a == "--settings" && (v = value())) {
            options.settingsFile = *v;
        } else if (a == "--flush" && (v = value())) {
            // Zero is accepted here, unlike for the two timeouts below.
            if (!number(*v, n) || n < 0) return usage("--flush needs seconds >= 0");
            options.flushSeconds = n;
        } else if (a == "--watchdog-timeout" && (v = value())) {
            if (!number(*v, n) || n <= 0) return usage("--watchdog-timeout needs milliseconds > 0");
            options.watchdogTimeoutMs = int64_t(n);
        } else if (a == "--timeout" && (v = value())) {
            if (!number(*v, n) || n <= 0) return usage("--timeout needs milliseconds > 0");
            options.timeoutMs = int64_t(n);
        } else if (!a.empty() && a[0] != '-' && planFile.empty()) {
            // Option values never get here, since value() has skipped them. A second plain
            // argument finds planFile filled and is refused as an unknown option.
            planFile = a;
        } else {
            return usage("unknown or incomplete option " + a);
        }
    }
    if (planFile.empty()) return usage("call needs a PLAN file");
    std::string text;
    if (!readFile(planFile, text)) return usage("cannot read the plan " + planFile);
    std::string parseError;
    const Value plan = Value::parse(text, &parseError);
    if (!parseError.empty()) return usage("the plan " + planFile + " is not JSON: " + parseError);
    webservice::CallRunner runner(options, plan, printLine);
    std::string error;
    // Any result but 0 becomes exit code 1, with the runner's error text on stderr so that stdout
    // holds only report lines.
    if (runner.run(&error) != 0) {
        std::cerr << "zintaro-webservice: plan " << planFile << ": " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Must come before front(), which is undefined on an empty vector.
    if (args.empty()) return usage("needs serve or call");
    // Copied, because the erase below moves the next argument into the first place.
    const std::string command = args.front();
    args.erase(args.begin());
    if (command == "serve") return serve(args);
    if (command == "call") return call(args);
    return usage("unknown command " + command);
}
