/*
 * Reads typed values out of parsed JSON through AssetNode, which pairs a pointer into the document
 * with the path leading there. Find and the index operators step to a child and extend the path,
 * so a check that fails deeper down can name its field. The scalar readers test the JSON type
 * first and then the limits. The readers with a fallback go through Find, so the fallback covers
 * an absent or null field, while a value of the wrong type still throws.
 */
#include "game/data/AssetLoader.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace chef {

namespace {

// The root has an empty path and adds no leading dot: "items[3]" and "count" give
// "items[3].count", while the root and "items" give "items".
std::string Join(const std::string& path, std::string_view key) {
    if (path.empty()) return std::string(key);
    std::string out = path;
    out += '.';
    out += key;
    return out;
}

template <class T>
std::string ToText(T v) {
    // A stream prints 0.5 as "0.5", where std::to_string would give "0.500000".
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

void AssetNode::Fail(std::string_view message) const {
    std::string text = *_file;
    text += ": ";
    if (!_path.empty()) {
        text += _path;
        text += ": ";
    }
    text += message;
    throw AssetError(text);
}

void AssetNode::Expect(bool ok, std::string_view what) const {
    if (!ok) Fail(what);
}

bool AssetNode::Has(std::string_view key) const {
    // Unlike Find, this answers false for a value that is not an object. The contains test must
    // come first, because the const index operator of the library requires the key to exist.
    return _value->is_object() && _value->contains(key) && !(*_value)[std::string(key)].is_null();
}

std::optional<AssetNode> AssetNode::Find(std::string_view key) const {
    Expect(_value->is_object(), "must be an object");
    auto it = _value->find(key);
    // An explicit null counts as absent, so "speed": null selects the default in FloatOr.
    if (it == _value->end() || it->is_null()) return std::nullopt;
    return AssetNode(_file, &*it, Join(_path, key));
}

AssetNode AssetNode::operator[](std::string_view key) const {
    if (auto node = Find(key)) return *node;
    // This temporary node only carries the missing child's path into the message; its value is
    // still the parent's.
    AssetNode(_file, _value, Join(_path, key)).Fail("is missing");
}

std::size_t AssetNode::Size() const {
    Expect(_value->is_array(), "must be an array");
    return _value->size();
}

AssetNode AssetNode::operator[](std::size_t index) const {
    Expect(_value->is_array(), "must be an array");
    std::string path = _path + "[" + std::to_string(index) + "]";
    // The library's const array access does not check bounds. Index 3 of a three-entry list
    // reports "items[3]: is missing".
    if (index >= _value->size()) AssetNode(_file, _value, path).Fail("is missing");
    return AssetNode(_file, &(*_value)[index], std::move(path));
}

std::vector<AssetNode> AssetNode::Elements() const {
    std::vector<AssetNode> out;
    const std::size_t n = Size();
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) out.push_back((*this)[i]);
    return out;
}

int AssetNode::Int(std::optional<int> min, std::optional<int> max) const {
    Expect(_value->is_number(), "must be a whole number");
    const double d = _value->get<double>();
    // Reading through a double accepts 3.0 and 1e3 but rejects 3.5. The range test must precede
    // the cast, since converting an out-of-range double to int is undefined.
    Expect(std::isfinite(d) && d == std::floor(d) && d >= -2147483648.0 && d <= 2147483647.0,
           "must be a whole number");
    const int v = static_cast<int>(d);
    if (min && v < *min) Fail("must be >= " + std::to_string(*min));
    if (max && v > *max) Fail("must be <= " + std::to_string(*max));
    return v;
}

float AssetNode::Float(std::optional<float> min, std::optional<float> max) const {
    Expect(_value->is_number(), "must be a number");
    const double d = _value->get<double>();
    Expect(std::isfinite(d), "must be a number");
    // The limits are compared after narrowing: 0.1 as a double lies just below 0.1f and would fail
    // a minimum of 0.1f.
    const float v = static_cast<float>(d);
    if (min && v < *min) Fail("must be >= " + ToText(*min));
    if (max && v > *max) Fail("must be <= " + ToText(*max));
    return v;
}

bool AssetNode::Bool() const {
    Expect(_value->is_boolean(), "must be true or false");
    return _value->get<bool>();
}

std::string AssetNode::String(bool allowEmpty) const {
    Expect(_value->is_string(), "must be a string");
    std::string s = _value->get<std::string>();
    if (!allowEmpty && s.empty()) Fail("must not be empty");
    return s;
}

std::vector<std::string> AssetNode::StringList(bool allowEmptyList) const {
    const std::size_t n = Size();
    if (!allowEmptyList && n == 0) Fail("must hold at least one entry");
    std::vector<std::string> out;
    out.reserve(n);
    // Empty strings are rejected as entries even when the list itself may be empty.
    for (std::size_t i = 0; i < n; ++i) out.push_back((*this)[i].String());
    return out;
}

engine::Color AssetNode::ColorValue() const {
    const std::string s = String();
    // The shape is checked in full because std::stoul would stop quietly at the first bad
    // character. "#FF8000" gives 0xFF8000, and eight digits still fit in 32 bits.
    const bool shape = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                       s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!shape) Fail("must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    const unsigned value = static_cast<unsigned>(std::stoul(s.substr(1), nullptr, 16));
    return engine::Color::FromHex(value, s.size() == 9);
}

engine::Vector3 AssetNode::Vec3() const {
    Expect(_value->is_array() && _value->size() == 3, "must be [x, y, z]");
    // Indexing gives each component its own path, so a bad y is reported at "[1]".
    return {(*this)[std::size_t{0}].Float(), (*this)[std::size_t{1}].Float(), (*this)[std::size_t{2}].Float()};
}

engine::Vector2 AssetNode::Vec2() const {
    Expect(_value->is_array() && _value->size() == 2, "must be [x, y]");
    return {(*this)[std::size_t{0}].Float(), (*this)[std::size_t{1}].Float()};
}

// The result is a position, so the order of names must match what the caller maps it to. The
// comparison is case-sensitive.
int AssetNode::OneOf(std::span<const std::string_view> names) const {
    const std::string s = String();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == s) return static_cast<int>(i);
    Fail("unknown value \"" + s + "\"");
}

