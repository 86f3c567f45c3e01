/*
 * Runs an HTTP or HTTPS server on a background thread and answers game requests and admin calls. A
 * POST is read in full, then goes by path to HandleAdmin or HandleGm; the latter logs it, strips
 * the base path, applies a matching fault and otherwise lets the service answer. Admin calls
 * change the faults and config that later requests see, so both sit behind _configMutex and are
 * handed out as copies. A second mutex and a condition variable let Stop cut delayed answers
 * short. Start binds the port before the thread runs, and Stop must join that thread before the
 * server object goes away.
 */
#include "tools/gm-devserver/DevServer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <csignal>
#include <cstdlib>

namespace gmdev {

using nlohmann::json;

namespace {

constexpr const char* kAdminPrefix = "/__admin/";
constexpr std::size_t kMaxBodyBytes = 16u * 1024u * 1024u;
constexpr const char* kUnparsableBody = "<html><body><h1>502 Bad Gateway</h1></body></html>";

// Invalid UTF-8 is replaced instead of throwing, which dump() does by default, so odd bytes in a
// string cannot turn an answer into an exception.
std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// Gives -1 for other address families, such as Unix sockets, which therefore match no real port.
int PortOf(const sockaddr_storage& a) {
    if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
    if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
    return -1;
}

// Calls `fn` with every socket of this process whose local and peer ports match (a peer
// port of -1 matches any). The HTTP library does not hand its sockets out, so this is how
// the server reaches an accepted connection.
template <class Fn>
void ForEachSocket(int localPort, int peerPort, Fn fn) {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", which are not numbers, and the descriptor that this directory scan
        // itself uses.
        if (end == entry->d_name || *end != '\0' || fd == dirfd(dir)) continue;
        sockaddr_storage local{}, peer{};
        socklen_t localLen = sizeof local, peerLen = sizeof peer;
        // Fails for descriptors that are not sockets, such as open files, which skips them.
        if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &localLen) != 0) continue;
        // Fails for a listening socket, which has no peer, so only connected sockets reach the
        // callback.
        if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) continue;
        // The local port tells the two ends apart when the client lives in the same process. With
        // the server on 40000 and a client on 51000, the accepted socket is local 40000, peer
        // 51000; the client's own socket is the reverse and does not match.
        if (PortOf(local) == localPort && (peerPort < 0 || PortOf(peer) == peerPort)) fn(static_cast<int>(fd));
    }
    closedir(dir);
}

// Shuts the request's connection down, so the client gets no answer at all.
void DropConnection(const httplib::Request& req) {
    // Uses shutdown and not close, because the library still owns the descriptor. Closing it here
    // could let the number be reused while the library holds it.
    ForEachSocket(req.local_port, req.remote_port, [](int fd) { shutdown(fd, SHUT_RDWR); });
}

void SendJson(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(Dump(body), "application/json");
}

}  // namespace

// Members are built in declaration order, so the options are moved in first and the rest read
// _options, not the emptied parameter. The store must also exist before the service that refers to
// it.
DevServer::DevServer(DevServerOptions options)
    : _options(std::move(options)),
      _store(_options.dbPath),
      _log(_options.requestLogPath),
      _service(_store),
      _config(_options.config) {}

// Destroying a std::thread that is still joinable ends the process, so the thread has to be joined
// first.
DevServer::~DevServer() { Stop(); }

bool DevServer::Start(std::string& error) {
    // A non-null _server marks the server as started, so the failure paths below leave it null and
    // Start can be tried again.
    if (_server) {
        error = "already started";
        return false;
    }
    // Must come before IsTls(), which looks at the certificate path alone.
    if (_options.tlsCertPath.empty() != _options.tlsKeyPath.empty()) {
        error = "--tls-cert and --tls-key must be given together";
        return false;
    }
    if (IsTls()) {
        auto tls = std::make_unique<httplib::SSLServer>(_options.tlsCertPath.c_str(), _options.tlsKeyPath.c_str());
        if (!tls->is_valid()) {
            error = "cannot load TLS certificate \"" + _options.tlsCertPath + "\" or key \"" + _options.tlsKeyPath + "\"";
            return false;
        }
        _server = std::move(tls);
    } else {
        _server = std::make_unique<httplib::Server>();
    }
    // Handlers are registered before the accept loop starts, so the first request already finds
    // them.
    Route();
    // A client that hangs up while an answer is written must not end the whole process.
    std::signal(SIGPIPE, SIG_IGN);

    int port = _options.port;
    if (port == 0) {
        port = _server->bind_to_any_port(_options.bindAddress);
    } else if (!_server->bind_to_port(_options.bindAddress, port)) {
        port = -1;
    }
    if (port <= 0) {
        error = "cannot listen on " + _options.bindAddress + ":" + std::to_string(_options.port);
        _server.reset();
        return false;
    }
    _port = port;
    {
        std::lock_guard lock(_stopMutex);
        // Cleared so a Start after a Stop works; left true, Sleep would return false at once and
        // delayed requests would be dropped.
        _stopping = false;
    }
    _listenEnded = false;
    _thread = std::thread([this] {
        _server->listen_after_bind();
        _listenEnded = true;
    });
    // The library's stop() does nothing before its accept loop runs; wait for the loop so a
    // Stop() right after Start() cannot leave the thread blocked in accept().
    while (!_server->is_running() && !_listenEnded) std::this_thread::yield();
    // The thread uses _server, so it is joined before the server object is released.
    if (!_server->is_running()) {
        _thread.join();
        _server.reset();
        error = "the server stopped right after binding";
        return false;
    }
    return true;
}

