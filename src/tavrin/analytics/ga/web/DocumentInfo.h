#pragma once
#include <memory>
#include <string>

namespace tavrin::analytics::ga::web {

class JavascriptProxy;

// What the hosting page tells of itself, read once when this is made: its
// location, referrer, title and the browser's language. Empty without a page.
class DocumentInfo {
public:
    static constexpr const char* LOCATION = "document.location.href.toString";
    static constexpr const char* REFERRER = "document.referrer.toString";
    static constexpr const char* TITLE = "document.title.toString";
    static constexpr const char* LANGUAGE = "navigator.language.toString";

    explicit DocumentInfo(std::shared_ptr<const JavascriptProxy> proxy);

    const std::string& location() const { return _location; }
    const std::string& referrer() const { return _referrer; }
    const std::string& title() const { return _title; }
    const std::string& language() const { return _language; }

private:
    std::string _location, _referrer, _title, _language;
};

}  // namespace tavrin::analytics::ga::web
