#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace core::localization {

// Texts by id in the current locale or a given one, with %tag% substitution.
class ILocalizationManager {
public:
    static constexpr std::string_view QUALIFIED_NAME = "core::localization::ILocalizationManager";

    virtual ~ILocalizationManager() = default;
    // Loads one string table per supported locale.
    virtual void init() = 0;
    // Adds one table (its root element's children, id attribute and text).
    virtual void addXMLLanguageData(const pugi::xml_node& table, const std::string& locale) = 0;
    // The text, or none (with a log line) when no table can answer.
    virtual std::optional<std::string> getString(const std::string& id, const std::optional<std::string>& locale = {},
                                                 bool substitute = false) = 0;
    virtual void defineSubstitution(const std::string& tag, const std::string& value) = 0;
    virtual const std::string& currentLanguage() const = 0;
    virtual void setCurrentLanguage(const std::string& locale) = 0;
    virtual const std::string& replacementSeparator() const = 0;
    virtual void setReplacementSeparator(const std::string& separator) = 0;
    virtual bool initialized() const = 0;
    virtual void setInitialized(bool value) = 0;
    virtual void destroy() = 0;
};

}  // namespace core::localization
