/*
 * Decides by the return code whether a GM answer succeeded, and hands the parsed map back either
 * way, so a caller can still read the other values of a refused answer.
 */
#include "gm/TavGmHelper.h"

#include <string>

#include "gm/GmText.h"

namespace tavlo {

const TavLog& TavGmHelper::Log() {
    static TavLog log{"TavGmHelper", DebugLevels::Info};
    return log;
}

bool TavGmHelper::GetServerResult(std::string_view response, std::optional<ResultMap>& result) {
    result.reset();
    try {
        JsonValue parsed = Json::Deserialize(response);
        if (parsed.IsMap()) result = std::move(parsed.MutableMap());

        int code = -1;
        const JsonValue* raw = result ? [&]() -> const JsonValue* {
            auto it = result->find("ServerReturnCode");
            return it == result->end() ? nullptr : &it->second;
        }() : nullptr;
        if (raw) {
            const std::optional<int> parsedCode = ParseInt32(ValueToText(*raw));
            if (parsedCode && *parsedCode == 0) return true;
            // The logged code is -1 when the map or the key is absent, but 0 when the value is
            // there and does not parse as an integer; the raw value appended below tells that case
            // apart.
            code = parsedCode.value_or(0);
        }
        std::string line = "Server Error! ServerReturnCode: " + std::to_string(code);
        if (raw) line += " result[\"ServerReturnCode\"] = " + ValueToText(*raw);
        Log().Error(line);
        return false;
    } catch (const JsonParseError&) {
        Log().Error("Response CAN NOT be parsed: " + std::string(response));
        result.reset();
        return false;
    }
}

}  // namespace tavlo
