// Feeds arbitrary bytes to the lenient JSON reader. Only JsonParseError may escape the
// reader; whatever it reads must write out as JSON that reads back to the same tree.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    tavlo::JsonValue value;
    try {
        value = tavlo::Json::Deserialize(text);
    } catch (const tavlo::JsonParseError&) {
        return 0;
    }
    std::string written = value.ToJsonString();
    if (tavlo::Json::Deserialize(written) != value) __builtin_trap();
    return 0;
}
