#pragma once
// Services by the qualified name of their interface, for contexts in tests.
#include <map>
#include <string>

#include "core/app/IRealizationProvider.h"

namespace testsupport {

class ServiceMap : public core::app::IRealizationProvider {
public:
    platform::data::Value getRealizationByName(std::string_view name) const override {
        auto it = _services.find(name);
        return it == _services.end() ? platform::data::Value() : it->second;
    }
    void addRealizationByName(std::string_view name, platform::data::Value object) override {
        _services[std::string(name)] = std::move(object);
    }
    void clear() override { _services.clear(); }

private:
    std::map<std::string, platform::data::Value, std::less<>> _services;
};

}  // namespace testsupport
