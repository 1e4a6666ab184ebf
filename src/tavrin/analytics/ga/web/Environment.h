#pragma once
#include <memory>
#include <string>

namespace tavrin::analytics::ga::web {

struct DebugConfiguration;
class DocumentInfo;

// Where the tracker runs: the tracked domain, the application's name and
// version (empty: none), the page (through its document reader), and the
// client: language (the page's, else the system locale's, as "en-us"), screen
// (the app's stage, "WxH"; empty without one) and the runtime's version.
class Environment {
public:
    Environment(std::string domain, std::string appName, std::string appVersion,
                std::shared_ptr<const DebugConfiguration> debug, std::shared_ptr<const DocumentInfo> document);

    const std::string& domain() const { return _domain; }
    const std::string& appName() const { return _appName; }
    const std::string& appVersion() const { return _appVersion; }
    const DocumentInfo& document() const { return *_document; }
    std::string language() const;
    std::string screenResolution() const;
    std::string pluginVersion() const;

    // "de_DE.UTF-8" -> "de-de"; "" for the C and POSIX locales and an empty text.
    static std::string languageOfLocale(const std::string& locale);

private:
    std::string _domain, _appName, _appVersion;
    std::shared_ptr<const DebugConfiguration> _debug;
    std::shared_ptr<const DocumentInfo> _document;
};

}  // namespace tavrin::analytics::ga::web