int AssetNode::IntOr(std::string_view key, int fallback, std::optional<int> min, std::optional<int> max) const {
    auto node = Find(key);
    // The limits apply only to a value from the file: IntOr("count", -1, 0) returns -1 when the
    // field is absent, yet a written -1 fails.
    return node ? node->Int(min, max) : fallback;
}

float AssetNode::FloatOr(std::string_view key, float fallback, std::optional<float> min,
                         std::optional<float> max) const {
    auto node = Find(key);
    return node ? node->Float(min, max) : fallback;
}

bool AssetNode::BoolOr(std::string_view key, bool fallback) const {
    auto node = Find(key);
    return node ? node->Bool() : fallback;
}

std::string AssetNode::StringOr(std::string_view key, std::string fallback) const {
    auto node = Find(key);
    // An empty string in the file is kept and does not select the fallback.
    return node ? node->String(true) : fallback;
}

AssetDocument AssetDocument::Parse(std::string_view text, std::string displayName) {
    auto name = std::make_shared<const std::string>(std::move(displayName));
    // Nodes hold raw pointers into this JSON. On the heap it keeps its address when the
    // AssetDocument is moved.
    auto json = std::make_unique<nlohmann::json>();
    // Converts the library's exception so that a syntax error also reaches the caller as
    // AssetError.
    try {
        *json = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // The library's message carries the line and column.
        throw AssetError(*name + ": not valid JSON: " + e.what());
    }
    return AssetDocument(std::move(name), std::move(json));
}

AssetDocument AssetDocument::Load(const std::filesystem::path& file, std::string displayName) {
    if (displayName.empty()) displayName = file.generic_string();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AssetError(displayName + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), std::move(displayName));
}

std::string AssetDisplayName(const std::filesystem::path& assetsDir, std::string_view file) {
    // Joining with an absolute file drops assetsDir; the generic form uses forward slashes on
    // every platform.
    return (assetsDir / std::filesystem::path(file)).generic_string();
}

}  // namespace chef
