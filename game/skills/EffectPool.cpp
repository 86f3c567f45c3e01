#include "game/skills/EffectPool.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/graphics/Graphics.h"

namespace chef {

using namespace engine;

namespace {

struct Entry {
    std::string prefab;
    std::vector<Ref<GameObject>> copies;
    // The particle systems of a new copy once it was switched off after building (its
    // first play done and cleared), in GetComponentsInChildren order. A reused copy is
    // set back to these: the random spread continues from where a new copy's would, and
    // settings changed while it played (an aim, a tint) are undone.
    std::vector<ParticleSystem> pristine;
    bool captured = false;
};

// A handful of prefabs, so a list searched by name; entries stay for the program's life.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

Entry& EntryFor(std::string_view prefab) {
    for (Entry& e : Entries())
        if (e.prefab == prefab) return e;
    Entries().push_back(Entry{.prefab = std::string(prefab)});
    return Entries().back();
}

// The emitters of a copy, active or not, gathered into storage that keeps its capacity.
std::vector<ParticleEmitter*>& EmittersOf(GameObject& copy) {
    static std::vector<ParticleEmitter*> emitters;
    emitters.clear();
    copy.GetComponentsInChildren<ParticleEmitter>(emitters, true);
    return emitters;
}

// The copy or an object above it is queued for destruction: it goes at the end of the frame.
bool Doomed(const GameObject& copy) {
    for (const Transform* t = &copy.GetTransform(); t; t = t->Parent())
        if (t->GetGameObject().IsPendingDestroy()) return true;
    return false;
}

void Capture(Entry& entry, GameObject& copy) {
    entry.pristine.clear();
    for (ParticleEmitter* e : EmittersOf(copy)) entry.pristine.push_back(e->System);
    entry.captured = true;
}

void Restore(const Entry& entry, GameObject& copy) {
    std::vector<ParticleEmitter*>& emitters = EmittersOf(copy);
    if (emitters.size() != entry.pristine.size()) return;
    // Same settings, so the particle storage is copied into the one the copy already has.
    for (std::size_t i = 0; i < emitters.size(); ++i) emitters[i]->System = entry.pristine[i];
}

}  // namespace

EffectPool::Copy EffectPool::Take(std::string_view prefab, Transform* parent) {
    Entry& entry = EntryFor(prefab);
    std::erase_if(entry.copies, [](const Ref<GameObject>& copy) { return !copy; });
    // Every copy went with its scene: the next one is captured afresh, in case the prefab
    // was registered anew in between.
    if (entry.copies.empty()) entry.captured = false;
    for (const Ref<GameObject>& ref : entry.copies) {
        GameObject* copy = ref.Get();
        if (copy->ActiveSelf() || Doomed(*copy)) continue;
        if (copy->GetTransform().Parent() != parent) copy->GetTransform().SetParent(parent);
        Restore(entry, *copy);
        return {copy, true};
    }
    GameObject* copy = Resources::Instantiate(std::string(prefab), parent);
    if (!copy) return {};
    // The prefab wakes (and plays) where it was built; switching it off clears that play,
    // and the caller shows it afresh at its place.
    copy->SetActive(false);
    if (entry.copies.size() >= kMaxCopies) return {copy, false};
    if (!entry.captured) Capture(entry, *copy);
    entry.copies.emplace_back(copy);
    return {copy, true};
}

std::size_t EffectPool::Count(std::string_view prefab) {
    for (const Entry& e : Entries())
        if (e.prefab == prefab)
            return static_cast<std::size_t>(std::count_if(e.copies.begin(), e.copies.end(), [](const Ref<GameObject>& c) { return bool(c); }));
    return 0;
}

void EffectPool::Clear() { Entries().clear(); }

}  // namespace chef
