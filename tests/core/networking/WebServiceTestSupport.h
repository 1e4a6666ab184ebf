#pragma once
// A reference server on loopback for web-service tests, with the lines it
// reports kept for the test to read.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "support/WebServiceRig.h"
#include "zintaro-webservice/ReferenceServer.h"

namespace wstest {

struct Reference {
    explicit Reference(std::vector<webservice::Fault> faults = {}) {
        webservice::PlatformOptions options;
        options.sessions = {{"token-1", "ann"}, {"token-2", "bob"}};
        options.gameData = {{"levels/version", "7"}, {"levels/count", "25"}};
        options.faults = std::move(faults);
        server = std::make_unique<webservice::ReferenceServer>(options, 0, [this](const platform::data::Value& line) {
            std::lock_guard lock(mutex);
            lines.push_back(line);
        });
    }
    std::shared_ptr<core::networking::ServiceParams> params() const { return testsupport::WebServiceRig::params(server->url()); }
    // The reported requests of a method, in order.
    std::vector<platform::data::Value> requestsOf(const std::string& method) {
        std::lock_guard lock(mutex);
        std::vector<platform::data::Value> out;
        for (const auto& l : lines)
            if (l["method"].str() == method) out.push_back(l);
        return out;
    }
    size_t requestCount() {
        std::lock_guard lock(mutex);
        return lines.size();
    }

    std::mutex mutex;
    std::vector<platform::data::Value> lines;
    std::unique_ptr<webservice::ReferenceServer> server;
};

}  // namespace wstest
