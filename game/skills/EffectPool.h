#pragma once
// Copies of the skills' one-shot objects (a ketchup burst, a falling meteor and its
// impact), kept once they have played and shown again at the next place, so that an
// effect on every hit builds nothing after the first few.
//
// A pooled copy is free while it is inactive: whatever ends it (EffectBehaviour's
// End::Deactivate, a meteor that landed) switches it off instead of destroying it. The
// copies live in the scene under the parent they were asked for and go with it when a
// level or scene is unloaded; the pool holds them by weak reference and forgets the ones
// that are gone, so nothing it keeps outlives the scene.

#include <cstddef>
#include <string_view>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace chef {

class EffectPool {
public:
    // Copies kept per prefab. A busy prefab past this (more than 32 bursts alive at once)
    // gets one-off copies that end the way their prefab says.
    static constexpr std::size_t kMaxCopies = 32;

    struct Copy {
        engine::GameObject* object = nullptr;
        bool pooled = false;  // kept by the pool: end it by deactivating it, never destroy it
    };

    // An inactive copy of `prefab` under `parent`, to be placed and then activated: the
    // first free pooled copy (moved under `parent` if it was elsewhere), else a new copy
    // (pooled while the prefab has fewer than kMaxCopies). A copy under an object that is
    // being destroyed is never handed out. The particle systems of a reused copy start
    // from the state a new copy's have, so it plays exactly as a new copy would. Empty when
    // nothing is registered under the path.
    static Copy Take(std::string_view prefab, engine::Transform* parent);

    // Pooled copies of `prefab` still in the scene, free or busy.
    static std::size_t Count(std::string_view prefab);
    // Forgets every copy; the copies stay in the scene as they are.
    static void Clear();
};

}  // namespace chef
