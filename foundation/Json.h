#pragma once
// The lenient JSON reader for service answers and stored settings text, and the value
// tree it builds. Lenient on purpose: commas are optional, text after the first value
// is ignored, and malformed structure reads as none rather than failing. Only a cut-short
// or non-hexadecimal \u escape raises JsonParseError. Depends on nothing but the
// standard library.
//
// Text is UTF-8. \u escapes (UTF-16 code units) are turned into UTF-8: a high and a low
// surrogate escape next to each other make one character; a lone surrogate becomes
// U+FFFD. Other bytes are copied as they are.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tavlo {

class JsonParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonValue {
public:
    enum class Kind { None, Bool, Int64, Double, String, List, Map };
    using List = std::vector<JsonValue>;
    // Keys unique and sorted; std::less<> allows look-ups by string_view.
    using Map = std::map<std::string, JsonValue, std::less<>>;

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool value) : _value(value) {}
    JsonValue(int value) : _value(static_cast<std::int64_t>(value)) {}
    JsonValue(std::int64_t value) : _value(value) {}
    JsonValue(double value) : _value(value) {}
    JsonValue(const char* value) : _value(std::string(value)) {}
    JsonValue(std::string_view value) : _value(std::string(value)) {}
    JsonValue(std::string value) : _value(std::move(value)) {}
    JsonValue(List value) : _value(std::move(value)) {}
    JsonValue(Map value) : _value(std::move(value)) {}

    Kind GetKind() const { return static_cast<Kind>(_value.index()); }
    bool IsNone() const { return GetKind() == Kind::None; }
    bool IsBool() const { return GetKind() == Kind::Bool; }
    bool IsInt64() const { return GetKind() == Kind::Int64; }
    bool IsDouble() const { return GetKind() == Kind::Double; }
    bool IsNumber() const { return IsInt64() || IsDouble(); }
    bool IsString() const { return GetKind() == Kind::String; }
    bool IsList() const { return GetKind() == Kind::List; }
    bool IsMap() const { return GetKind() == Kind::Map; }

    // Each accessor returns `fallback` (or an empty container) when the value holds
    // another kind. Numbers convert into each other: AsInt64 truncates a double that
    // fits, AsDouble widens an integer.
    bool AsBool(bool fallback = false) const;
    std::int64_t AsInt64(std::int64_t fallback = 0) const;
    double AsDouble(double fallback = 0.0) const;
    // The reference stays valid while this value is alive and unchanged.
    const std::string& AsString() const;
    std::string AsString(std::string_view fallback) const;
    const List& AsList() const;
    const Map& AsMap() const;
    List& MutableList();  // turns the value into an empty list first when it is not one
    Map& MutableMap();    // likewise for a map

    // The entry under `key` when this is a map holding it; null otherwise. The pointer
    // is valid while this value is alive and unchanged.
    const JsonValue* Find(std::string_view key) const;
    // The entry under `key`, or a none value when there is none.
    const JsonValue& operator[](std::string_view key) const;
    std::size_t Size() const;  // entries of a list or map, 0 otherwise

    // Compact JSON text. A double always carries a "." so that the reader brings it back
    // as a double; NaN and infinities, which JSON cannot express, are written as null.
    std::string ToJsonString() const;
    void AppendJson(std::string& out) const;

    bool operator==(const JsonValue&) const = default;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, List, Map> _value;
};

class Json {
public:
    // Reads one value from the front of `json`; see the file comment for the rules.
    // Throws JsonParseError for a bad \u escape and for nesting deeper than kMaxDepth.
    static JsonValue Deserialize(std::string_view json);
    // As above; a null pointer reads as none.
    static JsonValue Deserialize(const char* json);

    // Objects and arrays nested deeper than this fail with JsonParseError instead of
    // running the reader out of stack on hostile input.
    static constexpr int kMaxDepth = 512;
};

}  // namespace tavlo
