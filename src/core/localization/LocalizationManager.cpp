/*
 * Loads one XML string table per supported locale and answers text lookups by id with fallback
 * between locales. The constructor works out the locale list, init() starts a batch of files, and
 * each file's end is counted until finishLoading() parses them all into _data. Only then is the
 * manager marked initialized and COMPLETE sent, and getString() throws before that mark is set. A
 * failed table is tolerated unless it is the one of the default locale.
 */
#include "core/localization/LocalizationManager.h"

#include <algorithm>
#include <cctype>

#include "core/assets/AssetEvent.h"
#include "core/assets/BatchResourceLoader.h"
#include "core/assets/fileManager/BaseFile.h"
#include "core/assets/fileManager/FileBinary.h"
#include "core/assets/fileManager/FileInfo.h"
#include "core/common/api/Error.h"
#include "core/common/logger/Logger.h"
#include "core/eventbus/IQovEventBus.h"
#include "platform/events/Event.h"
#include "platform/log/Log.h"

namespace core::localization {

using common::logger::Logger;
using platform::data::Value;
using platform::events::Event;
using platform::events::ListenerKey;

namespace {
std::string trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}
}  // namespace

// "en-US" gives {"en", "US"}; "en" and "zh-Hans-CN" throw, as exactly one dash is required. Letter
// case is kept, so "en-us" does not match a listed "en-US" later.
std::pair<std::string, std::string> LocalizationManager::parseLocale(const std::string& locale) {
    const size_t dash = locale.find('-');
    if (dash == std::string::npos || locale.find('-', dash + 1) != std::string::npos)
        throw common::api::Error(BAD_LOCALE);
    return {locale.substr(0, dash), locale.substr(dash + 1)};
}

// An entry or default locale that parseLocale() refuses makes construction throw.
LocalizationManager::LocalizationManager(eventbus::IQovEventBus* bus,
                                         assets::resourceManager::IResourceManager* resources,
                                         const std::string& baseLocation, const std::string& supportedLocales,
                                         const std::string& defaultLocale)
    : _bus(bus), _resources(resources), _defaultLocale(defaultLocale.empty() ? DEFAULT_LOCALE : defaultLocale) {
    // Base location and "/data/locale/" meet with exactly one slash.
    _baseLocation = baseLocation;
    while (!_baseLocation.empty() && _baseLocation.back() == '/') _baseLocation.pop_back();
    _currentLocale = _defaultLocale;
    // All white space goes first, so "en-US, de-DE" is split as "en-US,de-DE".
    std::string compact;
    for (char c : supportedLocales)
        if (!std::isspace(static_cast<unsigned char>(c))) compact += c;
    size_t from = 0;
    // The bound is inclusive so that the last entry, which has no comma after it, is handled by
    // the same steps. For "en-US,de-DE" (size 11) `from` runs 0, 6, 12 and the loop ends; a
    // trailing comma only yields an empty entry, which is skipped.
    while (from <= compact.size()) {
        size_t comma = compact.find(',', from);
        if (comma == std::string::npos) comma = compact.size();
        const std::string entry = compact.substr(from, comma - from);
        if (!entry.empty()) {
            auto [language, country] = parseLocale(entry);
            if (!_supported.count(language)) _languageOrder.push_back(language);
            _supported[language].push_back(country);  // an entry given twice is listed twice
        }
        from = comma + 1;
    }
    // Guarantees that the default table is among those loaded even if the list omits it. It goes
    // in last, so a country listed earlier for the same language stays the first choice.
    addSupported(_defaultLocale);
}

// The files are shared and may outlive the manager, while their listeners capture `this`.
LocalizationManager::~LocalizationManager() {
    for (auto& [locale, file] : _files)
        if (file) file->removeListenersOf(this);
}

// Adds language and country only where absent, so repeated calls change nothing.
void LocalizationManager::addSupported(const std::string& locale) {
    auto [language, country] = parseLocale(locale);
    auto& list = _supported[language];
    if (std::find(_languageOrder.begin(), _languageOrder.end(), language) == _languageOrder.end())
        _languageOrder.push_back(language);
    if (std::find(list.begin(), list.end(), country) == list.end()) list.push_back(country);
}

