// Feeds arbitrary bytes to the GM result test and the game-settings reader, with the
// component log switched on so its lines are built too. Nothing may escape or crash; a
// success must come with a map.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/LogSink.h"
#include "foundation/TavLog.h"
#include "gm/GmText.h"
#include "gm/TavGmGameSettings.h"
#include "gm/TavGmHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        tavlo::TavLog::IsDebugModeOn = true;
        engine::LogSink::SetStderrEnabled(false);
        return true;
    }();
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<tavlo::TavGmHelper::ResultMap> result;
    const bool ok = tavlo::TavGmHelper::GetServerResult(text, result);
    if (ok && !result) __builtin_trap();
    if (result) {
        for (const auto& [key, value] : *result) {
            const std::string valueText = tavlo::ValueToText(value);
            (void)tavlo::ParseInt32(valueText);
            (void)tavlo::ParseFloat(valueText);
            (void)tavlo::ConvertToInt64(value);
        }
    }
    (void)tavlo::TavGmGameSettings::FromJson(text);
    return 0;
}
