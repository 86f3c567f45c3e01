#pragma once
// List helpers over std::vector, drawing from the engine's one random source.

#include <cassert>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace tavlo {

class ListExtensions {
public:
    template <class T>
    using Predicate = std::function<bool(const T&)>;

    // Up to 100 uniform picks in [startIndex, endIndex) that the predicate must accept;
    // after 100 rejections, or without a predicate, one more pick that is not asked. The
    // range must not be empty.
    template <class T>
    static T& GetRandomElement(std::vector<T>& list, int startIndex, int endIndex, const Predicate<T>& predicate = {}) {
        assert(startIndex < endIndex && endIndex <= static_cast<int>(list.size()));
        if (predicate) {
            for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
                T& candidate = list[static_cast<std::size_t>(engine::Random::Range(startIndex, endIndex))];
                if (predicate(candidate)) return candidate;
            }
        }
        return list[static_cast<std::size_t>(engine::Random::Range(startIndex, endIndex))];
    }
    template <class T>
    static T& GetRandomElement(std::vector<T>& list, const Predicate<T>& predicate = {}) {
        return GetRandomElement(list, 0, static_cast<int>(list.size()), predicate);
    }

    // Fisher-Yates: for i from 0 to count - 2, swap i with a uniform j in [i, count).
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count - 1; ++i) {
            int j = engine::Random::Range(i, count);
            using std::swap;
            swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
        }
    }

    // The elements from startIndex up to, not including, index `count` (an end index, not
    // a number of elements). Throws std::out_of_range past the end of the list.
    template <class T>
    static std::vector<T> Subset(const std::vector<T>& list, int startIndex, int count) {
        std::vector<T> subset;
        for (int i = startIndex; i < count; ++i) subset.push_back(list.at(static_cast<std::size_t>(i)));
        return subset;
    }

    // The first index whose element is `object` itself (identity, not equality): the
    // pointee for lists of pointers and smart pointers, the element for lists of values.
    template <class T>
    static int IndexOf(const std::vector<T>& list, const void* object) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (Identity(list[i]) == object) return static_cast<int>(i);
        return -1;
    }

private:
    static constexpr int kMaxAttempts = 100;

    template <class T>
    static const void* Identity(const T& element) {
        if constexpr (std::is_pointer_v<T>)
            return static_cast<const void*>(element);
        else if constexpr (requires { element.get(); })
            return static_cast<const void*>(element.get());
        else if constexpr (requires { element.Get(); })  // engine::Ref
            return static_cast<const void*>(element.Get());
        else
            return static_cast<const void*>(std::addressof(element));
    }
};

}  // namespace tavlo
