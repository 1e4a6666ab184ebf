/*
 * Declares the manager that keeps the string tables of all supported locales in memory and tracks
 * one current and one default locale. init() fills the tables through the resource manager and
 * announces the outcome on the event bus; lookups and language changes then work on the stored
 * data without further loading. The load state (_files, _ended, _finished) is separate from the
 * text state, so tables can also be added directly.
 */
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/localization/ILocalizationManager.h"
#include "core/localization/util/SubstitutionManager.h"

namespace core::eventbus {
class IQovEventBus;
}
namespace core::assets {
// A forward declaration is enough, since the header holds only pointers; a shared_ptr member,
// unlike a unique_ptr, can be destroyed where its type is incomplete.
class BatchResourceLoader;
}
namespace core::assets::resourceManager {
class IResourceManager;
}
namespace core::assets::fileManager {
class IFile;
}

namespace core::localization {

class LocalizationManager : public ILocalizationManager {
public:
    static constexpr const char* DEFAULT_LOCALE = "en-US";
    static constexpr std::string_view MANAGER_TOPIC = "localization_manager";
    static constexpr const char* NOT_INITIALIZED = "Localization module is not initialized";
    static constexpr const char* BAD_LOCALE = "Something wrong with locale formatting";
    // Bus events (general channel).
    static constexpr std::string_view COMPLETE = "complete";
    // Sent once per load if any table failed, even when COMPLETE follows.
    static constexpr std::string_view ERROR = "error";
    // Its data holds "oldLanguage" and "newLanguage", both as full locales such as "en-US".
    static constexpr std::string_view CHANGE = "change";

    // supportedLocales is a comma-separated list. Both pointers are kept but not owned, so bus and
    // resource manager have to stay alive while the manager uses them.
    LocalizationManager(eventbus::IQovEventBus* bus, assets::resourceManager::IResourceManager* resources,
                        const std::string& baseLocation, const std::string& supportedLocales,
                        const std::string& defaultLocale = DEFAULT_LOCALE);
    ~LocalizationManager() override;

    void init() override;
    void addXMLLanguageData(const pugi::xml_node& table, const std::string& locale) override;
    std::optional<std::string> getString(const std::string& id, const std::optional<std::string>& locale = {},
                                         bool substitute = false) override;
    void defineSubstitution(const std::string& tag, const std::string& value) override;
    const std::string& currentLanguage() const override { return _currentLocale; }
    void setCurrentLanguage(const std::string& locale) override;
    const std::string& replacementSeparator() const override { return _substitution.replacementSeparator(); }
    void setReplacementSeparator(const std::string& separator) override;
    bool initialized() const override { return _initialized; }
    // Sets the flag only and loads nothing; with true, getString() can serve tables that were
    // added by addXMLLanguageData() alone.
    void setInitialized(bool value) override { _initialized = value; }
    void destroy() override;

    const std::string& defaultLocale() const { return _defaultLocale; }
    const std::string& baseLocation() const { return _baseLocation; }
    // Language code to its country codes, in order.
    const std::map<std::string, std::vector<std::string>>& supportedLocales() const { return _supported; }
    // The path of a locale's string table.
    std::string tablePath(const std::string& locale) const;

    // Splits "ll-CC" into language and country; throws BAD_LOCALE otherwise.
    static std::pair<std::string, std::string> parseLocale(const std::string& locale);

private:
    void addSupported(const std::string& locale);
    void onFileEnded();
    void finishLoading();
    std::optional<std::string> textOf(const std::string& id, const std::string& locale) const;

    eventbus::IQovEventBus* _bus;
    assets::resourceManager::IResourceManager* _resources;
    std::string _baseLocation;
    std::string _defaultLocale;
    // Changes only to a resolved locale, so it may differ from the one last asked for.
    std::string _currentLocale;
    // The order of the countries matters: the first is the fallback for an unsupported country.
    std::map<std::string, std::vector<std::string>> _supported;
    // Keeps the languages in the order given, which the map, sorted by key, loses; init() builds
    // the file list from it.
    std::vector<std::string> _languageOrder;
    std::map<std::string, std::map<std::string, std::string>> _data;  // id -> locale -> text
    bool _initialized = false;
    util::SubstitutionManager _substitution;
    // A member so that the loader lasts beyond init() while files are still ending.
    std::shared_ptr<assets::BatchResourceLoader> _batch;
    std::vector<std::pair<std::string, std::shared_ptr<assets::fileManager::IFile>>> _files;  // locale, file
    // Files that ended in the current load, loaded or failed; loading finishes when it reaches
    // _files.size().
    size_t _ended = 0;
    bool _finished = false;
};

}  // namespace core::localization