std::string LocalizationManager::tablePath(const std::string& locale) const {
    // Base "app/" (stored as "app") and "en-US" give "app/data/locale/en-US/strings.xml"; an empty
    // base gives a path with no leading slash.
    return (_baseLocation.empty() ? std::string() : _baseLocation + "/") + "data/locale/" + locale + "/strings.xml";
}

// Works in two passes: first the complete file list, then the listeners, and load() last.
// onFileEnded() compares its count with _files.size(), so no file may end while the list is still
// growing.
void LocalizationManager::init() {
    _batch = std::make_shared<assets::BatchResourceLoader>(_resources);
    _files.clear();
    _ended = 0;
    _finished = false;
    // Paths come only from the supported locales, never from outside input.
    for (const auto& language : _languageOrder)
        for (const auto& country : _supported[language]) {
            const std::string locale = language + "-" + country;
            // _supported may hold a country twice, and a second file would load the same table
            // again.
            bool held = false;
            for (auto& f : _files) held = held || f.first == locale;
            if (held) continue;  // one file per locale
            auto info = std::make_shared<assets::fileManager::FileInfo>(tablePath(locale),
                                                                        assets::fileManager::FileInfo::BINARY_TYPE);
            _files.emplace_back(locale, std::make_shared<assets::fileManager::FileBinary>(info));
        }
    for (auto& [locale, file] : _files) {
        file->addEventListener(assets::AssetEvent::COMPLETE, ListenerKey::of(this, 1), [this](Event&) { onFileEnded(); });
        file->addEventListener(assets::AssetEvent::ERROR, ListenerKey::of(this, 1), [this](Event&) { onFileEnded(); });
        _batch->add(file);
    }
    // Without files no end event would come, so loading is finished directly.
    if (_files.empty()) {
        finishLoading();
        return;
    }
    _batch->load();
}

// Success and error count alike here; finishLoading() decides how each file fared.
void LocalizationManager::onFileEnded() {
    ++_ended;
    if (_ended >= _files.size()) finishLoading();
}

// Runs once per init(): _finished turns away further file events. Parses the tables in list order,
// gathers the paths that failed, then reports.
void LocalizationManager::finishLoading() {
    if (_finished) return;
    _finished = true;
    std::vector<std::string> failed;
    bool defaultFailed = false;
    for (auto& [locale, file] : _files) {
        file->removeListenersOf(this);
        auto base = std::dynamic_pointer_cast<assets::fileManager::BaseFile>(file);
        // The cast gives null for a file that is not a BaseFile, which is then judged by
        // isLoaded() alone.
        bool ok = file->isLoaded() && !(base && base->hasFailed());
        if (ok) {
            pugi::xml_document doc;
            const std::string_view bytes = file->content();
            // The encoding is fixed to UTF-8 so that pugixml does not guess it. The document lives
            // only for this pass; the texts are copied into _data before it goes.
            const auto parsed = doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
            if (!parsed || !doc.document_element()) {
                platform::log::error("localization", "the string table " + file->path() + " is not readable XML: " +
                                                         parsed.description());
                ok = false;
            } else {
                addXMLLanguageData(doc.document_element(), locale);
            }
        }
        if (!ok) {
            failed.push_back(file->path());
            defaultFailed = defaultFailed || locale == _defaultLocale;
        }
    }
    // ERROR goes out once however many tables failed, and COMPLETE can still follow it, so a
    // listener cannot take ERROR as the end of loading.
    if (!failed.empty()) {
        Event error(ERROR);
        _bus->dispatchEvent(error);
        Logger::log("Can't find locale file");
        std::string names;
        for (auto& f : failed) names += (names.empty() ? "" : ", ") + f;
        // This return skips both _initialized and COMPLETE, the event LocalizationModule waits
        // for.
        if (defaultFailed) {
            // Without the default table no text can be given: start-up stops here, named.
            platform::log::error("localization", "the default locale's string table could not be loaded (" + names +
                                                     "); start-up stops");
            return;
        }
        platform::log::error("localization", "string tables that could not be loaded: " + names +
                                                 "; their texts come from the default locale");
    }
    // Set before the event, so that a COMPLETE listener can call getString() at once.
    _initialized = true;
    Event complete(COMPLETE);
    _bus->dispatchEvent(complete, MANAGER_TOPIC);
}

