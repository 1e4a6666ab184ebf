/*
 * Joins each backslash and the n after it into one line break in a single pass; a backslash ending
 * the text is kept.
 */
#include "zintaro/utils/LocalizationUtils.h"

namespace zintaro::utils {

std::string LocalizationUtils::expandLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace zintaro::utils
