#pragma once
// A hosting web page for tests: offers the four bridge operations, records
// every call the player makes into it, and lets a test script the page's
// side (its functions, its answers to posted messages) and call the player's
// functions as the page would.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/page/PageBridge.h"

namespace testsupport {

class FakePageBridge : public platform::page::IPageBridge {
public:
    using PageFunction = std::function<platform::data::Value(const platform::data::List& args)>;
    struct Call {
        std::string function;
        platform::data::List args;
    };

    // Installs itself as the current bridge; the destructor uninstalls it.
    explicit FakePageBridge(bool available = true);
    ~FakePageBridge() override;

    bool available() const override { return _available; }
    platform::data::Value call(std::string_view function, const platform::data::List& args) override;
    void addCallback(std::string_view name, PlayerFunction fn) override;
    std::string objectId() const override { return _objectId; }

    void setAvailable(bool available) { _available = available; }
    void setObjectId(std::string id) { _objectId = std::move(id); }

    // The page side.
    void definePageFunction(const std::string& name, PageFunction fn) { _pageFunctions[name] = std::move(fn); }
    // The page answers the handshake with this type of its protocol object
    // ("object" speaks the protocol, "undefined" does not); none: it never answers.
    void answerHandshakeWith(std::optional<std::string> type);
    // A page that speaks the protocol: answers the handshake with "object" and
    // the "game_loaded" message, within its posting, with this configuration
    // (key=value pairs joined by "&", e.g. "events=user,data&locale=de_DE").
    void speakProtocol(const std::string& gameLoadedAnswer);
    // Answers a pending data request as the page does: callbackId "=" the
    // escaped JSON, through the player function "HostGameCallBack".
    void answerData(const std::string& callbackId, const std::string& json);
    // Runs for every message posted to "qovPage.postMessage".
    void onPost(std::function<void(const std::string& message)> fn) { _onPost = std::move(fn); }
    // Calls a player function as the page would; null when none is registered.
    platform::data::Value callPlayer(const std::string& name, const platform::data::List& args = {});
    bool hasPlayerFunction(const std::string& name) const { return _playerFunctions.count(name) != 0; }

    const std::vector<Call>& calls() const { return _calls; }
    // The messages posted to "qovPage.postMessage", in order.
    std::vector<std::string> posted() const;
    // The calls of the named page function.
    size_t callsOf(const std::string& function) const;
    void clearCalls() { _calls.clear(); }

    // The page's escape convention: "%XX" for characters below 256 that are
    // not letters, digits or "@*_+-./", "%uXXXX" (UTF-16 units) above.
    static std::string escape(const std::string& utf8);
    // A data answer: callbackId "=" the escaped JSON.
    static std::string dataAnswer(const std::string& callbackId, const std::string& json);

private:
    bool _available;
    std::string _objectId = "zintaroPlayer";
    std::map<std::string, PageFunction> _pageFunctions;
    std::map<std::string, PlayerFunction> _playerFunctions;
    std::function<void(const std::string&)> _onPost;
    std::optional<std::string> _gameLoadedAnswer;
    std::vector<Call> _calls;
    platform::page::IPageBridge* _previous;
};

}  // namespace testsupport
