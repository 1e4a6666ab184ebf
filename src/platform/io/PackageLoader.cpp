/*
 * Reads package files a chunk per loop turn and hands the result to the caller's handlers. The
 * load calls differ just in the finish callback they give to start(), which stores a request under
 * a new token and posts step(). step() opens the file on its first run, reads a chunk, reports
 * progress and posts itself again until the data is complete; then take() removes the request and
 * finish runs. The map of requests is the state they share: a posted step whose token is gone from
 * it does nothing, which is how cancel() works.
 */
#include "platform/io/PackageLoader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/io/PackagePath.h"
#include "platform/io/PngDecoder.h"
#include "platform/runtime/Heap.h"

namespace platform::io {

// finish gets the request as an argument, so an image load can still reach its path and onError
// after the request has left the map.
struct PackageLoader::Request {
    std::string path;
    std::function<void(Request&, std::vector<std::uint8_t>&&)> finish;
    std::function<void(const std::string&)> onError;
    std::function<void(std::uint64_t, std::uint64_t)> onProgress;
    bool opened = false;
    std::ifstream in;
    // Size at opening; 0 means empty or unknown, and the read then goes on to the end of the file.
    std::uint64_t total = 0;
    std::vector<std::uint8_t> data;
};

PackageLoader::PackageLoader(std::filesystem::path root, runtime::LoopQueue& loop)
    : _root(std::move(root)), _loop(loop), _self(std::make_shared<PackageLoader*>(this)) {
    // File contents of a megabyte or more go back to the system once freed.
    runtime::Heap::returnLargeBlocks();
}

PackageLoader::~PackageLoader() = default;

PackageLoader::Token PackageLoader::loadText(const std::string& path, LoadHandlers<std::string> handlers) {
    auto onComplete = std::move(handlers.onComplete);
    return start(
        path,
        [onComplete](Request&, std::vector<std::uint8_t>&& bytes) {
            if (onComplete) onComplete(std::string(bytes.begin(), bytes.end()));
        },
        std::move(handlers.onError), std::move(handlers.onProgress));
}

PackageLoader::Token PackageLoader::loadBytes(const std::string& path,
                                              LoadHandlers<std::vector<std::uint8_t>> handlers) {
    auto onComplete = std::move(handlers.onComplete);
    return start(
        path,
        [onComplete](Request&, std::vector<std::uint8_t>&& bytes) {
            if (onComplete) onComplete(std::move(bytes));
        },
        std::move(handlers.onError), std::move(handlers.onProgress));
}

PackageLoader::Token PackageLoader::loadImage(const std::string& path, LoadHandlers<RgbaImage> handlers) {
    auto onComplete = std::move(handlers.onComplete);
    return start(
        path,
        [onComplete](Request& request, std::vector<std::uint8_t>&& bytes) {
            std::string error;
            auto image = PngDecoder::decode(bytes, request.path, error);
            if (!image) {
                if (request.onError) request.onError(error);
                return;
            }
            if (onComplete) onComplete(std::move(*image));
        },
        std::move(handlers.onError), std::move(handlers.onProgress));
}

void PackageLoader::cancel(Token token) { _requests.erase(token); }

PackageLoader::Token PackageLoader::start(const std::string& path,
                                          std::function<void(Request&, std::vector<std::uint8_t>&&)> finish,
                                          std::function<void(const std::string&)> onError,
                                          std::function<void(std::uint64_t, std::uint64_t)> onProgress) {
    auto request = std::make_shared<Request>();
    request->path = path;
    request->finish = std::move(finish);
    request->onError = std::move(onError);
    request->onProgress = std::move(onProgress);
    // Tokens count up and are not reused, so a stale step cannot hit a later load.
    Token token = _next++;
    _requests.emplace(token, std::move(request));
    schedule(token);
    return token;
}

void PackageLoader::schedule(Token token) {
    // A posted step may outlive the loader: the weak pointer expires with _self, and the step then
    // does nothing.
    std::weak_ptr<PackageLoader*> self = _self;
    _loop.post([self, token] {
        if (auto alive = self.lock()) (*alive)->step(token);
    });
}

// Unlists the request before its last handler runs, so a cancel() from that handler finds nothing,
// while the returned pointer keeps the request alive.
std::shared_ptr<PackageLoader::Request> PackageLoader::take(Token token) {
    auto it = _requests.find(token);
    if (it == _requests.end()) return nullptr;
    auto request = std::move(it->second);
    _requests.erase(it);
    return request;
}

void PackageLoader::step(Token token) {
    auto it = _requests.find(token);
    if (it == _requests.end()) return;
    Request& r = *it->second;

    auto fail = [&](const std::string& message) {
        auto request = take(token);
        if (request->onError) request->onError(message);
    };

    if (!r.opened) {
        if (auto refused = PackagePath::refusal(r.path)) return fail(*refused);
        std::filesystem::path file = *PackagePath::resolve(_root, r.path);
        std::error_code ec;
        auto status = std::filesystem::status(file, ec);
        if (!std::filesystem::exists(status))
            return fail("package file '" + r.path + "' not found (" + file.string() + ")");
        if (!std::filesystem::is_regular_file(status))
            return fail("package path '" + r.path + "' is not a file (" + file.string() + ")");
        r.in.open(file, std::ios::binary);
        if (!r.in) return fail("cannot open package file '" + r.path + "': " + std::strerror(errno));
        r.total = std::filesystem::file_size(file, ec);
        // On failure file_size() returns the largest integer, which reserve() could not satisfy.
        if (ec) r.total = 0;
        r.data.reserve(static_cast<std::size_t>(r.total));
        r.opened = true;
    }

    // A chunk never reaches past the size the file had when it was opened:
    // the buffer then never outgrows its reservation, so a large file is read
    // into one block and never copied into a larger one.
    const std::size_t before = r.data.size();
    // A 20 MiB file is read as 8, 8 and 4 MiB.
    const std::size_t want = r.total > before ? std::min<std::size_t>(CHUNK_BYTES, std::size_t(r.total) - before)
                                              : CHUNK_BYTES;
    r.data.resize(before + want);
    r.in.read(reinterpret_cast<char*>(r.data.data() + before), static_cast<std::streamsize>(want));
    r.data.resize(before + static_cast<std::size_t>(r.in.gcount()));
    if (r.in.bad()) return fail("reading package file '" + r.path + "' failed");
    // Reading exactly up to the size does not set eof, so the size test ends the load without one
    // more read. An empty file has total 0 and ends by eof in its first step.
    const bool done = r.in.eof() || (r.total > 0 && r.data.size() >= r.total);
    const std::uint64_t loaded = r.data.size();

    if (r.onProgress) {
        std::weak_ptr<PackageLoader*> self = _self;
        auto keep = it->second;  // the handler may cancel the load or drop the loader
        // With an unknown size the loaded count also serves as the total, so progress does not
        // exceed it.
        keep->onProgress(loaded, std::max(loaded, keep->total));
        // Expiry is tested first, since a handler that destroyed the loader took _requests with
        // it.
        if (self.expired() || !_requests.count(token)) return;
    }
    if (!done) return schedule(token);
    auto request = take(token);
    // Nothing touches the loader after this call, so the handler may destroy it.
    request->finish(*request, std::move(request->data));
}

}  // namespace platform::io
