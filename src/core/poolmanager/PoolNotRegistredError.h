/*
 * Error for an unregistered pool id; forPool("coins") builds the text "Pool with id=coins was not
 * registred".
 */
#pragma once
#include <string>
#include <string_view>

#include "core/common/api/Error.h"

namespace core::poolmanager {

class PoolNotRegistredError : public common::api::Error {
public:
    using Error::Error;
    static PoolNotRegistredError forPool(std::string_view poolId) {
        return PoolNotRegistredError("Pool with id=" + std::string(poolId) + " was not registred");
    }
};

}  // namespace core::poolmanager
