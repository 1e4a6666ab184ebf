#pragma once
// The base of the frame's typed errors: a message and a numeric id (0 unless set).
#include <stdexcept>
#include <string>

namespace core::common::api {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message = {}, int id = 0) : std::runtime_error(message), _errorID(id) {}
    int errorID() const { return _errorID; }

private:
    int _errorID;
};

}  // namespace core::common::api
