#pragma once
// Stats that hold a structured value as JSON text in Current (a StringStat): a list, a
// dictionary or a model. The held value and the text are kept in step: a change to the
// value re-serialises it into Current and marks the stat changed.
//
// References handed out by Get<T> stay valid until the next Reconstruct (a load from the
// preferences store), which replaces the held value.
//
// Text that is empty or does not parse as the value gives an empty value.

#include <memory>
#include <string>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "foundation/TypeName.h"
#include "game/data/ObservableDict.h"
#include "game/data/ObservableList.h"
#include "game/data/ObservableModel.h"
#include "game/data/ScalarStats.h"

namespace chef {

namespace detail {

template <class T>
std::unique_ptr<T> ParseOrEmpty(const std::string& text) {
    auto value = std::make_unique<T>();
    if (text.empty()) return value;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return value;
    try {
        j.get_to(*value);
    } catch (const nlohmann::json::exception&) {
        value = std::make_unique<T>();
    }
    return value;
}

// A collection stat: ListStat and DictStat differ only in the collection and the type
// name their ValidateType accepts.
template <class Collection>
class CollectionStat : public StringStat {
public:
    CollectionStat(std::string current, const char* acceptedTypeName)
        : StringStat(std::move(current)), _acceptedTypeName(acceptedTypeName) {
        Adopt(ParseOrEmpty<Collection>(Current));
        Current = Serialize();
    }
    ~CollectionStat() override { Release(); }

    std::type_index GetStatType() const override { return typeid(Collection); }
    void ValidateType(std::type_index type) const override {
        if (StatTypeName(type).find(_acceptedTypeName) == std::string::npos)
            throw InvalidCastException(CastMessage(type));
    }
    void Reconstruct(const std::string& value) override {
        Current = value;
        Release();
        std::unique_ptr<Collection> parsed = ParseOrEmpty<Collection>(Current);
        Adopt(std::make_unique<Collection>(*parsed));
    }

protected:
    std::any GetValue(std::type_index type) override {
        ValidateType(type);
        return _collection.get();
    }
    // Only text is accepted: it becomes Current and the held collection is refilled from it.
    bool SetValue(const void* value, std::type_index type) override {
        if (type != std::type_index(typeid(std::string))) throw InvalidCastException(CastMessage(type));
        const std::string& text = *static_cast<const std::string*>(value);
        if (text == Current) return false;
        std::unique_ptr<Collection> parsed = ParseOrEmpty<Collection>(text);
        _refilling = true;  // one Changed for the whole refill, raised below
        *_collection = *parsed;
        _refilling = false;
        Current = text;
        return BaseStat::SetValue(value, type);
    }

private:
    std::string Serialize() const { return nlohmann::json(*_collection).dump(); }
    void Adopt(std::unique_ptr<Collection> collection) {
        _collection = std::move(collection);
        _handle = _collection->Changed.Subscribe([this] {
            if (_refilling) return;
            Current = Serialize();  // before Changed, so listeners read the new text
            SetIsDirty(true);
        });
    }
    void Release() {
        if (_collection) _collection->Changed.Unsubscribe(_handle);
    }

    const char* _acceptedTypeName;
    std::unique_ptr<Collection> _collection;
    engine::EventHandle _handle;
    bool _refilling = false;
};

}  // namespace detail

template <class T>
class ListStat : public detail::CollectionStat<ObservableList<T>> {
public:
    explicit ListStat(std::string current = {})
        : detail::CollectionStat<ObservableList<T>>(std::move(current), "ObservableList") {}
};

template <class K, class V>
class DictStat : public detail::CollectionStat<ObservableDict<K, V>> {
public:
    explicit DictStat(std::string current = {})
        : detail::CollectionStat<ObservableDict<K, V>>(std::move(current), "ObservableDict") {}
};

// A model stat. T derives from IObservableModel, is default-constructible and has
// to_json/from_json. Get<T> returns the model; Set takes the model (std::shared_ptr<T>,
// changed when it is another object), a T (changed when its JSON differs from Current)
// or its JSON text.
template <class T>
class ObjectStat : public StringStat {
    static_assert(std::is_base_of_v<IObservableModel, T>);

public:
    explicit ObjectStat(std::string current = {}) : StringStat(std::move(current)) {
        SetObjectModel(Parse(Current));
    }
    ~ObjectStat() override { Unsubscribe(); }

    std::type_index GetStatType() const override { return typeid(IObservableModel); }
    void Reconstruct(const std::string& value) override {
        Current = value;
        SetObjectModel(Parse(Current));
    }

    const std::shared_ptr<T>& ObjectModel() const { return _objectModel; }
    void SetObjectModel(std::shared_ptr<T> model) {
        Unsubscribe();
        _objectModel = model ? std::move(model) : std::make_shared<T>();
        _handle = _objectModel->PropertyChanged.Subscribe([this] {
            Current = nlohmann::json(*_objectModel).dump();
            SetIsDirty(true);
        });
    }

protected:
    std::any GetValue(std::type_index type) override {
        if (type != std::type_index(typeid(T))) throw InvalidCastException(CastMessage(type));
        return _objectModel.get();
    }
    bool SetValue(const void* value, std::type_index type) override {
        if (type == std::type_index(typeid(std::shared_ptr<T>))) {
            const auto& model = *static_cast<const std::shared_ptr<T>*>(value);
            if (!model || model == _objectModel) return false;
            Current = nlohmann::json(*model).dump();
            SetObjectModel(model);
        } else if (type == std::type_index(typeid(T))) {
            std::string text = nlohmann::json(*static_cast<const T*>(value)).dump();
            if (text == Current) return false;
            Current = std::move(text);
            SetObjectModel(Parse(Current));
        } else if (type == std::type_index(typeid(std::string))) {
            const std::string& text = *static_cast<const std::string*>(value);
            if (text == Current) return false;
            Current = text;
            SetObjectModel(Parse(Current));
        } else {
            throw InvalidCastException("Cannot cast value of type " + StatTypeName(type) + " to type " +
                                       tavlo::TypeName<T>());
        }
        return BaseStat::SetValue(value, type);
    }

private:
    static std::shared_ptr<T> Parse(const std::string& text) { return detail::ParseOrEmpty<T>(text); }
    void Unsubscribe() {
        if (_objectModel) _objectModel->PropertyChanged.Unsubscribe(_handle);
    }

    std::shared_ptr<T> _objectModel;
    engine::EventHandle _handle;
};

}  // namespace chef
