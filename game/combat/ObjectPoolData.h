#pragma once
// The pool's editor data: one entry per ObjectName with its prefab path and start
// count, read from JSON (assets/pool.json):
//   {"items": [{"name": "Apple", "prefab": "Pool/Apple", "count": 24}, ...]}
// "prefab" may be left out and defaults to "Pool/" + name; "restartParticles" (false
// when left out) makes every reuse of a copy play its particles as a new copy would.
// The count is also what the pool comes back to when a level ends. Every kind must be
// listed exactly once, so no spawn can ask for a kind the pool does not hold.
#include <filesystem>
#include <string>
#include <vector>

#include "game/combat/ObjectPoolItem.h"

namespace chef {

class AssetDocument;

enum class PrefabCheck {
    Skip,         // prefabs are not looked at
    Require,      // every prefab must already be registered with engine::Resources
    DropMissing,  // kinds whose prefab nobody registered are left out, with a warning
};

// Throws AssetError naming the file and the field.
std::vector<ObjectPoolItem> ParseObjectPoolItems(const AssetDocument& document,
                                                 PrefabCheck check = PrefabCheck::Require);
std::vector<ObjectPoolItem> LoadObjectPoolItems(const std::filesystem::path& file, const std::string& displayName,
                                                PrefabCheck check = PrefabCheck::Require);

}  // namespace chef
