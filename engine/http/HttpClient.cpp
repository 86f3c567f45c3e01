/*
 * Sends form-encoded POST requests through one libcurl multi handle without making the caller wait
 * for the answer. Post checks the URL and the headers, then either starts a Transfer or stores a
 * refusal, and in both cases returns a shared HttpResponse at once. Poll has to be called
 * repeatedly: it moves the transfers forward, fills in their responses and then runs the
 * callbacks, those of refusals included. The running and refused lists in Impl have no lock, so
 * calls on the client must not overlap.
 */
#include "engine/http/HttpClient.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/core/LogSink.h"

namespace engine {

namespace {

// Guards against a misbehaving server filling memory; service answers are a few kilobytes.
constexpr std::size_t kMaxResponseBytes = 32u * 1024u * 1024u;
constexpr const char* kFallbackCaBundle = "/etc/ssl/certs/ca-certificates.crt";
constexpr const char* kCancelledText = "Request cancelled";

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Takes an unsigned char because isalnum is undefined for the negative values that bytes above 127
// can have as plain char.
bool IsUnreserved(unsigned char c) {
    return std::isalnum(c) != 0 || c == '-' || c == '.' || c == '_' || c == '~';
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool IsLoopbackHost(std::string host) {
    host = Lower(std::move(host));
    if (host == "localhost") return true;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        std::string inner = host.substr(1, host.size() - 2);
        // inet_pton accepts no zone suffix, so "fe80::1%eth0" is cut to "fe80::1" first.
        if (auto zone = inner.find('%'); zone != std::string::npos) inner.resize(zone);
        in6_addr a6{};
        if (inet_pton(AF_INET6, inner.c_str(), &a6) != 1) return false;
        if (IN6_IS_ADDR_LOOPBACK(&a6)) return true;
        return IN6_IS_ADDR_V4MAPPED(&a6) && a6.s6_addr[12] == 127;
    }
    in_addr a4{};
    if (inet_pton(AF_INET, host.c_str(), &a4) != 1) return false;
    return (ntohl(a4.s_addr) >> 24) == 127;
}

// Parses the URL with libcurl's own parser (the transfer later uses this very handle, so
// the check and the connection cannot disagree about the host).
struct ParsedUrl {
    // The receiver of the struct must free this, also when error is set. An empty error means the
    // URL is allowed.
    CURLU* handle = nullptr;
    std::string error;
    bool loopback = false;
};

// A part that is absent or cannot be read gives an empty string. The text is allocated by libcurl
// and so goes back through curl_free, which accepts null.
std::string UrlPart(CURLU* u, CURLUPart part) {
    char* text = nullptr;
    std::string out;
    if (curl_url_get(u, part, &text, 0) == CURLUE_OK && text) out = text;
    curl_free(text);
    return out;
}

ParsedUrl ParseUrl(const std::string& url) {
    ParsedUrl p;
    p.handle = curl_url();
    if (!p.handle) {
        p.error = "Out of memory parsing URL";
        return p;
    }
    // With flags 0 the parser does not guess a scheme, so "example.com/x" ends here as malformed,
    // as does a scheme libcurl does not support. One that it supports but this client does not,
    // such as ftp in a build that has it, reaches the last error below.
    if (curl_url_set(p.handle, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        p.error = "Malformed URL: " + url;
        return p;
    }
    const std::string scheme = Lower(UrlPart(p.handle, CURLUPART_SCHEME));
    const std::string host = UrlPart(p.handle, CURLUPART_HOST);
    p.loopback = IsLoopbackHost(host);
    if (scheme == "https") return p;
    if (scheme == "http") {
        if (!p.loopback) {
            p.error = "Refused plain http:// to non-loopback host \"" + host +
                      "\": use https:// (http:// is allowed only to 127.0.0.0/8, localhost and [::1])";
        }
        return p;
    }
    p.error = "Unsupported URL scheme \"" + scheme + "\": only https:// (and http:// to loopback) is allowed";
    return p;
}

// A line break inside a header name or value would end that header early and let the rest pass as
// another one.
bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

// Sets ok by whether the file could be opened; an empty file gives ok with an empty string.
std::string ReadFile(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::ostringstream ss;
    if (ok) ss << in.rdbuf();
    return ss.str();
}

// Asks libcurl for its built-in bundle path and keeps the fallback when there is no handle, no
// answer or an empty one. The path is copied before the probe handle is released.
std::string DefaultCaBundlePath() {
    std::string path = kFallbackCaBundle;
    if (CURL* probe = curl_easy_init()) {
        char* compiled = nullptr;
        if (curl_easy_getinfo(probe, CURLINFO_CAINFO, &compiled) == CURLE_OK && compiled && *compiled) {
            path = compiled;
        }
        curl_easy_cleanup(probe);
    }
    return path;
}

}  // namespace

// Works byte by byte, so a UTF-8 "é" (C3 A9) becomes "%C3%A9", and a space becomes "%20" rather
// than "+".
std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (IsUnreserved(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // The high four bits give the first digit and the low four the second: '/' is 0x2F,
            // hence "%2F".
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

// Keeps the order of the fields and any duplicates: a = "1 2", b = "x&y" gives "a=1%202&b=x%26y".
std::string EncodeForm(const HttpFields& form) {
    std::string out;
    for (const auto& [name, value] : form) {
        // After the first field the output holds at least "=", so the separator comes out right
        // even for an empty name.
        if (!out.empty()) out.push_back('&');
        out += PercentEncode(name);
        out.push_back('=');
        out += PercentEncode(value);
    }
    return out;
}

// Returns an empty string for an allowed URL, else the reason, by the same check that Post makes.
std::string CheckUrlAllowed(const std::string& url) {
    ParsedUrl p = ParseUrl(url);
    curl_url_cleanup(p.handle);
    return p.error;
}

// Owns what libcurl uses during one request. libcurl keeps pointers to this object and to
// errorText, so it must stay at one address: it is not copyable and is held by unique_ptr.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    CURLU* url = nullptr;
    curl_slist* headers = nullptr;
    std::shared_ptr<HttpResponse> response;
    Callback onDone;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        // The easy handle goes first because it still refers to the header list and the URL
        // handle. It must have left the multi handle by then.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
        if (url) curl_url_cleanup(url);
    }

    // Called by libcurl for each piece of the body. The size is tested before appending, so the
    // body can reach 33554432 bytes but not pass that.
    static size_t OnData(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t n = size * count;
        if (self->response->body.size() + n > kMaxResponseBytes) {
            self->tooLarge = true;
            return 0;  // makes libcurl abort with a write error
        }
        self->response->body.append(data, n);
        return n;
    }
};

struct HttpClient::Impl {
    // Null when curl_multi_init failed; Post then refuses the request.
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> running;
    // Refused requests: already done, their callbacks wait for the next Poll().
    std::vector<std::pair<std::shared_ptr<HttpResponse>, Callback>> refused;
    // System bundle plus the extra CA file, as one PEM text; empty means the system store.
    std::string caBundle;
};

HttpClient& HttpClient::Instance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() : _impl(std::make_unique<Impl>()) {
    GlobalInit();
    _impl->multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    // The easy handles have to leave the multi handle before it is cleaned up.
    CancelAll();
    if (_impl->multi) curl_multi_cleanup(_impl->multi);
}

// A refused request returns a response that is already done, but its callback waits for Poll, so
// no callback runs inside Post.
std::shared_ptr<HttpResponse> HttpClient::Post(HttpRequest request, Callback onDone) {
    auto response = std::make_shared<HttpResponse>();
    auto refuse = [&](std::string error) {
        response->done = true;
        response->status = 0;
        response->error = std::move(error);
        LogSink::Error("HttpClient: " + response->error);
        _impl->refused.emplace_back(response, std::move(onDone));
        return response;
    };

    ParsedUrl parsed = ParseUrl(request.url);
    auto transfer = std::make_unique<Transfer>();
    transfer->url = parsed.handle;  // owned from here on, also on the refusal paths
    if (!parsed.error.empty()) return refuse(std::move(parsed.error));

    // No 100-continue handshake: the body goes out with the request.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    transfer->headers =
        curl_slist_append(transfer->headers, "Content-Type: application/x-www-form-urlencoded");
    for (const auto& [name, value] : request.headers) {
        // A colon in the name would move the point where the header splits into name and value.
        if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos) {
            return refuse("Refused malformed request header \"" + name + "\"");
        }
        // Header names ignore case, so they are compared in lower case.
        if (Lower(name) == "expect" || Lower(name) == "transfer-encoding" || Lower(name) == "content-length") {
            return refuse("Refused request header \"" + name + "\": the client sets it itself");
        }
        transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
    }

