#pragma once
// The result test every GM answer goes through.

#include <optional>
#include <string_view>

#include "foundation/Json.h"
#include "foundation/TavLog.h"

namespace tavlo {

class TavGmHelper {
public:
    using ResultMap = JsonValue::Map;

    // Reads `response` (the body text) with the lenient JSON reader. `result` is the map
    // when the body is a JSON object and nothing otherwise. Returns true when the map's
    // "ServerReturnCode" reads as the 32-bit integer 0 (the JSON number 0, 0.0 or the string
    // "0"); otherwise logs the code at Error level and returns false. A body that cannot be
    // read at all (a broken \u escape) is logged and leaves `result` empty.
    static bool GetServerResult(std::string_view response, std::optional<ResultMap>& result);

    static const TavLog& Log();
};

}  // namespace tavlo
