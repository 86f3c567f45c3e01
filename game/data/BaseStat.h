#pragma once
// Game data: the stat store (typed, persisted player values with defaults, limits and
// change tracking) and the game's player data over it. Depends on engine/ (prefs,
// routines) and foundation/ only.
//
// BaseStat: one named value of one type. Get<T>/Set<T> check T against the stat's type
// at run time and raise InvalidCastException on a mismatch, so a stat table can be
// declared once and read by key without templates leaking into it. Get<T> returns a
// copy for plain values and a reference for the structured kinds (an ObservableList,
// ObservableDict or model), so that changing the held collection marks the stat changed.

#include <any>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/core/Event.h"
#include "foundation/TypeName.h"
#include "game/data/StatErrors.h"

namespace chef {

class IObservableModel;
template <class T>
class ObservableList;
template <class K, class V>
class ObservableDict;

template <class T>
struct IsObservableCollection : std::false_type {};
template <class T>
struct IsObservableCollection<ObservableList<T>> : std::true_type {};
template <class K, class V>
struct IsObservableCollection<ObservableDict<K, V>> : std::true_type {};

// Types that Get<T> hands out by reference.
template <class T>
inline constexpr bool kIsStatReference = IsObservableCollection<T>::value || std::is_base_of_v<IObservableModel, T>;

class BaseStat {
public:
    BaseStat() = default;
    virtual ~BaseStat() = default;
    BaseStat(const BaseStat&) = delete;
    BaseStat& operator=(const BaseStat&) = delete;

    // Raised whenever the stat is marked changed.
    engine::Event<> Changed;

    bool IsDirty() const { return _isDirty; }
    // true raises Changed; false raises nothing.
    void SetIsDirty(bool isDirty) {
        _isDirty = isDirty;
        if (isDirty) Changed.Raise();
    }

    template <class T>
    decltype(auto) Get() {
        std::any value = GetValue(std::type_index(typeid(T)));
        if constexpr (kIsStatReference<T>) {
            T** held = std::any_cast<T*>(&value);
            if (!held || !*held) throw InvalidCastException(CastMessage(typeid(T)));
            return static_cast<T&>(**held);
        } else {
            T* held = std::any_cast<T>(&value);
            if (!held) throw InvalidCastException(CastMessage(typeid(T)));
            return T(*held);
        }
    }

    // True when the value changed (the stat is then dirty and Changed was raised).
    template <class T>
    bool Set(const T& value) {
        return SetValue(&value, std::type_index(typeid(T)));
    }
    bool Set(const char* value) { return Set(std::string(value)); }

    // The type of the value the stat holds.
    virtual std::type_index GetStatType() const = 0;
    // Raises InvalidCastException when `type` is not the stat's value type.
    virtual void ValidateType(std::type_index type) const;

protected:
    // The value for Get<T>: the value itself in an any, or a pointer to it for the
    // reference kinds. Implementations validate `type` first where the kind asks for it.
    virtual std::any GetValue(std::type_index type) = 0;
    // `value` points to an object of `type`. The base marks the stat changed and returns true.
    virtual bool SetValue(const void* value, std::type_index type);

    std::string CastMessage(std::type_index requested) const;

private:
    bool _isDirty = false;
};

// The C++ type name used in messages and for the store's type dispatch.
inline std::string StatTypeName(std::type_index type) { return tavlo::TypeName(type); }

}  // namespace chef
