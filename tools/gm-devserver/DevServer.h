#pragma once
// A local GM service for development and tests: the protocol endpoints under the base path,
// SQLite records, a request log, injected faults and a small admin interface, over plain
// HTTP or HTTPS on loopback. Start it in-process on port 0 and read Port() / BaseUrl().

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/gm-devserver/DevConfig.h"
#include "tools/gm-devserver/GmService.h"
#include "tools/gm-devserver/RequestLog.h"
#include "tools/gm-devserver/Store.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace gmdev {

struct DevServerOptions {
    std::string bindAddress = "127.0.0.1";
    int port = 0;  // 0 picks a free port
    // Both set: HTTPS with this certificate chain and key (PEM files). Neither: plain HTTP.
    std::string tlsCertPath;
    std::string tlsKeyPath;
    std::string dbPath;          // empty: in memory
    std::string requestLogPath;  // empty: in memory only
    DevConfig config;
};

class DevServer {
public:
    // Opens the database and the request log; throws std::runtime_error when either fails.
    explicit DevServer(DevServerOptions options);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Binds and serves on a background thread. On failure returns false with `error` set.
    bool Start(std::string& error);
    // Ends every delayed answer at once, stops serving and joins the thread.
    void Stop();

    int Port() const { return _port; }
    bool IsTls() const { return !_options.tlsCertPath.empty(); }
    // "http(s)://<bind address>:<port><basePath>", the client's GM base URL.
    std::string BaseUrl() const;

    void SetFaults(FaultTable faults);
    FaultTable Faults() const;
    // Applies a config patch (the --config format); throws ConfigError.
    void UpdateConfig(const nlohmann::json& patch);
    ServiceConfig Config() const;

    std::vector<LoggedRequest> Requests() const { return _log.Entries(); }
    Store& GetStore() { return _store; }

private:
    void Route();
    void HandleGm(const httplib::Request& req, const std::string& body, httplib::Response& res);
    void HandleAdmin(const httplib::Request& req, const std::string& body, httplib::Response& res);
    // Takes the fault for this endpoint, counting it down.
    std::optional<Fault> TakeFault(const std::string& endpoint);
    // Waits up to `seconds`; false when the server is stopping.
    bool Sleep(double seconds);

    DevServerOptions _options;
    Store _store;
    RequestLog _log;
    GmService _service;

    mutable std::mutex _configMutex;
    DevConfig _config;

    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    std::atomic<int> _port{0};
    std::atomic<bool> _listenEnded{false};
    std::mutex _stopMutex;
    std::condition_variable _stopSignal;
    bool _stopping = false;
};

}  // namespace gmdev
