#pragma once
// Hooks an HttpClient into the World's frame loop: one Poll() at the start of every frame,
// so responses that arrived complete before the frame's hooks and routines run.

#include "engine/core/World.h"
#include "engine/http/HttpClient.h"

namespace engine {

class HttpPollSystem final : public WorldSystem {
public:
    explicit HttpPollSystem(HttpClient& client = HttpClient::Instance()) : _client(client) {}
    int Order() const override { return 100; }  // after input, which has nothing to wait for here
    void BeginFrame() override { _client.Poll(); }

private:
    HttpClient& _client;
};

}  // namespace engine
