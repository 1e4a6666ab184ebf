#pragma once
#include <string>
#include <string_view>

namespace zintaro::utils {

class LocalizationUtils {
public:
    // The text of `id` in the current language with its substitutions applied,
    // with every backslash-n pair of the string tables turned into a line break.
    // An id no table holds gives the empty text.
    template <class LocalizationManager>
    static std::string getString(LocalizationManager& manager, const std::string& id) {
        auto text = manager.getString(id, {}, true);
        // The service answers nothing for an id no table holds.
        if constexpr (requires { text.value_or(std::string()); }) return expandLineBreaks(text.value_or(std::string()));
        else return expandLineBreaks(std::string(text));
    }

    // Replaces every backslash followed by "n" with a line break.
    static std::string expandLineBreaks(std::string_view text);
};

}  // namespace zintaro::utils