// The locale is checked by addSupported() before any text is stored. <s id="ok"> Yes </s> for
// "en-US" becomes _data["ok"]["en-US"] = "Yes"; a later table with the same id and locale
// overwrites it. Elements without an id attribute share the empty id.
void LocalizationManager::addXMLLanguageData(const pugi::xml_node& table, const std::string& locale) {
    addSupported(locale);
    for (pugi::xml_node child : table.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string id = child.attribute("id").value();
        // text() yields the first text node only, so wording after a nested element is not read.
        _data[id][locale] = trim(child.text().get());
    }
}

std::optional<std::string> LocalizationManager::textOf(const std::string& id, const std::string& locale) const {
    auto it = _data.find(id);
    if (it == _data.end()) return std::nullopt;
    auto t = it->second.find(locale);
    // An empty text counts as absent, which lets getString() go on to the next locale.
    if (t == it->second.end() || t->second.empty()) return std::nullopt;
    return t->second;
}

// Asked for "fr-FR" with current "de-DE" and default "en-US", it tries the three in that order and
// returns the first non-empty text. The asked locale is used as given, without the country
// fallback of setCurrentLanguage(). An id absent from every table gives none at once.
std::optional<std::string> LocalizationManager::getString(const std::string& id,
                                                          const std::optional<std::string>& locale, bool substitute) {
    if (!_initialized) throw common::api::Error(NOT_INITIALIZED);
    if (!_data.count(id)) {
        Logger::log("localization", "Cannot find string id", id);
        return std::nullopt;
    }
    // The asked locale, then the current one, then once the default one.
    std::vector<std::string> order{locale.value_or(_currentLocale)};
    // Skipping locales already in the list avoids a repeated lookup and a repeated log line.
    for (const auto& next : {_currentLocale, _defaultLocale})
        if (std::find(order.begin(), order.end(), next) == order.end()) order.push_back(next);
    for (const auto& loc : order) {
        if (auto text = textOf(id, loc)) return substitute ? _substitution.process(*text) : *text;
        Logger::log("localization", "Cannot find data for language", loc, "with string id", id);
    }
    return std::nullopt;
}

void LocalizationManager::defineSubstitution(const std::string& tag, const std::string& value) {
    _substitution.defineSubstitution(tag, value);
}

void LocalizationManager::setReplacementSeparator(const std::string& separator) {
    _substitution.setReplacementSeparator(separator);
}

// A malformed locale throws before anything changes. An unsupported language resolves to the
// default locale, an unsupported country to the first one listed for that language: with "en-GB"
// listed and default "en-US", asking for "en-AU" gives "en-GB".
void LocalizationManager::setCurrentLanguage(const std::string& locale) {
    auto [language, country] = parseLocale(locale);
    std::string resolved = _defaultLocale;
    if (auto it = _supported.find(language); it != _supported.end() && !it->second.empty()) {
        const auto& countries = it->second;
        resolved = std::find(countries.begin(), countries.end(), country) != countries.end()
                       ? locale
                       : language + "-" + countries.front();
    }
    // Compares the resolved locale, not the asked one, so a request that falls back to the current
    // locale raises no CHANGE.
    if (resolved == _currentLocale) return;
    const std::string old = _currentLocale;
    // Switched before the event, so that listeners fetching texts already get the new language.
    _currentLocale = resolved;
    Event change(CHANGE, false, Value::map({{"oldLanguage", old}, {"newLanguage", resolved}}));
    _bus->dispatchEvent(change);
}

// _initialized is left alone, so lookups on an initialized manager then find no id and return none
// instead of throwing.
void LocalizationManager::destroy() {
    _data.clear();
    _supported.clear();
    _languageOrder.clear();
    _substitution.destroy();
}

}  // namespace core::localization
