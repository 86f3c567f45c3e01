// The frame time that GM requests in flight add: a World frame with the HTTP poll system
// and no request, against the same frame with 50 requests waiting on a loopback service
// that accepts the connections and never answers. Compare the two in the same run.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "engine/core/World.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpPollSystem.h"
#include "gm/TavGm.h"

namespace {

// A listening socket nobody accepts from: the kernel completes the connections (up to the
// backlog), the requests go out, and no answer ever comes.
class SilentService {
public:
    SilentService() {
        _fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (_fd < 0 || bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(_fd, 256) != 0)
            return;
        socklen_t length = sizeof address;
        getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
    }
    ~SilentService() {
        if (_fd >= 0) close(_fd);
    }
    int Port() const { return _port; }

private:
    int _fd = -1;
    int _port = 0;
};

void RunFrames(benchmark::State& state, int requests) {
    SilentService service;
    if (service.Port() == 0) {
        state.SkipWithError("no loopback socket");
        return;
    }
    engine::World world;
    engine::HttpClient client;
    engine::HttpPollSystem poll(client);
    world.AddSystem(&poll);
    tavlo::TavGm::SetHttpClient(&client);
    tavlo::TavGm::TavGmTrackerUrl = "http://127.0.0.1:" + std::to_string(service.Port()) + "/tracker";

    tavlo::TavGmForm form = tavlo::TavGm::CreateRequest();
    form.AddField("deviceId", "6f1d2c3a-0000-4000-8000-000000000001").AddField("deviceModel", "PC");
    std::vector<engine::HttpSend> sends;
    for (int i = 0; i < requests; ++i)
        sends.push_back(tavlo::TavGm::Post(tavlo::TavGmEndpoints::Initialize, form, tavlo::TavGmEndpoints::NoTimeout));
    world.StepFrames(30);  // let the connections open and the bodies go out

    for (auto _ : state) world.StepFrame(1.0 / 60.0);

    state.counters["in_flight"] = static_cast<double>(client.InFlight());
    world.RemoveSystem(&poll);
    client.CancelAll();
    tavlo::TavGm::Reset();
}

void BM_GmFrameIdle(benchmark::State& state) { RunFrames(state, 0); }
void BM_GmFrame50RequestsInFlight(benchmark::State& state) { RunFrames(state, 50); }

}  // namespace

BENCHMARK(BM_GmFrameIdle);
BENCHMARK(BM_GmFrame50RequestsInFlight);
