#pragma once
// A double-ended wait list served from the front: Push puts an entry in front of
// everything (stack), Enqueue behind everything (queue).

#include <algorithm>
#include <list>
#include <optional>

namespace tavlo {

template <class T>
class StackQueue {
public:
    StackQueue() = default;
    // Copies a sequence in order (its first element becomes the front).
    template <class Range>
    explicit StackQueue(const Range& items) : _linkedList(std::begin(items), std::end(items)) {}

    void Push(T item) { _linkedList.push_front(std::move(item)); }
    void Enqueue(T item) { _linkedList.push_back(std::move(item)); }

    // Removes and returns the front entry; none when empty.
    std::optional<T> Pop() {
        if (_linkedList.empty()) return std::nullopt;
        std::optional<T> out{std::move(_linkedList.front())};
        _linkedList.pop_front();
        return out;
    }
    // Removes and returns the back entry; none when empty.
    std::optional<T> Dequeue() {
        if (_linkedList.empty()) return std::nullopt;
        std::optional<T> out{std::move(_linkedList.back())};
        _linkedList.pop_back();
        return out;
    }
    // The front / back entry without removing it; null when empty. Valid until the list changes.
    const T* PeekStack() const { return _linkedList.empty() ? nullptr : &_linkedList.front(); }
    const T* PeekQueue() const { return _linkedList.empty() ? nullptr : &_linkedList.back(); }

    int Count() const { return static_cast<int>(_linkedList.size()); }
    void Clear() { _linkedList.clear(); }
    bool CheckIfExists(const T& item) const {
        return std::find(_linkedList.begin(), _linkedList.end(), item) != _linkedList.end();
    }

    // Front to back.
    auto begin() const { return _linkedList.begin(); }
    auto end() const { return _linkedList.end(); }

private:
    std::list<T> _linkedList;
};

}  // namespace tavlo
