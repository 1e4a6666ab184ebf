/*
 * Carries the result of a custom-event hook to a provider's converter: a name, a category and
 * parameters in the order they were added. The hook builds it up with addEventParam, and readers
 * test isNumber before they use a parameter's number.
 */
#pragma once
#include <limits>
#include <string>
#include <vector>

namespace tavrin::analytics {

// One parameter of a custom event's conversion: a text and, optionally, a number.
class CustomEventConversionParam {
public:
    // NaN marks a missing number. The text is not parsed, so a parameter built from "7" alone has
    // no number.
    explicit CustomEventConversionParam(std::string text, double number = std::numeric_limits<double>::quiet_NaN())
        : _valueAsString(std::move(text)), _valueAsNumber(number) {}
    const std::string& valueAsString() const { return _valueAsString; }
    double valueAsNumber() const { return _valueAsNumber; }
    // NaN is the one double unequal to itself, so this is false exactly when no number was given;
    // 0 and infinity count as numbers.
    bool isNumber() const { return _valueAsNumber == _valueAsNumber; }

private:
    std::string _valueAsString;
    double _valueAsNumber;
};

// What a custom-event hook makes of an event for one provider.
class CustomEventConversion {
public:
    CustomEventConversion(std::string eventName, std::string eventCategory)
        : _eventName(std::move(eventName)), _eventCategory(std::move(eventCategory)) {}
    const std::string& eventName() const { return _eventName; }
    const std::string& eventCategory() const { return _eventCategory; }
    const std::vector<CustomEventConversionParam>& eventParams() const { return _eventParams; }
    void addEventParam(std::string text, double number = std::numeric_limits<double>::quiet_NaN()) {
        _eventParams.emplace_back(std::move(text), number);
    }

private:
    std::string _eventName;
    std::string _eventCategory;
    std::vector<CustomEventConversionParam> _eventParams;
};

}  // namespace tavrin::analytics
