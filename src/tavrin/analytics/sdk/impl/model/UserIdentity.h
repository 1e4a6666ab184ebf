#pragma once
#include <memory>
#include <string>

namespace tavrin::analytics::sdk::impl::model {

// A user's id with a provider. It checks nothing.
class UserIdentity {
public:
    UserIdentity(std::string id, std::string provider)
        : _id(std::move(id)), _provider(std::move(provider)) {}

    const std::string& id() const { return _id; }
    const std::string& provider() const { return _provider; }

private:
    std::string _id;
    std::string _provider;
};

}  // namespace tavrin::analytics::sdk::impl::model
