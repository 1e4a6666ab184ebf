#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "platform/io/LoadHandlers.h"
#include "platform/io/RgbaImage.h"
#include "platform/runtime/LoopQueue.h"

namespace platform::io {

// Loads files of the app package. Nothing is reported inside a load call: the
// file is read in chunks on the following turns of the loop, with progress after
// each chunk; the completion (or the error) follows the progress of the last chunk.
class PackageLoader {
public:
    using Token = std::uint64_t;
    static constexpr std::size_t CHUNK_BYTES = 8 << 20;

    PackageLoader(std::filesystem::path root, runtime::LoopQueue& loop);
    ~PackageLoader();
    PackageLoader(const PackageLoader&) = delete;
    PackageLoader& operator=(const PackageLoader&) = delete;

    const std::filesystem::path& root() const { return _root; }

    Token loadText(const std::string& path, LoadHandlers<std::string> handlers);
    Token loadBytes(const std::string& path, LoadHandlers<std::vector<std::uint8_t>> handlers);
    Token loadImage(const std::string& path, LoadHandlers<RgbaImage> handlers);

    // Stops a load; none of its handlers is called afterwards.
    void cancel(Token token);
    std::size_t pending() const { return _requests.size(); }

private:
    struct Request;
    Token start(const std::string& path, std::function<void(Request&, std::vector<std::uint8_t>&&)> finish,
                std::function<void(const std::string&)> onError,
                std::function<void(std::uint64_t, std::uint64_t)> onProgress);
    void schedule(Token token);
    void step(Token token);
    std::shared_ptr<Request> take(Token token);

    std::filesystem::path _root;
    runtime::LoopQueue& _loop;
    Token _next = 1;
    std::map<Token, std::shared_ptr<Request>> _requests;
    std::shared_ptr<PackageLoader*> _self;
};

}  // namespace platform::io