    CURL* easy = curl_easy_init();
    transfer->easy = easy;
    if (!easy || !_impl->multi) return refuse("Could not create a transfer");
    transfer->response = response;
    transfer->onDone = std::move(onDone);

    const std::string body = EncodeForm(request.form);
    curl_easy_setopt(easy, CURLOPT_CURLU, transfer->url);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // A sized body: libcurl sends Content-Length and never chunks it.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    // Copied because body ends with this function while the transfer goes on. The size must be set
    // before this call, as it tells libcurl how many bytes to copy.
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    // A redirect comes back as an ordinary 3xx status, so the form is not sent on to a host that
    // ParseUrl did not check.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!_impl->caBundle.empty()) {
        // The copy flag lets SetExtraCaFile replace caBundle while this transfer is still running.
        curl_blob blob{.data = _impl->caBundle.data(), .len = _impl->caBundle.size(), .flags = CURL_BLOB_COPY};
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    }
    // A proxy from the environment must not see traffic meant for this machine.
    if (parsed.loopback) curl_easy_setopt(easy, CURLOPT_PROXY, "");
    // Zero or a negative value sets no limit on the whole transfer.
    if (request.timeoutSeconds > 0) {
        // 1.5 s gives 1500 ms. 0.0004 s would round to 0, which libcurl takes as no timeout, so
        // the least value is 1 ms.
        const long ms = std::max(1L, std::lround(request.timeoutSeconds * 1000.0));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, ms);
    }
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());

    if (curl_multi_add_handle(_impl->multi, easy) != CURLM_OK) {
        // The callback was moved into the transfer above, and refuse takes it from onDone; without
        // this step the refusal would have none to run.
        onDone = std::move(transfer->onDone);
        return refuse("Could not start the transfer");
    }
    _impl->running.push_back(std::move(transfer));
    return response;
}

