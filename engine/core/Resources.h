#pragma once
// Prefabs by resource path. Object structure is built by code: a builder function
// is registered under a path (for example "Levels/Level_Kitchen") and Instantiate
// builds a fresh copy under a parent. Builders may read data tables when they run.

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;

class Resources {
public:
    using Builder = std::function<GameObject*(Transform* parent)>;

    static void Register(const std::string& path, Builder builder) { Table()[path] = std::move(builder); }
    static bool Exists(const std::string& path) { return Table().count(path) > 0; }
    // Builds a new instance, or returns null when nothing is registered under the path.
    static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr) {
        auto it = Table().find(path);
        if (it == Table().end()) return nullptr;
        return it->second(parent);
    }
    static std::vector<std::string> Paths() {
        std::vector<std::string> out;
        for (auto& [k, v] : Table()) out.push_back(k);
        return out;
    }
    static void Clear() { Table().clear(); }

private:
    static std::map<std::string, Builder>& Table() {
        static std::map<std::string, Builder> table;
        return table;
    }
};

}  // namespace engine
