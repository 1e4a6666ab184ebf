/*
 * Defines the error that Pool::returnObject() throws when the object is already free in that pool.
 */
#pragma once
#include "core/common/api/Error.h"

namespace core::poolmanager {

class DuplicateItemInPoolError : public common::api::Error {
public:
    static constexpr const char* MESSAGE = "Instance already in pool. Duplication detected!";
    explicit DuplicateItemInPoolError(const std::string& message = MESSAGE, int id = 0) : Error(message, id) {}
};

}  // namespace core::poolmanager
