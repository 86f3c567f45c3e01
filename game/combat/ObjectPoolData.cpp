/*
 * Turns the pool's JSON document into a list of start entries, one per kind. The parser walks the
 * "items" array in file order, fills an entry from each element, treats an unregistered prefab as
 * the caller's PrefabCheck asks, and finally checks that no kind was left out. The entries come
 * back with empty copy lists, since only names, paths and counts are read here.
 */
#include "game/combat/ObjectPoolData.h"

#include "engine/core/LogSink.h"
#include "engine/core/Resources.h"
#include "game/data/AssetLoader.h"

namespace chef {

std::vector<ObjectPoolItem> ParseObjectPoolItems(const AssetDocument& document, PrefabCheck check) {
    AssetNode items = document.Root()["items"];
    std::vector<ObjectPoolItem> out;
    std::vector<bool> seen(kObjectNameCount, false);
    for (AssetNode item : items.Elements()) {
        AssetNode nameNode = item["name"];
        // The index found in kObjectNames is used directly as the enum value, which holds only
        // while that table stays in value order.
        const auto name = static_cast<ObjectName>(nameNode.OneOf(kObjectNames));
        if (seen[static_cast<std::size_t>(name)]) nameNode.Fail("\"" + std::string(ToString(name)) + "\" is listed twice");
        // Marked before the prefab check, so a kind dropped for its missing prefab still counts as
        // listed and doesn't fail the completeness check below.
        seen[static_cast<std::size_t>(name)] = true;
        ObjectPoolItem entry;
        entry.ObjectName = name;
        entry.AmountToPool = item["count"].Int(0);
        entry.RestartParticles = item.BoolOr("restartParticles", false);
        entry.ObjectToPool = "Pool/" + std::string(ToString(name));
        auto prefab = item.Find("prefab");
        if (prefab) entry.ObjectToPool = prefab->String();
        if (check != PrefabCheck::Skip && !engine::Resources::Exists(entry.ObjectToPool)) {
            if (check == PrefabCheck::DropMissing) {
                engine::LogSink::Warning(document.Name() + ": " + std::string(ToString(name)) +
                                         " is not pooled: no prefab is registered under " + entry.ObjectToPool);
                continue;
            }
            // A written path is reported at its own field; a defaulted one has no field, so the
            // whole item is named.
            if (prefab) prefab->Fail("no prefab registered under \"" + entry.ObjectToPool + "\"");
            item.Fail("no prefab registered under \"" + entry.ObjectToPool + "\" (the default for \"" +
                      std::string(ToString(name)) + "\")");
        }
        out.push_back(std::move(entry));
    }
    for (int i = 0; i < kObjectNameCount; ++i)
        if (!seen[static_cast<std::size_t>(i)])
            items.Fail("kind \"" + std::string(kObjectNames[static_cast<std::size_t>(i)]) + "\" is missing");
    return out;
}

std::vector<ObjectPoolItem> LoadObjectPoolItems(const std::filesystem::path& file, const std::string& displayName,
                                                PrefabCheck check) {
    return ParseObjectPoolItems(AssetDocument::Load(file, displayName), check);
}

}  // namespace chef
