#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/networking/entities/BaseEntity.h"
#include "platform/data/Value.h"

namespace core::networking::entities {

// One answer envelope: {ErrorCode, ErrorMessage, Result, sign, ts}. Built
// from no envelope every member keeps its default.
class PlatformCallResult : public BaseEntity {
public:
    PlatformCallResult() = default;
    // A text ErrorCode reads as a number; absent or not a number gives 0. A
    // number outside 32 bits is a failure all the same: the nearest 32-bit
    // code, with the number's text at the start of ErrorMessage.
    explicit PlatformCallResult(const platform::data::Value& envelope);
    virtual ~PlatformCallResult() = default;

    int32_t ErrorCode = 0;
    std::optional<std::string> ErrorMessage;
    platform::data::Value Result;
    std::optional<std::string> sign;
    double ts = 0;

    void destroy() override { Result = platform::data::Value(); }
    // The record as JSON-shaped data (for tools and logs of results).
    virtual platform::data::Value toValue() const;
};

using CallResultPtr = std::shared_ptr<PlatformCallResult>;

// The answer of a batch: one record per element of a Result list, built from
// the element's "MethodResult".
class BatchCallResult : public PlatformCallResult {
public:
    explicit BatchCallResult(const platform::data::Value& envelope);

    std::optional<std::vector<CallResultPtr>> results;

    void destroy() override;
};

}  // namespace core::networking::entities
