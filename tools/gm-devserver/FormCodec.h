#pragma once
// Reading application/x-www-form-urlencoded bodies while keeping the fields' order, which
// the request log and the tests rely on (the HTTP library's own parser sorts them).

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gmdev {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Splits on "&" and the first "=" of each pair; "+" is a space and %XX a byte. A "%" not
// followed by two hex digits is kept as it is. Empty pairs ("a=1&&b=2") are skipped.
Fields ParseForm(std::string_view body);
std::string PercentDecode(std::string_view text);

// The first value of a field, if present.
std::optional<std::string> FindField(const Fields& fields, std::string_view name);

}  // namespace gmdev
