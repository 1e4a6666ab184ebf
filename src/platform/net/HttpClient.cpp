/*
 * Runs HTTP requests as libcurl easy handles on one multi handle, moved forward by a poll from the
 * loop. send sets up a transfer and returns a token; poll lets libcurl work, during which the
 * callbacks only fill in the transfer, and afterwards reports statuses and then completions to the
 * handlers. The map owns the transfers, and the token, stored in the handle as well, leads from a
 * libcurl message back to its entry. A handle has to leave the multi handle before its transfer is
 * destroyed, which cancel, finish and the destructor each see to.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <mutex>

namespace platform::net {
namespace {

// Certificate, cipher and TLS setup errors count as security failures. A refused connection or a
// timeout gives false, and finish then reports Io.
bool isSecurityFailure(CURLcode code) {
    switch (code) {
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CLIENTCERT:
        case CURLE_USE_SSL_FAILED: return true;
        default: return false;
    }
}

std::string trim(std::string_view s) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return std::string(s);
}

std::string escape(const std::string& s) {
    char* e = curl_easy_escape(nullptr, s.data(), static_cast<int>(s.size()));
    std::string out = e ? e : "";
    curl_free(e);
    return out;
}

}  // namespace

// Everything one request needs until it ends. libcurl keeps raw pointers to this object, its error
// buffer and its header list, so it lives on the heap and must not move while the handle exists.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpHandlers handlers;
    HttpResponse response;
    // The header block being received; an interim answer (1xx) starts a new one.
    int blockStatus = 0;
    HttpFields blockHeaders;
    // Set inside a libcurl callback, while statusReported is set from poll: the split keeps the
    // caller's handler from running inside curl_multi_perform.
    bool statusReady = false;
    bool statusReported = false;
    char errorText[CURL_ERROR_SIZE] = {};
    size_t maxBodyBytes = HttpRequest::DEFAULT_MAX_BODY_BYTES;

    ~Transfer() {
        // The handle goes first, as it still points at the header list.
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        std::string_view line(data, size * count);
        if (line.rfind("HTTP/", 0) == 0) {
            size_t space = line.find(' ');
            // In "HTTP/1.1 404 Not Found" the space is at 8, so the three characters from 9 give
            // 404. A line without a space gives 0.
            t->blockStatus = space == std::string_view::npos ? 0 : std::atoi(std::string(line.substr(space + 1, 3)).c_str());
            t->blockHeaders.clear();
        } else if (trim(line).empty()) {
            // Redirects are never followed: a 3xx block is the answer like any other.
            const bool interim = t->blockStatus >= 100 && t->blockStatus < 200;
            // A 100 block followed by a 200 block passes here once, for the 200. The headers are
            // copied, so trailer lines that come after the body do not change the answer.
            if (!interim && !t->statusReady) {
                t->response.status = t->blockStatus;
                t->response.headers = t->blockHeaders;
                t->statusReady = true;
            }
        } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
            t->blockHeaders.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
        }
        // Any other count would make libcurl end the transfer, so lines that were skipped are
        // reported as taken too.
        return size * count;
    }

    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        // The body never grows past the limit, so this cannot wrap below zero. With a limit of 10,
        // 8 bytes held and 5 arriving, room is 2: two are kept and the transfer ends. Exactly 2
        // arriving would fit and cut nothing.
        const size_t room = t->maxBodyBytes - t->response.body.size();
        if (n > room) {
            // The caller reads no more than this: keep what fits and end the
            // transfer; the status decides the outcome.
            t->response.body.append(data, room);
            t->response.bodyCut = true;
            return 0;
        }
        t->response.body.append(data, n);
        return n;
    }
};

HttpClient::HttpClient(runtime::LoopQueue& loop) : _loop(loop), _self(std::make_shared<HttpClient*>(this)) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    _multi = curl_multi_init();
    std::weak_ptr<HttpClient*> self = _self;
    _poller = _loop.addPoller([self] {
        if (auto alive = self.lock()) (*alive)->poll();
    });
}

HttpClient::~HttpClient() {
    _loop.removePoller(_poller);
    for (auto& [token, t] : _transfers) curl_multi_remove_handle(_multi, t->easy);
    _transfers.clear();
    curl_multi_cleanup(_multi);
}

// Variables go before the fragment: "/p?x=1#top" with y=2 gives "/p?x=1&y=2#top". A "?" is added
// only when there is none, and a base already ending in "?" or "&" gets no second separator.
std::string HttpClient::buildUrl(const std::string& url, const HttpFields& query) {
    if (query.empty()) return url;
    size_t hash = url.find('#');
    std::string base = url.substr(0, hash);
    std::string fragment = hash == std::string::npos ? "" : url.substr(hash);
    std::string out = base;
    if (base.find('?') == std::string::npos)
        out += '?';
    else if (base.back() != '?' && base.back() != '&')
        out += '&';
    for (size_t i = 0; i < query.size(); ++i) {
        if (i) out += '&';
        out += escape(query[i].first) + "=" + escape(query[i].second);
    }
    return out + fragment;
}

HttpClient::Token HttpClient::send(const HttpRequest& request, HttpHandlers handlers) {
    Token token = _next++;
    auto t = std::make_unique<Transfer>();
    t->handlers = std::move(handlers);
    t->maxBodyBytes = request.maxBodyBytes;
    t->easy = curl_easy_init();
    CURL* e = t->easy;
    if (!e) {
        // Reported on the next turn like any other failure.
        auto onError = t->handlers.onError;
        _loop.post([onError] {
            if (onError) onError(HttpError{HttpError::Kind::Io, false, false, 0, "cannot create an HTTP transfer"});
        });
        return token;
    }
    std::string url = buildUrl(request.url, request.query);
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<uintptr_t>(token)));
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    // Keeps libcurl from using signals for its timeouts, which would touch the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is an answer: following one would send the request, and
    // whatever it carries, to a place the caller never chose.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Every request on a connection of its own, closed when it ends. libcurl
    // sends a request again on a new connection when a reused one turns out
    // dead before any answer, but the server may have read and acted on it:
    // a request written once is never written again. HTTP/1.1 keeps HTTP/2's
    // own resends of refused streams out as well.
    curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Without this a proxy's reply to CONNECT would reach onHeader and be taken for the server's
    // answer.
    curl_easy_setopt(e, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(request.timeoutMs > 0 ? request.timeoutMs : HttpRequest::DEFAULT_TIMEOUT_MS));
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    if (request.method == HttpRequest::Method::Post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // The size must be set before the copy, because libcurl then copies that many bytes;
        // without it the body would end at its first zero byte. The copy lets the request go away
        // after send.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.body.data());
        // No "100 Continue" round trip before larger bodies.
        t->headerList = curl_slist_append(t->headerList, "Expect:");
    }
    for (const auto& [name, value] : request.headers) {
        // An empty value needs the "Name;" form, since libcurl reads "Name:" as an order to leave
        // the header out.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        t->headerList = curl_slist_append(t->headerList, line.c_str());
    }
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);
    curl_multi_add_handle(_multi, e);
    _transfers.emplace(token, std::move(t));
    return token;
}

void HttpClient::cancel(Token token) {
    auto it = _transfers.find(token);
    if (it == _transfers.end()) return;
    curl_multi_remove_handle(_multi, it->second->easy);
    _transfers.erase(it);
}

void HttpClient::poll() {
    if (_transfers.empty()) return;
    int running = 0;
    curl_multi_perform(_multi, &running);

    // Tokens are gathered first, since a handler may send or cancel and so change the map during
    // the loop.
    std::vector<Token> statuses;
    for (auto& [token, t] : _transfers)
        if (t->statusReady && !t->statusReported) statuses.push_back(token);
    std::vector<std::pair<Token, int>> done;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(_multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* priv = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
        // The result is copied out, as a message is no longer valid once its handle leaves the
        // multi handle.
        done.emplace_back(static_cast<Token>(reinterpret_cast<uintptr_t>(priv)), msg->data.result);
    }

    // Handlers may cancel any request or drop the client: look everything up afresh.
    std::weak_ptr<HttpClient*> self = _self;
    auto reportStatus = [&](Token token) {
        auto it = _transfers.find(token);
        if (it == _transfers.end() || it->second->statusReported) return;
        Transfer& t = *it->second;
        t.statusReported = true;
        if (!t.handlers.onStatus) return;
        // Handler, status and headers are copied, because a cancel from inside the handler
        // destroys t.
        auto onStatus = t.handlers.onStatus;
        int status = t.response.status;
        HttpFields headers = t.response.headers;
        onStatus(status, headers);
    };
    for (Token token : statuses) {
        reportStatus(token);
        if (self.expired()) return;
    }
    for (const auto& [token, code] : done) {
        auto it = _transfers.find(token);
        if (it == _transfers.end()) continue;
        if (code == CURLE_OK && !it->second->statusReported) {
            // An answer without a header block of its own (HTTP/0.9): its status comes now.
            long status = 0;
            curl_easy_getinfo(it->second->easy, CURLINFO_RESPONSE_CODE, &status);
            it->second->response.status = static_cast<int>(status);
            reportStatus(token);
            if (self.expired()) return;
        }
        finish(token, code);
        if (self.expired()) return;
    }
}

void HttpClient::finish(Token token, int curlCode) {
    auto it = _transfers.find(token);
    if (it == _transfers.end()) return;
    // The transfer leaves the map before a handler runs: a cancel from inside finds nothing,
    // active() no longer counts it, and the response stays alive until this method returns.
    std::unique_ptr<Transfer> t = std::move(it->second);
    _transfers.erase(it);
    curl_multi_remove_handle(_multi, t->easy);

    auto code = static_cast<CURLcode>(curlCode);
    // A body cut at the caller's limit ends the transfer with a write error;
    // the answer's status had arrived, and it decides.
    if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && t->response.bodyCut && t->statusReady)) {
        if (t->handlers.onComplete) t->handlers.onComplete(t->response);
        return;
    }
    HttpError error;
    error.kind = isSecurityFailure(code) ? HttpError::Kind::Security : HttpError::Kind::Io;
    error.timedOut = code == CURLE_OPERATION_TIMEDOUT;
    long requestBytes = 0;
    curl_easy_getinfo(t->easy, CURLINFO_REQUEST_SIZE, &requestBytes);
    // A failed connect leaves the size at 0, so sent is false; once request bytes have gone out it
    // is true.
    error.sent = requestBytes > 0;
    // 0 means that no complete final header block had arrived.
    error.status = t->statusReady ? t->response.status : 0;
    // The buffer stays empty when libcurl has no detail to give; its general text for the code is
    // used then.
    error.message = t->errorText[0] ? t->errorText : curl_easy_strerror(code);
    if (t->handlers.onError) t->handlers.onError(error);
}

}  // namespace platform::net