void DevServer::Stop() {
    if (!_server) return;
    {
        // Setting the flag under the mutex keeps a Sleep call from missing the wake-up between
        // testing the flag and starting to wait.
        std::lock_guard lock(_stopMutex);
        _stopping = true;
    }
    _stopSignal.notify_all();
    _server->stop();
    // Workers idle on kept-alive connections would otherwise wait out the keep-alive timeout.
    ForEachSocket(_port, -1, [](int fd) { shutdown(fd, SHUT_RDWR); });
    if (_thread.joinable()) _thread.join();
    _server.reset();
}

std::string DevServer::BaseUrl() const {
    std::string host = _options.bindAddress;
    if (host == "0.0.0.0") host = "127.0.0.1";
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    return std::string(IsTls() ? "https://" : "http://") + host + ":" + std::to_string(_port.load()) +
           Config().basePath;
}

void DevServer::SetFaults(FaultTable faults) {
    std::lock_guard lock(_configMutex);
    _config.faults = std::move(faults);
}

FaultTable DevServer::Faults() const {
    std::lock_guard lock(_configMutex);
    return _config.faults;
}

// The lock spans both reading the old config and storing the new one, so two patches at once
// cannot lose each other's changes.
void DevServer::UpdateConfig(const json& patch) {
    std::lock_guard lock(_configMutex);
    _config = ParseConfig(patch, _config);
}

ServiceConfig DevServer::Config() const {
    std::lock_guard lock(_configMutex);
    return _config.service;
}

// An endpoint's own entry wins over "*", whose count is shared by the endpoints that fall back to
// it.
std::optional<Fault> DevServer::TakeFault(const std::string& endpoint) {
    std::lock_guard lock(_configMutex);
    auto it = _config.faults.find(endpoint);
    if (it == _config.faults.end()) it = _config.faults.find("*");
    if (it == _config.faults.end()) return std::nullopt;
    // Copied before the countdown, because erase destroys the entry. With a count of 2, the first
    // request leaves 1, the second removes the entry and still gets its fault, and the third finds
    // it gone.
    Fault fault = it->second;
    if (it->second.remaining > 0 && --it->second.remaining == 0) _config.faults.erase(it);
    return fault;
}

bool DevServer::Sleep(double seconds) {
    std::unique_lock lock(_stopMutex);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The predicate form ignores spurious wake-ups and returns the flag's value, so running out
    // the full time gives true.
    return !_stopSignal.wait_until(lock, until, [this] { return _stopping; });
}

void DevServer::Route() {
    _server->set_keep_alive_timeout(5);
    // Answers go out in more than one write; without this, Nagle's algorithm and delayed
    // acknowledgements add tens of milliseconds to every exchange.
    _server->set_tcp_nodelay(true);
    _server->Get(R"(/__admin/.*)",
                 [this](const httplib::Request& req, httplib::Response& res) { HandleAdmin(req, req.body, res); });
    // Every POST reads its body through a content reader: the library's own form parsing
    // refuses form bodies over 8 KB, and pending reports can be larger than that. (Content
    // reader routes are matched before plain ones, so admin POSTs arrive here too.)
    _server->Post(R"(.*)", [this](const httplib::Request& req, httplib::Response& res,
                                  const httplib::ContentReader& content) {
        std::string body;
        const bool complete = content([&](const char* data, size_t n) {
            body.append(data, n);
            // Returning false stops the read. The size is tested after appending, so a body of
            // exactly 16 MiB passes and one more byte is refused.
            return body.size() <= kMaxBodyBytes;
        });
        if (!complete) {
            const Answer a = ErrorAnswer(413, kReturnBadRequest, "request body too large or cut short");
            SendJson(res, a.status, a.body);
            return;
        }
        if (req.path.rfind(kAdminPrefix, 0) == 0) {
            HandleAdmin(req, body, res);
        } else {
            HandleGm(req, body, res);
        }
    });
    // Catches what the handlers let through, such as a std::exception from the store; other thrown
    // types keep the general message.
    _server->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
        std::string what = "internal error";
        try {
            if (ep) std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        SendJson(res, 500, {{"ServerReturnCode", 500}, {"message", what}});
    });
}

