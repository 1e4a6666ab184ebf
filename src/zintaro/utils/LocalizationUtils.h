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
        return expandLineBreaks(std::string(manager.getString(id, {}, true)));
    }

    // Replaces every backslash followed by "n" with a line break.
    static std::string expandLineBreaks(std::string_view text);
};

}  // namespace zintaro::utils
