#pragma once
#include <string>

namespace core::localization::util {

// Replaces %tag% tokens (separator, word characters, separator) by values.
class ISubstitutionManager {
public:
    virtual ~ISubstitutionManager() = default;
    virtual void defineSubstitution(const std::string& tag, const std::string& value) = 0;
    virtual std::string process(const std::string& text) const = 0;
    virtual void setReplacementSeparator(const std::string& separator) = 0;
    virtual const std::string& replacementSeparator() const = 0;
    virtual void destroy() = 0;
};

}  // namespace core::localization::util
