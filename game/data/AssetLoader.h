#pragma once
// Reading the game's editor data (assets/*.json). Every table is validated once, at
// load, and the first problem stops the load with one message that names the file and
// the field: "assets/pool.json: items[3].count: must be >= 0".
//
//   AssetDocument doc = AssetDocument::Load("assets/pool.json");
//   for (AssetNode item : doc.Root()["items"].Elements()) {
//       int count = item["count"].Int(0);           // required, at least 0
//       float speed = item.FloatOr("speed", 1.0f);  // optional with a default
//   }
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace chef {

class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One value in a document, with the path that error messages name. Cheap to copy; valid
// while its document lives.
class AssetNode {
public:
    AssetNode(std::shared_ptr<const std::string> file, const nlohmann::json* value, std::string path)
        : _file(std::move(file)), _value(value), _path(std::move(path)) {}

    const std::string& Path() const { return _path; }
    const nlohmann::json& Json() const { return *_value; }

    // Objects. operator[] requires the field; Has() asks for it.
    bool Has(std::string_view key) const;
    AssetNode operator[](std::string_view key) const;
    std::optional<AssetNode> Find(std::string_view key) const;

    // Arrays.
    std::size_t Size() const;
    AssetNode operator[](std::size_t index) const;
    std::vector<AssetNode> Elements() const;

    // Scalars with optional inclusive limits.
    int Int(std::optional<int> min = {}, std::optional<int> max = {}) const;
    float Float(std::optional<float> min = {}, std::optional<float> max = {}) const;
    bool Bool() const;
    // allowEmpty false: an empty string is an error.
    std::string String(bool allowEmpty = false) const;
    std::vector<std::string> StringList(bool allowEmptyList = false) const;
    // "#RRGGBB" or "#RRGGBBAA".
    engine::Color ColorValue() const;
    // [x, y, z] / [x, y].
    engine::Vector3 Vec3() const;
    engine::Vector2 Vec2() const;
    // A string that must be one of `names`; returns its index.
    int OneOf(std::span<const std::string_view> names) const;

    // Optional fields with a default.
    int IntOr(std::string_view key, int fallback, std::optional<int> min = {}, std::optional<int> max = {}) const;
    float FloatOr(std::string_view key, float fallback, std::optional<float> min = {},
                  std::optional<float> max = {}) const;
    bool BoolOr(std::string_view key, bool fallback) const;
    std::string StringOr(std::string_view key, std::string fallback) const;

    // Throws AssetError "<file>: <path>: <message>".
    [[noreturn]] void Fail(std::string_view message) const;

private:
    void Expect(bool ok, std::string_view what) const;
    std::shared_ptr<const std::string> _file;
    const nlohmann::json* _value;
    std::string _path;
};

class AssetDocument {
public:
    // Reads and parses `file`; `displayName` (the file's path when empty) names it in errors.
    static AssetDocument Load(const std::filesystem::path& file, std::string displayName = {});
    // Parses text; for tests and for data assembled in code.
    static AssetDocument Parse(std::string_view text, std::string displayName);

    AssetNode Root() const { return AssetNode(_name, _json.get(), {}); }
    const std::string& Name() const { return *_name; }

private:
    AssetDocument(std::shared_ptr<const std::string> name, std::unique_ptr<nlohmann::json> json)
        : _name(std::move(name)), _json(std::move(json)) {}
    std::shared_ptr<const std::string> _name;
    std::unique_ptr<nlohmann::json> _json;
};

// "assets/pool.json" for file "pool.json" under `assetsDir` "assets": the name errors use.
std::string AssetDisplayName(const std::filesystem::path& assetsDir, std::string_view file);

}  // namespace chef
