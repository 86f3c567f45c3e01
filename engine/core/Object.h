#pragma once
// Base of scene objects and components: a liveness token that weak references
// (`Ref<T>`) check, so code can ask whether a target "still exists" after it was
// destroyed, the way game scripts compare a destroyed object with null.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace engine {

// The liveness tokens come from a slab of their own rather than the general heap: the
// tokens of objects made together (a character's parts and components) then share
// cache lines, and a component checking its references to its own parts every step
// reads one line instead of several scattered ones.
std::shared_ptr<char> NewLivenessToken();

// Puts the free slots of the slabs that objects, components and liveness tokens come from
// in address order, so that the objects made next lie together in memory. Worth its cost
// (a sort of every free slot) after a great many objects went at once, as at a level's end.
void TidyObjectSlabs();

class Object {
public:
    Object() : _token(NewLivenessToken()), _instanceId(++_nextId) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Scene objects and components come from slabs of equal-sized slots (Slab.h), one
    // slab per size class (Object.cpp), not from the general heap: the components of one kind made for
    // a crowd (every enemy's behaviour, agent, collider) then lie side by side instead of
    // among the parts of their characters, and the per-frame passes over them read
    // neighbouring lines. A freed slot is reused by the next object of its size; slabs
    // keep their memory (bounded by the most objects of a size alive at once). Objects
    // are made and destroyed on the World's thread. Address-sanitized builds use the
    // plain heap, so that a use after destruction is still caught.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t alignment);
    static void operator delete(void* p, std::size_t size) noexcept;
    static void operator delete(void* p, std::size_t size, std::align_val_t alignment) noexcept;

    // True once destruction has run (the memory may already be gone: use Ref<T> to hold on).
    bool IsDestroyed() const { return _destroyed; }
    std::uint64_t InstanceId() const { return _instanceId; }

protected:
    void MarkDestroyed() {
        _destroyed = true;
        _token.reset();
    }

private:
    template <class T>
    friend class Ref;
    std::shared_ptr<char> _token;
    bool _destroyed = false;
    std::uint64_t _instanceId;
    static inline std::uint64_t _nextId = 0;
};

// A weak reference to an Object. Reads as null once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }

    void Reset(T* object = nullptr) {
        _ptr = object;
        if (object)
            _token = static_cast<const Object*>(object)->_token;
        else
            _token.reset();
    }
    T* Get() const { return (_ptr && !_token.expired()) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }

private:
    T* _ptr = nullptr;
    std::weak_ptr<char> _token;
};

}  // namespace engine
