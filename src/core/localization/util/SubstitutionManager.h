#pragma once
#include <map>
#include <regex>
#include <string>

#include "core/localization/util/ISubstitutionManager.h"

namespace core::localization::util {

class SubstitutionManager : public ISubstitutionManager {
public:
    static constexpr const char* DEFAULT_SEPARATOR = "%";
    static constexpr const char* BAD_TAG = "SubstitutionManager: bad tag value: ";

    SubstitutionManager();
    // The tag must hold exactly one run of word characters; the value is kept
    // under the whole tag.
    void defineSubstitution(const std::string& tag, const std::string& value) override;
    std::string process(const std::string& text) const override;
    // The separator is taken literally (escaped in the token pattern).
    void setReplacementSeparator(const std::string& separator) override;
    const std::string& replacementSeparator() const override { return _separator; }
    void destroy() override { _values.clear(); }

private:
    std::map<std::string, std::string> _values;
    std::string _separator;
    std::regex _token;
};

}  // namespace core::localization::util
