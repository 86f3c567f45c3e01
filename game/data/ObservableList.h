#pragma once
// A list that raises Changed after every change. Elements that are models
// (std::shared_ptr to an IObservableModel) forward their PropertyChanged to Changed
// while they are in the list. Stored as {"_list": [...]} through nlohmann-json.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "game/data/ObservableModel.h"

namespace chef {

template <class T>
class ObservableList {
public:
    engine::Event<> Changed;

    ObservableList() = default;
    // Copies the elements (not the subscribers).
    ObservableList(const ObservableList& other) : _list(other._list) { SubscribeAll(); }
    explicit ObservableList(std::vector<T> items) : _list(std::move(items)) { SubscribeAll(); }
    ObservableList& operator=(const ObservableList& other) {
        if (this == &other) return *this;
        UnsubscribeAll();
        _list = other._list;
        SubscribeAll();
        Changed.Raise();
        return *this;
    }
    ~ObservableList() { UnsubscribeAll(); }

    void Add(T item) {
        _list.push_back(std::move(item));
        _handles.push_back(SubscribeTo(_list.back()));
        Changed.Raise();
    }
    // True (and Changed raised) when an equal element was found and removed.
    bool Remove(const T& item) {
        auto it = std::find(_list.begin(), _list.end(), item);
        if (it == _list.end()) return false;
        RemoveAt(static_cast<std::size_t>(it - _list.begin()));
        return true;
    }
    void RemoveAt(std::size_t index) {
        UnsubscribeFrom(index);
        _list.erase(_list.begin() + static_cast<std::ptrdiff_t>(index));
        _handles.erase(_handles.begin() + static_cast<std::ptrdiff_t>(index));
        Changed.Raise();
    }
    // The indexer's assignment.
    void Set(std::size_t index, T item) {
        UnsubscribeFrom(index);
        _list.at(index) = std::move(item);
        _handles[index] = SubscribeTo(_list[index]);
        Changed.Raise();
    }
    void Clear() {
        UnsubscribeAll();
        _list.clear();
        Changed.Raise();
    }

    const T& operator[](std::size_t index) const { return _list.at(index); }
    std::size_t Count() const { return _list.size(); }
    const std::vector<T>& Items() const { return _list; }
    auto begin() const { return _list.begin(); }
    auto end() const { return _list.end(); }

private:
    engine::EventHandle SubscribeTo(const T& item) {
        if (IObservableModel* model = ModelOf(item)) return model->PropertyChanged.Subscribe([this] { Changed.Raise(); });
        return {};
    }
    void UnsubscribeFrom(std::size_t index) {
        if (IObservableModel* model = ModelOf(_list.at(index))) model->PropertyChanged.Unsubscribe(_handles[index]);
    }
    void SubscribeAll() {
        _handles.clear();
        for (const T& item : _list) _handles.push_back(SubscribeTo(item));
    }
    void UnsubscribeAll() {
        for (std::size_t i = 0; i < _list.size() && i < _handles.size(); ++i) UnsubscribeFrom(i);
        _handles.clear();
    }

    std::vector<T> _list;
    std::vector<engine::EventHandle> _handles;  // parallel to _list; empty handles for plain elements
};

}  // namespace chef

template <class T>
struct nlohmann::adl_serializer<chef::ObservableList<T>> {
    static void to_json(nlohmann::json& j, const chef::ObservableList<T>& list) { j = {{"_list", list.Items()}}; }
    // Replaces the elements: into a list that has subscribers this raises Changed once.
    static void from_json(const nlohmann::json& j, chef::ObservableList<T>& list) {
        std::vector<T> items;
        if (auto it = j.find("_list"); it != j.end() && !it->is_null()) items = it->template get<std::vector<T>>();
        list = chef::ObservableList<T>(std::move(items));
    }
};
