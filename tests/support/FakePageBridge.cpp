/*
 * Plays the hosting page for the player, with traffic in both directions. The player's calls enter
 * through call(), which records them, gives the scripted answers to posted messages and then runs
 * the page function of that name. callPlayer() goes the other way, into the functions the player
 * registered with addCallback(). Answers run nested inside the player's own call, so its callback
 * has finished before that call returns.
 */
#include "support/FakePageBridge.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace testsupport {

using platform::data::Value;

FakePageBridge::FakePageBridge(bool available) : _available(available), _previous(platform::page::current()) {
    platform::page::setCurrent(this);
}

// The previous bridge comes back only while this one is still current, so a bridge installed later
// stays in place.
FakePageBridge::~FakePageBridge() {
    if (platform::page::current() == this) platform::page::setCurrent(_previous);
}

Value FakePageBridge::call(std::string_view function, const platform::data::List& args) {
    // Recorded before anything runs, so a callback that looks at calls() or posted() already finds
    // this call.
    _calls.push_back({std::string(function), args});
    if (function == "qovPage.postMessage" && !args.empty()) {
        const std::string message = args.front().str();
        // A prefix test: "event=game_loaded&x=1" is answered too. The configuration reaches the
        // player before the test's own onPost handler runs.
        if (_gameLoadedAnswer && message.rfind("event=game_loaded", 0) == 0)
            callPlayer("HostGameCallBack", {Value(*_gameLoadedAnswer)});
        if (_onPost) _onPost(message);
    }
    auto it = _pageFunctions.find(std::string(function));
    if (it == _pageFunctions.end()) return Value();
    PageFunction fn = it->second;  // the function may redefine itself
    return fn(args);
}

void FakePageBridge::addCallback(std::string_view name, PlayerFunction fn) { _playerFunctions[std::string(name)] = std::move(fn); }

void FakePageBridge::answerHandshakeWith(std::optional<std::string> type) {
    // With the function gone, call() finds nothing to run and the player's callback stays silent.
    if (!type) {
        _pageFunctions.erase("getQovPageInfofromPage");
        return;
    }
    // The type travels through the callback; the call itself returns an empty value. The lambda
    // holds its own copy of the type.
    definePageFunction("getQovPageInfofromPage", [this, t = *type](const platform::data::List&) {
        callPlayer("QovPageInfoCallBack", {Value(t)});
        return Value();
    });
}

void FakePageBridge::speakProtocol(const std::string& gameLoadedAnswer) {
    answerHandshakeWith("object");
    _gameLoadedAnswer = gameLoadedAnswer;
}

void FakePageBridge::answerData(const std::string& callbackId, const std::string& json) {
    callPlayer("HostGameCallBack", {Value(dataAnswer(callbackId, json))});
}

Value FakePageBridge::callPlayer(const std::string& name, const platform::data::List& args) {
    auto it = _playerFunctions.find(name);
    if (it == _playerFunctions.end()) return Value();
    PlayerFunction fn = it->second;  // the player may replace it meanwhile
    return fn(args);
}

std::vector<std::string> FakePageBridge::posted() const {
    std::vector<std::string> out;
    for (const auto& c : _calls)
        if (c.function == "qovPage.postMessage" && !c.args.empty()) out.push_back(c.args.front().str());
    return out;
}

size_t FakePageBridge::callsOf(const std::string& function) const {
    size_t n = 0;
    for (const auto& c : _calls) n += c.function == function;
    return n;
}

// Decodes one UTF-8 character a pass and writes it by the size of its code point. The bytes C3 A9
// give (3 << 6) | 0x29 = 0xE9, written "%E9"; E2 82 AC give 0x20AC, written "%u20AC".
std::string FakePageBridge::escape(const std::string& utf8) {
    std::string out;
    char buf[16];
    size_t i = 0;
    while (i < utf8.size()) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        uint32_t cp = c;
        size_t len = 1;
        if (c >= 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else if (c >= 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if (c >= 0xC0) {
            cp = c & 0x1F;
            len = 2;
        }
        // A sequence cut off by the end of the string stops here and keeps the bits read so far.
        for (size_t k = 1; k < len && i + k < utf8.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += len;
        // The range test comes first, because isalnum and the cast to char are only meaningful for
        // small values.
        const bool plain = (cp < 128) && (std::isalnum(int(cp)) || std::string_view("@*_+-./").find(char(cp)) != std::string_view::npos);
        if (plain) {
            out += char(cp);
        } else if (cp < 256) {
            std::snprintf(buf, sizeof buf, "%%%02X", unsigned(cp));
            out += buf;
        } else if (cp < 0x10000) {
            std::snprintf(buf, sizeof buf, "%%u%04X", unsigned(cp));
            out += buf;
        } else {
            // Above 0xFFFF a surrogate pair is needed: for 0x1F600, v is 0xF600, which gives
            // 0xD800 + 0x3D and 0xDC00 + 0x200, so "%uD83D%uDE00".
            const uint32_t v = cp - 0x10000;
            std::snprintf(buf, sizeof buf, "%%u%04X", unsigned(0xD800 + (v >> 10)));
            out += buf;
            std::snprintf(buf, sizeof buf, "%%u%04X", unsigned(0xDC00 + (v & 0x3FF)));
            out += buf;
        }
    }
    return out;
}

// Escaping turns "=" and "&" inside the JSON into "%3D" and "%26", so they can't be taken for
// separators: "cb1" with {"a":1} gives "cb1=%7B%22a%22%3A1%7D".
std::string FakePageBridge::dataAnswer(const std::string& callbackId, const std::string& json) {
    return callbackId + "=" + escape(json);
}

}  // namespace testsupport
