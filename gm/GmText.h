#pragma once
// Text forms of numbers and of values read by the JSON reader, as the GM protocol and the
// remote settings need them. Every number is written and read in the invariant form (point
// as decimal separator, no grouping) whatever the process locale: nothing here calls the
// locale-dependent C functions, so a decimal-comma locale changes nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/Json.h"

namespace tavlo {

// Shortest text that reads back as the same value: 1.2 -> "1.2", 3.0 -> "3", 1e20 -> "1e+20".
// NaN and infinities are written "NaN", "Infinity" and "-Infinity".
std::string FormatInvariant(double value);
// The same at single precision: 1.12f -> "1.12" (not the double expansion of the float).
std::string FormatInvariant(float value);

// The general text conversion of a value: integers in decimal, doubles as FormatInvariant,
// booleans "True" / "False", strings as they are, none as "", lists and maps as compact JSON.
std::string ValueToText(const JsonValue& value);

// Integer text: surrounding blanks and one leading sign allowed, then decimal digits only.
std::optional<int> ParseInt32(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);
// Invariant decimal or scientific text, surrounding blanks and a leading sign allowed.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
// "True" or "False" in any letter case, surrounding blanks allowed.
std::optional<bool> ParseBool(std::string_view text);

// General type conversions of a read value. Integers and doubles convert into each other
// (a double to an integer rounds half to even and must fit), booleans give 1 / 0, strings
// are parsed as above; none, lists and maps do not convert.
std::optional<int> ConvertToInt32(const JsonValue& value);
std::optional<std::int64_t> ConvertToInt64(const JsonValue& value);
std::optional<float> ConvertToFloat(const JsonValue& value);
std::optional<double> ConvertToDouble(const JsonValue& value);
std::optional<bool> ConvertToBool(const JsonValue& value);
std::optional<std::string> ConvertToString(const JsonValue& value);

// "True" / "False", the text form of a boolean in the log lines.
inline const char* BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace tavlo
