#pragma once
// A dictionary that raises Changed after every change, forwarding the PropertyChanged
// of model values (std::shared_ptr to an IObservableModel) while they are in it.
// Stored as {"_keys": [...], "_values": [...]} through nlohmann-json: two parallel
// arrays in the dictionary's order (std::map: ascending keys). Loading rebuilds it from
// them, a key without a value at its index getting the value type's default.

#include <cstddef>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "game/data/ObservableModel.h"

namespace chef {

template <class K, class V>
class ObservableDict {
public:
    engine::Event<> Changed;

    ObservableDict() = default;
    // Copies the entries (not the subscribers), subscribing to each model value.
    ObservableDict(const ObservableDict& other) : _dict(other._dict) { SubscribeAll(); }
    explicit ObservableDict(std::map<K, V> entries) : _dict(std::move(entries)) { SubscribeAll(); }
    ObservableDict& operator=(const ObservableDict& other) {
        if (this == &other) return *this;
        UnsubscribeAll();
        _dict = other._dict;
        SubscribeAll();
        Changed.Raise();
        return *this;
    }
    ~ObservableDict() { UnsubscribeAll(); }

    // Throws std::invalid_argument when the key is already there.
    void Add(const K& key, V value) {
        auto [it, added] = _dict.emplace(key, std::move(value));
        if (!added) throw std::invalid_argument("An item with the same key has already been added.");
        _handles[key] = SubscribeTo(it->second);
        Changed.Raise();
    }
    void Add(const std::pair<K, V>& entry) { Add(entry.first, entry.second); }
    bool Remove(const K& key) {
        auto it = _dict.find(key);
        if (it == _dict.end()) return false;
        UnsubscribeFrom(it);
        _dict.erase(it);
        Changed.Raise();
        return true;
    }
    // Removes the entry only when both its key and its value match.
    bool Remove(const std::pair<K, V>& entry) {
        auto it = _dict.find(entry.first);
        if (it == _dict.end() || !(it->second == entry.second)) return false;
        return Remove(entry.first);
    }
    // The indexer's assignment: adds or replaces.
    void Set(const K& key, V value) {
        auto it = _dict.find(key);
        if (it != _dict.end()) {
            UnsubscribeFrom(it);
            it->second = std::move(value);
        } else {
            it = _dict.emplace(key, std::move(value)).first;
        }
        _handles[key] = SubscribeTo(it->second);
        Changed.Raise();
    }
    void Clear() {
        UnsubscribeAll();
        _dict.clear();
        Changed.Raise();
    }

    // Throws std::out_of_range for a missing key.
    const V& operator[](const K& key) const { return _dict.at(key); }
    bool ContainsKey(const K& key) const { return _dict.contains(key); }
    bool TryGetValue(const K& key, V& value) const {
        auto it = _dict.find(key);
        if (it == _dict.end()) return false;
        value = it->second;
        return true;
    }
    std::size_t Count() const { return _dict.size(); }
    const std::map<K, V>& Entries() const { return _dict; }
    auto begin() const { return _dict.begin(); }
    auto end() const { return _dict.end(); }

    // Serialisation hooks: the entries go to the two arrays before storing (no arrays for
    // an empty dictionary) and come back from them after loading.
    void OnBeforeSerialize() const {
        _keys.reset();
        _values.reset();
        if (_dict.empty()) return;
        _keys.emplace();
        _values.emplace();
        for (const auto& [k, v] : _dict) {
            _keys->push_back(k);
            _values->push_back(v);
        }
    }
    void OnAfterDeserialize() {
        UnsubscribeAll();
        _dict.clear();
        if (_keys) {
            for (std::size_t i = 0; i < _keys->size(); ++i)
                _dict[(*_keys)[i]] = (_values && i < _values->size()) ? (*_values)[i] : V{};
            _keys->clear();
        }
        SubscribeAll();
    }

private:
    template <class, class>
    friend struct nlohmann::adl_serializer;
    using Iterator = typename std::map<K, V>::iterator;

    engine::EventHandle SubscribeTo(const V& value) {
        if (IObservableModel* model = ModelOf(value)) return model->PropertyChanged.Subscribe([this] { Changed.Raise(); });
        return {};
    }
    void UnsubscribeFrom(Iterator it) {
        auto h = _handles.find(it->first);
        if (h == _handles.end()) return;
        if (IObservableModel* model = ModelOf(it->second)) model->PropertyChanged.Unsubscribe(h->second);
        _handles.erase(h);
    }
    void SubscribeAll() {
        _handles.clear();
        for (auto& [k, v] : _dict) _handles[k] = SubscribeTo(v);
    }
    void UnsubscribeAll() {
        for (auto it = _dict.begin(); it != _dict.end(); ++it) UnsubscribeFrom(it);
        _handles.clear();
    }

    std::map<K, V> _dict;
    std::map<K, engine::EventHandle> _handles;
    mutable std::optional<std::vector<K>> _keys;
    mutable std::optional<std::vector<V>> _values;
};

}  // namespace chef

template <class K, class V>
struct nlohmann::adl_serializer<chef::ObservableDict<K, V>> {
    static void to_json(nlohmann::json& j, const chef::ObservableDict<K, V>& dict) {
        dict.OnBeforeSerialize();
        j = nlohmann::json::object();
        j["_keys"] = dict._keys ? nlohmann::json(*dict._keys) : nlohmann::json::array();
        j["_values"] = dict._values ? nlohmann::json(*dict._values) : nlohmann::json::array();
        dict._keys.reset();
        dict._values.reset();
    }
    // Rebuilds the dictionary in place: into one that has subscribers this raises nothing;
    // the stat that owns it re-serialises on its own.
    static void from_json(const nlohmann::json& j, chef::ObservableDict<K, V>& dict) {
        dict._keys.reset();
        dict._values.reset();
        if (auto it = j.find("_keys"); it != j.end() && it->is_array()) dict._keys = it->template get<std::vector<K>>();
        if (auto it = j.find("_values"); it != j.end() && it->is_array())
            dict._values = it->template get<std::vector<V>>();
        dict.OnAfterDeserialize();
        dict._values.reset();
    }
};
