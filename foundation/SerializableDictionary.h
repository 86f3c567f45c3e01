#pragma once
// A map that can be stored as a JSON record of two parallel arrays,
//   {"m_keys": [k0, k1, ...], "m_values": [v0, v1, ...]}
// element i of one belonging to element i of the other, in the map's order (std::map:
// ascending keys). The arrays exist only while the map is being stored or loaded.
// Loading arrays of different lengths (or a record without both) leaves the map as it was.
//
//   tavlo::SerializableDictionary<std::string, int> d;
//   nlohmann::json j = d;            // store
//   d = j.get<tavlo::SerializableDictionary<std::string, int>>();   // load
//
// TValueStorage lets a subclass store values in another form than it holds them
// (SetValue/GetValue convert); SerializableDictionary stores them as they are.

#include <cstddef>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace tavlo {

template <class TKey, class TValue, class TValueStorage>
class SerializableDictionaryBase {
public:
    using Map = std::map<TKey, TValue>;
    using iterator = typename Map::iterator;
    using const_iterator = typename Map::const_iterator;

    virtual ~SerializableDictionaryBase() = default;

    // The live map, for code that wants a std::map.
    Map& Dictionary() { return m_dict; }
    const Map& Dictionary() const { return m_dict; }
    operator const Map&() const { return m_dict; }

    std::size_t Count() const { return m_dict.size(); }
    std::vector<TKey> Keys() const {
        std::vector<TKey> keys;
        keys.reserve(m_dict.size());
        for (const auto& [k, v] : m_dict) keys.push_back(k);
        return keys;
    }
    std::vector<TValue> Values() const {
        std::vector<TValue> values;
        values.reserve(m_dict.size());
        for (const auto& [k, v] : m_dict) values.push_back(v);
        return values;
    }
    TValue& operator[](const TKey& key) { return m_dict[key]; }
    // Throws std::out_of_range for a missing key.
    const TValue& At(const TKey& key) const { return m_dict.at(key); }
    // False (and no change) when the key is already there.
    bool Add(const TKey& key, TValue value) { return m_dict.emplace(key, std::move(value)).second; }
    bool ContainsKey(const TKey& key) const { return m_dict.contains(key); }
    bool Remove(const TKey& key) { return m_dict.erase(key) > 0; }
    bool TryGetValue(const TKey& key, TValue& value) const {
        auto it = m_dict.find(key);
        if (it == m_dict.end()) return false;
        value = it->second;
        return true;
    }
    void Clear() { m_dict.clear(); }
    iterator begin() { return m_dict.begin(); }
    iterator end() { return m_dict.end(); }
    const_iterator begin() const { return m_dict.begin(); }
    const_iterator end() const { return m_dict.end(); }
    // Copies the entries into `array` from `index` on, growing it as needed.
    void CopyTo(std::vector<std::pair<TKey, TValue>>& array, std::size_t index) const {
        if (array.size() < index + m_dict.size()) array.resize(index + m_dict.size());
        for (const auto& entry : m_dict) array[index++] = entry;
    }

    // Storing hooks. The arrays are scratch space for storing, hence usable on a const map.
    void OnBeforeSerialize() const {
        m_keys.emplace();
        m_values.emplace(m_dict.size());
        m_keys->reserve(m_dict.size());
        std::size_t i = 0;
        for (const auto& [k, v] : m_dict) {
            m_keys->push_back(k);
            SetValue(*m_values, i++, v);
        }
    }
    void OnAfterDeserialize() {
        if (!m_keys || !m_values || m_keys->size() != m_values->size()) return;
        m_dict.clear();
        for (std::size_t i = 0; i < m_keys->size(); ++i) m_dict[(*m_keys)[i]] = GetValue(*m_values, i);
        m_keys.reset();
        m_values.reset();
    }

    // The stored record; empty arrays for an empty map.
    nlohmann::json ToJson() const {
        OnBeforeSerialize();
        nlohmann::json j = {{"m_keys", *m_keys}, {"m_values", *m_values}};
        m_keys.reset();
        m_values.reset();
        return j;
    }
    // Loads a stored record (see the header comment for what is left unchanged).
    void FromJson(const nlohmann::json& j) {
        m_keys.reset();
        m_values.reset();
        if (j.is_object()) {
            if (auto it = j.find("m_keys"); it != j.end() && it->is_array()) m_keys = it->template get<std::vector<TKey>>();
            if (auto it = j.find("m_values"); it != j.end() && it->is_array())
                m_values = it->template get<std::vector<TValueStorage>>();
        }
        OnAfterDeserialize();
        m_keys.reset();
        m_values.reset();
    }

protected:
    virtual void SetValue(std::vector<TValueStorage>& storage, std::size_t index, const TValue& value) const = 0;
    virtual TValue GetValue(const std::vector<TValueStorage>& storage, std::size_t index) const = 0;

    Map m_dict;
    mutable std::optional<std::vector<TKey>> m_keys;
    mutable std::optional<std::vector<TValueStorage>> m_values;
};

template <class TKey, class TValue>
class SerializableDictionary : public SerializableDictionaryBase<TKey, TValue, TValue> {
protected:
    void SetValue(std::vector<TValue>& storage, std::size_t index, const TValue& value) const override {
        storage[index] = value;
    }
    TValue GetValue(const std::vector<TValue>& storage, std::size_t index) const override { return storage[index]; }
};

}  // namespace tavlo

// The map looks like a container to nlohmann-json, which would store it as an array of
// pairs; this keeps the two-array record. Subclasses with their own storage type
// specialise it the same way (or call ToJson/FromJson).
template <class TKey, class TValue>
struct nlohmann::adl_serializer<tavlo::SerializableDictionary<TKey, TValue>> {
    static void to_json(nlohmann::json& j, const tavlo::SerializableDictionary<TKey, TValue>& d) { j = d.ToJson(); }
    static void from_json(const nlohmann::json& j, tavlo::SerializableDictionary<TKey, TValue>& d) { d.FromJson(j); }
};
