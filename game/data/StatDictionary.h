#pragma once
// The table of stats a game hands to the store: key -> stat, kept in the order the
// entries were added (the order the store loads and saves them in). Stats are shared so
// that code holding one that the store has since replaced still holds a live object.

#include <cstddef>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/data/BaseStat.h"

namespace chef {

class StatDictionary {
public:
    using Entry = std::pair<std::string, std::shared_ptr<BaseStat>>;

    StatDictionary() = default;
    StatDictionary(std::initializer_list<Entry> entries) {
        for (const Entry& e : entries) Add(e.first, e.second);
    }
    StatDictionary(const StatDictionary&) = delete;
    StatDictionary& operator=(const StatDictionary&) = delete;

    // Throws std::invalid_argument when the key is already there.
    void Add(std::string key, std::shared_ptr<BaseStat> stat);
    bool ContainsKey(std::string_view key) const { return _index.find(key) != _index.end(); }
    // Throws KeyNotFoundException for a missing key.
    const std::shared_ptr<BaseStat>& At(std::string_view key) const;
    BaseStat& operator[](std::string_view key) const { return *At(key); }
    // Puts another stat under an existing key, keeping its place.
    void Replace(std::string_view key, std::shared_ptr<BaseStat> stat);
    void Clear() {
        _entries.clear();
        _index.clear();
    }

    std::size_t Count() const { return _entries.size(); }
    const Entry& EntryAt(std::size_t i) const { return _entries[i]; }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

private:
    std::size_t IndexOf(std::string_view key) const;

    std::vector<Entry> _entries;
    std::map<std::string, std::size_t, std::less<>> _index;
};

namespace detail {

// The typed access that PlayerStats and TempStats share.
template <class T>
decltype(auto) GetStat(const StatDictionary& stats, std::string_view key) {
    return stats.At(key)->Get<T>();
}

template <class T>
void SetStat(const StatDictionary& stats, std::string_view key, const T& value) {
    stats.At(key)->Set(value);
}

template <class Stat>
Stat& NumericStat(const StatDictionary& stats, std::string_view key, std::type_index requested) {
    BaseStat& stat = stats[key];
    auto* typed = dynamic_cast<Stat*>(&stat);
    if (!typed)
        throw InvalidCastException("Specified cast is not valid: the stat " + std::string(key) + " holds " +
                                   StatTypeName(stat.GetStatType()) + ", not " + StatTypeName(requested));
    return *typed;
}

}  // namespace detail

}  // namespace chef
