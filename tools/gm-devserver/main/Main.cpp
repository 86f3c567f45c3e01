// chef-gm-devserver: runs the local GM service until SIGINT or SIGTERM.

#include <CLI/CLI.hpp>
#include <signal.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/gm-devserver/DevServer.h"

namespace {

bool IsLoopback(const std::string& address) {
    return address == "localhost" || address == "::1" || address.rfind("127.", 0) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Local GM service for Chef Arena development and tests"};
    app.set_version_flag("--version", "chef-gm-devserver 0.1.0");

    gmdev::DevServerOptions options;
    std::string configPath;
    app.add_option("--port", options.port, "TCP port to listen on; 0 picks a free one")->required()->check(
        CLI::Range(0, 65535));
    app.add_option("--bind", options.bindAddress, "Address to bind (loopback by default)")->capture_default_str();
    app.add_option("--tls-cert", options.tlsCertPath, "PEM certificate (chain) for HTTPS")->check(CLI::ExistingFile);
    app.add_option("--tls-key", options.tlsKeyPath, "PEM private key for HTTPS")->check(CLI::ExistingFile);
    app.add_option("--db", options.dbPath, "SQLite database file (default: in memory)");
    app.add_option("--request-log", options.requestLogPath, "Append every request as a JSON line to this file");
    app.add_option("--config", configPath, "JSON config: game id, secret key, settings, faults")
        ->check(CLI::ExistingFile);
    // The macro returns from main by itself on --help, --version or a bad argument, so everything
    // below runs with options already validated.
    CLI11_PARSE(app, argc, argv);

    // The two tests differ only when exactly one path is given; both or neither passes. Exit code
    // 2 marks bad arguments or configuration, 1 a failure while running.
    if (options.tlsCertPath.empty() != options.tlsKeyPath.empty()) {
        std::cerr << "chef-gm-devserver: --tls-cert and --tls-key must be given together\n";
        return 2;
    }
    if (!configPath.empty()) {
        std::ifstream in(configPath);
        std::stringstream text;
        text << in.rdbuf();
        try {
            options.config = gmdev::ParseConfig(nlohmann::json::parse(text.str()));
        } catch (const nlohmann::json::exception& e) {
            std::cerr << "chef-gm-devserver: " << configPath << " is not valid JSON: " << e.what() << "\n";
            return 2;
        } catch (const gmdev::ConfigError& e) {
            std::cerr << "chef-gm-devserver: " << configPath << ": " << e.what() << "\n";
            return 2;
        }
    }
    if (!IsLoopback(options.bindAddress)) {
        std::cerr << "chef-gm-devserver: warning: binding " << options.bindAddress
                  << " exposes the unauthenticated admin endpoints beyond this machine\n";
    }

    // Block the stop signals before any thread starts, so only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit the mask of the thread that creates them, so this must stay ahead of the
    // DevServer construction.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed would otherwise end the process; ignored, the
    // write fails with EPIPE instead.
    signal(SIGPIPE, SIG_IGN);

    try {
        gmdev::DevServer server(options);
        std::string error;
        if (!server.Start(error)) {
            std::cerr << "chef-gm-devserver: " << error << "\n";
            return 1;
        }
        // Prints Port() rather than options.port, since 0 may have been requested. endl flushes,
        // so a parent process reading through a pipe sees the line at once.
        std::cout << "listening on " << options.bindAddress << ":" << server.Port() << std::endl;
        std::cerr << "chef-gm-devserver: GM base URL " << server.BaseUrl() << "\n";
        int received = 0;
        // A signal that came during startup is still pending because it is blocked, so sigwait
        // returns at once for it. Stop then runs as ordinary code, free of signal handler limits.
        sigwait(&stopSignals, &received);
        server.Stop();
    } catch (const std::exception& e) {
        std::cerr << "chef-gm-devserver: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
