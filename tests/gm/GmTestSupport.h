#pragma once
// A World on a virtual clock, fresh preferences and device folders, the GM client's static
// state reset, and (on request) the local GM service over HTTPS with a CA made for the test.
// HTTP completes in wall time while the World runs on its own clock, so PumpUntil steps
// frames while the network works, up to a wall-clock deadline.

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/LogSink.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpPollSystem.h"
#include "engine/prefs/Prefs.h"
#include "foundation/InternetConnectionController.h"
#include "foundation/TavLog.h"
#include "gm/GmSchedule.h"
#include "gm/GmTime.h"
#include "gm/TavGm.h"
#include "gm/TavGmControllerBase.h"
#include "support/TestCa.h"
#include "tools/gm-devserver/DevServer.h"

namespace gmtest {

inline void ResetGmStatics() {
    tavlo::TavGm::Reset();
    tavlo::TavGmControllerBase::ResetStatics();
    tavlo::TavGmConfig::AdvertisingIdReceived.Clear();
    tavlo::GmClock::SetUtcNowForTests({});
    tavlo::gmschedule::ResetForTests();
}

class GmTest : public testing::Test {
protected:
    GmTest() {
        ResetGmStatics();
        tavlo::TavLog::IsDebugModeOn = true;
        engine::LogSink::SetStderrEnabled(false);
        engine::Prefs::Open(dir.File("prefs.sqlite"));
        engine::Device::SetDataDirectory(dir.Path().string());
        engine::Device::SetApplicationVersion("0.1");
        world.AddSystem(&poll);
        tavlo::TavGm::SetHttpClient(&client);
    }
    ~GmTest() override {
        ResetGmStatics();
        engine::Prefs::Close();
        engine::LogSink::SetStderrEnabled(true);
        tavlo::TavLog::IsDebugModeOn = false;
    }

    // Starts the local service over HTTPS with a certificate for 127.0.0.1 from the test CA,
    // which the client trusts.
    void StartServer(gmdev::DevConfig config = {}, const testsupport::CertFiles* cert = nullptr) {
        gmdev::DevServerOptions options;
        options.dbPath = dir.File("gm.sqlite");
        options.tlsCertPath = cert ? cert->certPath : serverCert.certPath;
        options.tlsKeyPath = cert ? cert->keyPath : serverCert.keyPath;
        options.config = std::move(config);
        server = std::make_unique<gmdev::DevServer>(options);
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
        ASSERT_TRUE(client.SetExtraCaFile(ca.CertPath()));
    }

    // The network as the internet monitor sees it; polled once per second of real time.
    void SetReachable(bool value) {
        reachable = value;
        tavlo::InternetConnectionController::SetReachabilityProvider(
            [this] { return static_cast<int>(reachable ? tavlo::NetworkReachability::ReachableViaLocalAreaNetwork
                                                       : tavlo::NetworkReachability::NotReachable); });
        tavlo::InternetConnectionController::Initialize();
    }

    // Records every status change of the client.
    void WatchStatus() {
        tavlo::TavGm::StatusChanged.Subscribe([this](tavlo::InitializationStatus s) { statuses.push_back(s); });
    }

    // The services settings that point at the running service.
    tavlo::GmSettings ServiceSettings() const {
        tavlo::GmSettings s;
        s.baseUrl = server ? server->BaseUrl() : std::string();
        return s;
    }

    // Steps 1/60 s frames until `done` holds or `wallSeconds` of real time have passed.
    bool PumpUntil(const std::function<bool()>& done, double wallSeconds = 20) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            world.StepFrame(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    bool reachable = true;
    std::vector<tavlo::InitializationStatus> statuses;
    testsupport::TempDir dir;
    testsupport::TestCa ca{dir.Path().string()};
    testsupport::CertFiles serverCert = ca.IssueServerCert("server", {"IP:127.0.0.1", "DNS:localhost"});
    engine::LogCapture logs;
    std::unique_ptr<gmdev::DevServer> server;
    engine::HttpClient client;  // before the World: routines holding responses go first
    engine::HttpPollSystem poll{client};
    engine::World world;
};

// Switches the process to a decimal-comma locale while alive, when the system has one.
class DecimalCommaLocale {
public:
    DecimalCommaLocale() {
        const char* previous = std::setlocale(LC_ALL, nullptr);
        _previous = previous ? previous : "C";
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
            if (std::setlocale(LC_ALL, name)) {
                _active = true;
                break;
            }
        }
        if (!_active) GTEST_LOG_(WARNING) << "no decimal-comma locale installed (locales-all); checked under C";
    }
    ~DecimalCommaLocale() { std::setlocale(LC_ALL, _previous.c_str()); }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;
    bool Active() const { return _active; }

private:
    std::string _previous;
    bool _active = false;
};

}  // namespace gmtest
