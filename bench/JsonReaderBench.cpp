// The lenient reader against nlohmann::json::parse on the kind of answers the GM
// service sends. Compare the bytes/second of the two in the same run.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "foundation/Json.h"

namespace {

// An initialization answer with `extraSettings` more remote settings (and as many
// entries in the game settings), so the size grows from about 200 bytes to 4 KB.
std::string ServiceAnswer(int extraSettings) {
    std::string settings = "{\\\"RemoteWelcomeText\\\":\\\"Hello chef\\\"";
    std::string game = "{\"isAnalyticsEnabled\":true,\"abGroup\":\"B\",\"fpsTarget\":60";
    for (int i = 0; i < extraSettings; ++i) {
        std::string n = std::to_string(i);
        settings += ",\\\"RemoteFloat" + n + "\\\":\\\"" + std::to_string(0.25 * i) + "\\\"";
        game += ",\"flag" + n + "\":" + (i % 2 ? "true" : "false") + ",\"weight" + n + "\":" + std::to_string(1.5 * i) +
                ",\"name" + n + "\":\"value \\u00e9 " + n + "\"";
    }
    settings += "}";
    game += ",\"levels\":[1,2,3,5,8,13]}";
    return "{\"ServerReturnCode\":1,\"playerId\":\"5f2b9c3e-8d41-4a7e-b1f0-3c6e9a2d7b14\",\"settings\":\"" + settings +
           "\",\"gameSettings\":" + game + ",\"serverTime\":1700000000}";
}

const int kSizes[] = {0, 6, 42};  // about 250 B, 800 B and 4 KB

void BM_JsonDeserialize(benchmark::State& state) {
    std::string text = ServiceAnswer(kSizes[state.range(0)]);
    for (auto _ : state) {
        auto value = tavlo::Json::Deserialize(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.SetLabel(std::to_string(text.size()) + " B");
}

void BM_NlohmannParse(benchmark::State& state) {
    std::string text = ServiceAnswer(kSizes[state.range(0)]);
    for (auto _ : state) {
        auto value = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
    state.SetLabel(std::to_string(text.size()) + " B");
}

}  // namespace

BENCHMARK(BM_JsonDeserialize)->DenseRange(0, 2);
BENCHMARK(BM_NlohmannParse)->DenseRange(0, 2);