void HttpClient::Poll() {
    if (_impl->running.empty() && _impl->refused.empty()) return;

    std::vector<std::unique_ptr<Transfer>> finished;
    if (!_impl->running.empty()) {
        int stillRunning = 0;
        curl_multi_perform(_impl->multi, &stillRunning);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(_impl->multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Both values are copied out first because removing the handle makes msg invalid.
            CURL* easy = msg->easy_handle;
            const CURLcode result = msg->data.result;
            curl_multi_remove_handle(_impl->multi, easy);
            auto it = std::find_if(_impl->running.begin(), _impl->running.end(),
                                   [easy](const auto& t) { return t->easy == easy; });
            assert(it != _impl->running.end());
            if (it == _impl->running.end()) continue;
            Transfer& t = **it;
            HttpResponse& r = *t.response;
            // An HTTP error still counts as a completed transfer: a 404 gives status 404 and an
            // empty error. Status 0 with an error text marks a failed one.
            if (result == CURLE_OK) {
                long status = 0;
                curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
                r.status = status;
                r.error.clear();
            } else {
                r.status = 0;
                // A failed transfer may have delivered part of the body, which is dropped.
                r.body.clear();
                // libcurl sees just a write error here, so the flag from OnData supplies the real
                // reason.
                if (t.tooLarge) {
                    r.error = "Response body larger than " + std::to_string(kMaxResponseBytes) + " bytes";
                } else {
                    r.error = t.errorText[0] ? t.errorText : curl_easy_strerror(result);
                }
            }
            r.done = true;
            // The transfer moves to the local list so that its response and callback outlive the
            // erased entry.
            finished.push_back(std::move(*it));
            _impl->running.erase(it);
        }
    }

    // Callbacks run last and from local lists: they may post or cancel freely.
    auto refused = std::move(_impl->refused);
    _impl->refused.clear();
    // A refusal caused by one of these callbacks goes into the member list and waits for the next
    // Poll. CancelAll called from a callback does not stop the others in the local lists.
    for (auto& [response, callback] : refused) {
        if (callback) callback(*response);
    }
    for (auto& t : finished) {
        if (t->onDone) t->onDone(*t->response);
    }
}

// Refused requests that wait for Poll are not counted.
std::size_t HttpClient::InFlight() const { return _impl->running.size(); }

// Drops the callbacks without running them; holders of a response see done and the cancel text.
// Waiting refusals keep their own error, as they were already done.
void HttpClient::CancelAll() {
    auto running = std::move(_impl->running);
    _impl->running.clear();
    for (auto& t : running) {
        curl_multi_remove_handle(_impl->multi, t->easy);
        HttpResponse& r = *t->response;
        r.status = 0;
        r.body.clear();
        r.error = kCancelledText;
        r.done = true;
    }
    _impl->refused.clear();
}

// Affects later requests, since each transfer copies the bundle when it starts. An empty path
// returns to the system store, and a failure leaves the previous bundle in place.
bool HttpClient::SetExtraCaFile(const std::string& path) {
    if (path.empty()) {
        _impl->caBundle.clear();
        return true;
    }
    bool ok = false;
    std::string extra = ReadFile(path, ok);
    // Looks for the PEM marker only; the certificate itself is not parsed here.
    if (!ok || extra.find("-----BEGIN CERTIFICATE-----") == std::string::npos) {
        LogSink::Error("HttpClient: no PEM certificate could be read from CA file \"" + path + "\"");
        return false;
    }
    // The blob takes the place of libcurl's default bundle file, so the system certificates have
    // to be part of it.
    const std::string systemPath = DefaultCaBundlePath();
    std::string bundle = ReadFile(systemPath, ok);
    if (!ok) {
        // The system directory store (CApath) still applies, so this only narrows trust.
        LogSink::Warning("HttpClient: system CA bundle \"" + systemPath + "\" not readable");
    }
    // Without the line break, the last line of the system bundle would run into the first line of
    // the extra file.
    if (!bundle.empty() && bundle.back() != '\n') bundle.push_back('\n');
    bundle += extra;
    _impl->caBundle = std::move(bundle);
    return true;
}

}  // namespace engine
