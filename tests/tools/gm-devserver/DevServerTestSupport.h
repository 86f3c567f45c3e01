#pragma once
// A dev server started in-process on a free loopback port, and a client that talks to it the
// way the game does (engine::HttpClient, URL-encoded forms).

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/http/HttpClient.h"
#include "support/TestCa.h"
#include "tools/gm-devserver/DevServer.h"

namespace gmdevtest {

struct Reply {
    long status = 0;
    std::string error;
    std::string body;
    nlohmann::json json;  // discarded when the body is not JSON

    int Code() const { return json.is_object() ? json.value("ServerReturnCode", 9999) : 9999; }
};

inline Reply Send(engine::HttpClient& client, const std::string& url, const engine::HttpFields& form,
                  double timeoutSeconds = 10) {
    auto r = client.Post({.url = url, .form = form, .timeoutSeconds = timeoutSeconds});
    const auto cap = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!r->done && std::chrono::steady_clock::now() < cap) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Reply reply{r->status, r->error, r->body, nlohmann::json::parse(r->body, nullptr, false)};
    if (reply.json.is_discarded()) reply.json = nullptr;
    return reply;
}

// The three fields every request starts with.
inline engine::HttpFields Common(const std::string& secretKey = gmdev::kDefaultSecretKey,
                                 int gameId = gmdev::kDefaultGameId) {
    return {{"clientApiVersion", "1.2"}, {"secretKey", secretKey}, {"gameId", std::to_string(gameId)}};
}

inline engine::HttpFields With(engine::HttpFields base, const engine::HttpFields& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

inline engine::HttpFields InitializeFields(const std::string& deviceId) {
    return With(Common(), {{"platform", "0"},
                           {"environment", "3"},
                           {"deviceId", deviceId},
                           {"userAge", "0"},
                           {"lang", "English"},
                           {"deviceModel", "Test PC"},
                           {"deviceOs", "Linux"},
                           {"clientVersion", "0.1"}});
}

class DevServerFixture : public testing::Test {
protected:
    // Starts a server on the fixture's database and request log with `config`.
    void StartServer(gmdev::DevConfig config = {}, const testsupport::CertFiles* tls = nullptr) {
        gmdev::DevServerOptions options;
        options.dbPath = dir.File("gm.sqlite");
        options.requestLogPath = dir.File("requests.log");
        options.config = std::move(config);
        if (tls) {
            options.tlsCertPath = tls->certPath;
            options.tlsKeyPath = tls->keyPath;
        }
        server.reset();
        server = std::make_unique<gmdev::DevServer>(options);
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
    }
    void SetUp() override { StartServer(); }

    std::string Url(const std::string& endpoint) const { return server->BaseUrl() + endpoint; }
    Reply Post(const std::string& endpoint, const engine::HttpFields& form, double timeoutSeconds = 10) {
        return Send(client, Url(endpoint), form, timeoutSeconds);
    }
    // An admin call over plain HTTP with a raw JSON body (GET when `body` is null).
    Reply Admin(const std::string& what, const nlohmann::json& body = nullptr) {
        httplib::Client admin("127.0.0.1", server->Port());
        auto res = body.is_null() ? admin.Get(("/__admin/" + what).c_str())
                                  : admin.Post(("/__admin/" + what).c_str(), body.dump(), "application/json");
        if (!res) return Reply{0, httplib::to_string(res.error()), "", nullptr};
        Reply reply{res->status, "", res->body, nlohmann::json::parse(res->body, nullptr, false)};
        if (reply.json.is_discarded()) reply.json = nullptr;
        return reply;
    }

    std::int64_t Initialize(const std::string& deviceId) {
        const Reply r = Post("/initialize", InitializeFields(deviceId));
        EXPECT_EQ(r.status, 200) << r.body;
        return r.json.is_object() ? r.json.value("playerId", std::int64_t{0}) : 0;
    }

    testsupport::TempDir dir;
    std::unique_ptr<gmdev::DevServer> server;
    engine::HttpClient client;  // destroyed first, so its kept-alive connections close before the server stops
};

}  // namespace gmdevtest
