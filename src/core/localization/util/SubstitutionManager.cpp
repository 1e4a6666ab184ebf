/*
 * Replaces delimited tags in a text by stored values, working in two stages: process() first
 * collects the distinct tokens that the pattern finds, then replaces them one after another over
 * the whole text. The separator and the compiled pattern are set together, since process() relies
 * on both.
 */
#include "core/localization/util/SubstitutionManager.h"

#include <vector>

#include "core/common/api/Error.h"

namespace core::localization::util {

namespace {
std::string escapeForRegex(const std::string& text) {
    static const std::string special = R"(\^$.|?*+()[]{}/-)";
    std::string out;
    for (char c : text) {
        if (special.find(c) != std::string::npos) out += '\\';
        out += c;
    }
    return out;
}
}  // namespace

SubstitutionManager::SubstitutionManager() { setReplacementSeparator(DEFAULT_SEPARATOR); }

void SubstitutionManager::setReplacementSeparator(const std::string& separator) {
    _separator = separator;
    const std::string sep = escapeForRegex(separator);
    // The capture group holds the bare tag. With the separator $$ the pattern becomes
    // \$\$(\w+)\$\$.
    _token = std::regex(sep + R"((\w+))" + sep);
}

void SubstitutionManager::defineSubstitution(const std::string& tag, const std::string& value) {
    static const std::regex word(R"(\w+)");
    // Counts the runs of word characters: "user.name" gives 2 and an empty tag gives 0, so both
    // throw.
    const auto runs = std::distance(std::sregex_iterator(tag.begin(), tag.end(), word), std::sregex_iterator());
    if (runs != 1) throw common::api::Error(BAD_TAG + tag);
    _values[tag] = value;
}

std::string SubstitutionManager::process(const std::string& text) const {
    std::vector<std::pair<std::string, std::string>> tokens;  // (token, word characters), first appearance order
    for (auto it = std::sregex_iterator(text.begin(), text.end(), _token); it != std::sregex_iterator(); ++it) {
        const std::string token = (*it)[0].str();
        bool seen = false;
        for (auto& t : tokens) seen = seen || t.first == token;
        if (!seen) tokens.emplace_back(token, (*it)[1].str());
    }
    if (tokens.empty()) return text;
    std::string out = text;
    for (auto& [token, name] : tokens) {
        if (token.size() < 2 * _separator.size() + 1) continue;
        auto v = _values.find(name);
        // A token with no stored value stays in the text as it is.
        if (v == _values.end()) continue;
        std::string replaced;
        size_t from = 0;
        // The search goes on after the replaced token, so a value that holds its own token cannot
        // loop. A later token is still replaced inside an earlier value: with a = "%b%" and b =
        // "1", "%a% %b%" becomes "1 1".
        for (size_t at = out.find(token); at != std::string::npos; at = out.find(token, from)) {
            replaced.append(out, from, at - from);
            replaced += v->second;
            from = at + token.size();
        }
        replaced.append(out, from, std::string::npos);
        out = std::move(replaced);
    }
    return out;
}

}  // namespace core::localization::util
