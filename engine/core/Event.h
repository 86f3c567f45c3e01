#pragma once
// One event type for static and instance events. Subscribing returns a handle;
// subscribing, unsubscribing and a handler removing itself are all safe while
// the event is being raised. Handlers added during a raise run from the next raise.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

struct EventHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const EventHandle&) const = default;
};

namespace detail {
inline std::uint64_t NextEventHandleId() {
    static std::uint64_t next = 0;
    return ++next;
}
}  // namespace detail

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventHandle Subscribe(Handler handler) {
        EventHandle h{detail::NextEventHandleId()};
        _slots.push_back(Slot{h.id, std::move(handler), false});
        return h;
    }

    // Subscribes a handler that unsubscribes itself after its first call.
    EventHandle SubscribeOnce(Handler handler) {
        auto id = detail::NextEventHandleId();
        _slots.push_back(Slot{id,
                              [this, id, h = std::move(handler)](Args... args) {
                                  Unsubscribe(EventHandle{id});
                                  h(args...);
                              },
                              false});
        return EventHandle{id};
    }

    // Unsubscribing an unknown or already removed handle does nothing.
    void Unsubscribe(EventHandle& handle) {
        Remove(handle.id);
        handle.id = 0;
    }
    void Unsubscribe(EventHandle&& handle) { Remove(handle.id); }

    void Raise(Args... args) {
        ++_raising;
        std::size_t count = _slots.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (_slots[i].removed) continue;
            // Copy: the handler may add slots (reallocating the vector) while running.
            Handler h = _slots[i].handler;
            h(args...);
        }
        if (--_raising == 0 && _dirty) Compact();
    }

    std::size_t SubscriberCount() const {
        std::size_t n = 0;
        for (auto& s : _slots) n += s.removed ? 0 : 1;
        return n;
    }
    bool HasSubscribers() const { return SubscriberCount() > 0; }
    bool Contains(EventHandle h) const {
        for (auto& s : _slots)
            if (s.id == h.id && !s.removed) return true;
        return false;
    }
    void Clear() {
        for (auto& s : _slots) s.removed = true;
        _dirty = true;
        if (_raising == 0) Compact();
    }

private:
    struct Slot {
        std::uint64_t id;
        Handler handler;
        bool removed;
    };

    void Remove(std::uint64_t id) {
        if (id == 0) return;
        for (auto& s : _slots) {
            if (s.id == id && !s.removed) {
                s.removed = true;
                _dirty = true;
                break;
            }
        }
        if (_raising == 0 && _dirty) Compact();
    }
    void Compact() {
        std::erase_if(_slots, [](const Slot& s) { return s.removed; });
        _dirty = false;
    }

    std::vector<Slot> _slots;
    int _raising = 0;
    bool _dirty = false;
};

}  // namespace engine
