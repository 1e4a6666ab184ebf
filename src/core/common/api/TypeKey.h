#pragma once
// The stable text key of a type. Every service interface, pooled class and
// realization class declares
//     static constexpr std::string_view QUALIFIED_NAME = "ns::Type";
// and both sides of a lookup derive the key from the type through typeKey<T>().
#include <string_view>

namespace core::common::api {

template <class T>
concept HasQualifiedName = requires {
    { T::QUALIFIED_NAME } -> std::convertible_to<std::string_view>;
};

template <HasQualifiedName T>
constexpr std::string_view typeKey() {
    return T::QUALIFIED_NAME;
}

}  // namespace core::common::api
