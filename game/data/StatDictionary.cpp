/*
 * Stats sit in a vector in insertion order, while a map from key to vector position answers the
 * lookups by name.
 */
#include "game/data/StatDictionary.h"

#include <stdexcept>

namespace chef {

void StatDictionary::Add(std::string key, std::shared_ptr<BaseStat> stat) {
    if (ContainsKey(key)) throw std::invalid_argument("An item with the same key has already been added. Key: " + key);
    // The size before the append is the new entry's position, 0 for the first. The key is copied
    // here because the next line moves it away.
    _index.emplace(key, _entries.size());
    _entries.emplace_back(std::move(key), std::move(stat));
}

std::size_t StatDictionary::IndexOf(std::string_view key) const {
    auto it = _index.find(key);
    if (it == _index.end()) throw KeyNotFoundException(std::string(key));
    return it->second;
}

const std::shared_ptr<BaseStat>& StatDictionary::At(std::string_view key) const {
    return _entries[IndexOf(key)].second;
}

void StatDictionary::Replace(std::string_view key, std::shared_ptr<BaseStat> stat) {
    _entries[IndexOf(key)].second = std::move(stat);
}

}  // namespace chef
