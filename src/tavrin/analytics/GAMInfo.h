#pragma once
#include <string>

namespace tavrin::analytics {

// Google Analytics mobile settings: the property id ("UA-" + 8 digits + "-" + 1 digit).
class GAMInfo {
public:
    explicit GAMInfo(std::string trackingId) : _trackingId(std::move(trackingId)) {}
    const std::string& trackingId() const { return _trackingId; }

private:
    std::string _trackingId;
};

}  // namespace tavrin::analytics