void DevServer::HandleGm(const httplib::Request& req, const std::string& body, httplib::Response& res) {
    const Fields fields = ParseForm(body);
    // Logged before a fault is applied, so dropped and faulted requests show up in the log too.
    _log.Record(req.path, fields);

    // One snapshot serves the whole request, so a config patch that arrives during a delay does
    // not affect it.
    const ServiceConfig config = Config();
    // Endpoints answer under the base path and, so a bare host:port works too, at the root.
    const std::string& base = config.basePath;
    std::string endpoint = req.path;
    // With base "/tracker", "/tracker/initialize" becomes "/initialize". "/trackerx/initialize"
    // stays whole because an "x" follows the prefix, and the size test keeps the index in range
    // for a bare "/tracker".
    if (!base.empty() && req.path.size() > base.size() && req.path.compare(0, base.size(), base) == 0 &&
        req.path[base.size()] == '/') {
        endpoint = req.path.substr(base.size());
    }

    const std::optional<Fault> fault = TakeFault(endpoint);
    if (fault) {
        switch (fault->kind) {
            case FaultKind::Drop: DropConnection(req); return;
            case FaultKind::Unparsable:
                res.status = 200;
                res.set_content(fault->body.value_or(kUnparsableBody), "text/html");
                return;
            case FaultKind::ReturnCode:
                SendJson(res, 200, {{"ServerReturnCode", fault->returnCode}, {"message", "injected fault"}});
                return;
            case FaultKind::Delay:
                // False means Stop was called: the connection is dropped and the service never
                // sees the request.
                if (!Sleep(fault->delaySeconds)) {
                    DropConnection(req);
                    return;
                }
                break;
            case FaultKind::Status: break;
        }
    }

    // Also runs for a Status fault, so the request takes its normal course in the service although
    // the client is told it failed.
    const Answer answer = _service.Handle(endpoint, fields, config);
    if (fault && fault->kind == FaultKind::Status) {
        res.status = fault->status;
        if (fault->body) {
            res.set_content(*fault->body, "application/json");
        } else {
            res.set_content(Dump(answer.body), "application/json");
        }
        return;
    }
    SendJson(res, answer.status, answer.body);
}

// Both routes pass on only paths that start with the prefix, so the substr is in range.
void DevServer::HandleAdmin(const httplib::Request& req, const std::string& body, httplib::Response& res) {
    const std::string what = req.path.substr(std::string(kAdminPrefix).size());
    const bool post = req.method == "POST";
    try {
        if (what == "faults" && post) {
            // The body is parsed in full before the table is swapped, so bad input keeps the old
            // faults. Posting {} clears them.
            SetFaults(ParseFaults(json::parse(body)));
            SendJson(res, 200, {{"faults", ToJson(Faults())}});
        } else if (what == "faults") {
            SendJson(res, 200, {{"faults", ToJson(Faults())}});
        } else if (what == "config" && post) {
            UpdateConfig(json::parse(body));
            SendJson(res, 200, {{"config", ToJson(Config())}});
        } else if (what == "config") {
            SendJson(res, 200, {{"config", ToJson(Config())}});
        } else if (what == "requests" && !post) {
            json list = json::array();
            for (const auto& e : _log.Entries()) list.push_back(RequestLog::ToJson(e));
            SendJson(res, 200, {{"requests", list}});
        } else if (what == "state" && !post) {
            SendJson(res, 200, _store.Snapshot());
        } else {
            SendJson(res, 404, {{"error", "unknown admin path " + req.path}});
        }
    } catch (const json::exception& e) {
        // Malformed JSON and a well-formed but invalid config both give 400, with messages that
        // tell them apart.
        SendJson(res, 400, {{"error", std::string("body is not valid JSON: ") + e.what()}});
    } catch (const ConfigError& e) {
        SendJson(res, 400, {{"error", e.what()}});
    }
}

}  // namespace gmdev
