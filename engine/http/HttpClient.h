#pragma once
// HTTP(S) for the services layer: form POSTs over libcurl's multi interface, driven by
// one Poll() per frame on the main thread, so a request never blocks a frame.
// Knows nothing of the game or of any service protocol; depends on engine/core only.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string url;
    // Sent as application/x-www-form-urlencoded in exactly this order (see EncodeForm).
    HttpFields form;
    // Wall-clock limit for the whole exchange, in seconds; 0 or less means no limit.
    double timeoutSeconds = 0;
    // Extra request headers (name, value). Names or values holding CR or LF are refused.
    HttpFields headers;
};

struct HttpResponse {
    bool done = false;
    // The HTTP status code; 0 whenever the exchange failed at the transport level
    // (no connection, timeout, rejected certificate, refused URL, cancelled).
    long status = 0;
    // Transport error text; empty on success, whatever the status code.
    std::string error;
    std::string body;
};

// Percent-encodes a form: every byte except the unreserved characters A-Z a-z 0-9 - . _ ~
// is written as %XX (upper-case hex), so a space becomes %20 (never "+"); pairs are joined
// as name=value with "&", in the given order. UTF-8 text is encoded byte by byte.
std::string EncodeForm(const HttpFields& form);
std::string PercentEncode(std::string_view text);

// Returns an empty string when the client would send to this URL, otherwise the reason it
// refuses: only https:// is accepted, plus http:// to a loopback host (127.0.0.0/8,
// localhost, [::1]) for local development services.
std::string CheckUrlAllowed(const std::string& url);

// A routine waits on this: `auto send = client.Send(request); co_await send;` and then reads
// `send.Response()`. The response stays valid as long as the HttpSend (or a copy) lives.
class HttpSend final : public CustomYieldInstruction {
public:
    explicit HttpSend(std::shared_ptr<HttpResponse> response) : _response(std::move(response)) {}
    bool KeepWaiting() override { return !_response->done; }
    const HttpResponse& Response() const { return *_response; }
    const HttpResponse* operator->() const { return _response.get(); }
    const std::shared_ptr<HttpResponse>& Shared() const { return _response; }

private:
    std::shared_ptr<HttpResponse> _response;
};

// Main thread only. Certificate validation is always on (peer chain and host name).
class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    // The process's client. Lives until exit; a test may also make its own instances.
    static HttpClient& Instance();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a POST and returns its response, which Poll() fills in later. A refused URL or
    // header completes the response at once (done, status 0, error set) without touching
    // the network. The callback, when given, always runs from Poll(), never inside Post().
    std::shared_ptr<HttpResponse> Post(HttpRequest request, Callback onDone = {});
    HttpSend Send(HttpRequest request) { return HttpSend(Post(std::move(request))); }

    // Drives the transfers without blocking and completes the finished ones.
    void Poll();

    // Requests started and not yet completed by Poll() (refused ones never count).
    std::size_t InFlight() const;

    // Ends every running transfer: each response is marked done with status 0 and the
    // error "Request cancelled"; callbacks are not run (the caller is tearing down).
    void CancelAll();

    // Trusts the CA certificates in this PEM file in addition to the system store; an empty
    // path returns to the system store alone. Applies to requests started afterwards.
    // Returns false (and keeps the previous setting) when the file holds no certificate.
    bool SetExtraCaFile(const std::string& path);

private:
    struct Transfer;
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
