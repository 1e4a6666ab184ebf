/*
 * Turns script text into a time-ordered list of steps for the runtime to play. Each line is cut at
 * a comment mark, split into words and checked against a command table that gives its kind and its
 * form of arguments. The first bad line throws a ScriptError with file name and line number, so a
 * caller gets a complete script or none.
 */
#include "platform/runtime/Script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/runtime/KeyCodes.h"

namespace platform::runtime {

namespace {

// The whole word must be a number that fits the type: "12px" fails because parsing stops at the p,
// and a value out of range fails through ec.
template <typename T>
bool number(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// The runtime joins this name to the screenshot folder and adds ".png", so separators are refused
// to keep the file directly in that folder.
bool plainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

}  // namespace

Script Script::parse(const std::string& text, const std::string& fileName) {
    using Kind = ScriptStep::Kind;
    enum class Args { Point, Code, Name, Object, Cell, None };
    static const std::map<std::string, std::pair<Kind, Args>> COMMANDS = {
        {"down", {Kind::Down, Args::Point}},       {"move", {Kind::Move, Args::Point}},
        {"up", {Kind::Up, Args::Point}},           {"hover", {Kind::Hover, Args::Point}},
        {"key", {Kind::Key, Args::Code}},          {"keydown", {Kind::KeyDown, Args::Code}},
        {"keyup", {Kind::KeyUp, Args::Code}},      {"back", {Kind::Key, Args::None}},
        {"screenshot", {Kind::Screenshot, Args::Name}}, {"quit", {Kind::Quit, Args::None}},
        {"tap", {Kind::Tap, Args::Object}},        {"cell", {Kind::Cell, Args::Cell}},
    };

    Script script;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    int64_t lastMs = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // Cuts at the first mark wherever it stands, so a name cannot contain one.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream line(raw);
        std::vector<std::string> words;
        for (std::string w; line >> w;) words.push_back(w);
        if (words.empty()) continue;
        auto fail = [&](const std::string& why) {
            return ScriptError("script " + fileName + " line " + std::to_string(lineNo) + ": " + why);
        };
        ScriptStep step;
        step.line = lineNo;
        if (!number(words[0], step.atMs) || step.atMs < 0) throw fail("\"" + words[0] + "\" is not a time in ms");
        // Equal times are allowed, but going back is not: playback stops at the first step not yet
        // due, so an earlier time behind it would run late.
        if (step.atMs < lastMs) throw fail("time " + words[0] + " is earlier than the step before");
        lastMs = step.atMs;
        if (words.size() < 2) throw fail("a command is missing after the time");
        auto cmd = COMMANDS.find(words[1]);
        if (cmd == COMMANDS.end()) throw fail("unknown command \"" + words[1] + "\"");
        step.kind = cmd->second.first;
        const Args args = cmd->second.second;
        // Counts the time and the command too. "100 tap" has 2 words where 3 are wanted, and the
        // message says that tap takes 1 value.
        const size_t wanted = args == Args::Point || args == Args::Cell ? 4 : args == Args::None ? 2 : 3;
        if (words.size() != wanted) {
            throw fail("\"" + words[1] + "\" takes " + std::to_string(wanted - 2) + " value(s)");
        }
        switch (cmd->second.second) {
            case Args::Point:
                // from_chars also accepts "inf" and "nan" for floating-point numbers, hence the
                // finite check.
                if (!number(words[2], step.x) || !number(words[3], step.y) || !std::isfinite(step.x) ||
                    !std::isfinite(step.y)) {
                    throw fail("\"" + words[2] + " " + words[3] + "\" is not a point");
                }
                break;
            case Args::Code:
                if (!number(words[2], step.code)) throw fail("\"" + words[2] + "\" is not a key code");
                break;
            case Args::Name:
                if (!plainFileName(words[2])) throw fail("\"" + words[2] + "\" is not a plain file name");
                step.name = words[2];
                break;
            case Args::Object:
                // Taken as it stands, because it is matched against display objects and never
                // becomes a file name.
                step.name = words[2];
                break;
            case Args::Cell:
                if (!number(words[2], step.col) || !number(words[3], step.row) || step.col < 0 || step.row < 0) {
                    throw fail("\"" + words[2] + " " + words[3] + "\" is not a board cell (column and row, whole numbers from 0)");
                }
                break;
            case Args::None:
                // "back" is a shorthand for a key step with a fixed code, so it plays as a press
                // and a release.
                if (words[1] == "back") step.code = KEY_BACK;
                break;
        }
        script._steps.push_back(step);
    }
    return script;
}

Script Script::load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw ScriptError("cannot read script " + path);
    std::ostringstream text;
    // An empty file gives empty text and so a script without steps, not an error.
    text << file.rdbuf();
    return parse(text.str(), path);
}

}  // namespace platform::runtime
