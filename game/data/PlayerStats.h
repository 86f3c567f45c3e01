#pragma once
// The persistent stat store: the game's stat table, loaded from and mirrored into the
// preferences store (engine::Prefs). Initialize loads every stat the store holds and
// writes the defaults of the others; from then on changed stats are written every 15
// seconds of real time and by SaveDirtyStats (pause, quit). Set only marks a stat
// changed: the preferences store is touched at most once per changed stat per save.
//
// Each save ends with a commit of the preferences store, so what a save wrote survives
// the process being killed; what was set after the last save is lost with it.
//
// Stored form, by stat kind, in the preferences store's own typed slots:
//   int -> Int, float -> Float, string and the structured kinds -> String (their JSON
//   text), bool -> Bool (an SQLite integer 0 or 1), long -> Int64, date -> Int64 of its
//   ticks (100 ns since 0001-01-01 UTC). A missing key reads as 0, 0, "", false, 0; a
//   key stored with another type reads as that default too.
//
// Main thread only.

#include <string>
#include <string_view>
#include <typeindex>

#include "engine/routine/Routine.h"
#include "foundation/TavLog.h"
#include "game/data/ScalarStats.h"
#include "game/data/StatDictionary.h"

namespace chef {

class PlayerStats {
public:
    static inline tavlo::TavLog Log{"PlayerStats", tavlo::DebugLevels::Info};
    // Seconds of real time between periodic saves.
    static constexpr int kSaveIntervalSeconds = 15;

    // Works on `stats` itself (not a copy) from now on; it must outlive the store's use.
    static void Initialize(StatDictionary& stats);
    static bool IsInitialized() { return _stats != nullptr; }
    // False before Initialize.
    static bool HasStat(std::string_view statKey) { return _stats && _stats->ContainsKey(statKey); }

    // Throw KeyNotFoundException for an unknown key and InvalidCastException for a T that
    // is not the stat's type.
    template <class T>
    static decltype(auto) Get(std::string_view statKey) {
        return detail::GetStat<T>(Stats(), statKey);
    }
    template <class T>
    static void Set(std::string_view statKey, const T& value) {
        detail::SetStat(Stats(), statKey, value);
    }
    static void Set(std::string_view statKey, const char* value) { Set(statKey, std::string(value)); }
    // T int, float or std::int64_t; any other T raises CustomStatException.
    template <class T>
    static T GetMin(std::string_view statKey);
    template <class T>
    static T GetMax(std::string_view statKey);

    static void SaveDirtyStats();
    static void OnAppQuit() { SaveDirtyStats(); }
    static void OnPauseStateChanged(bool isPaused) {
        if (isPaused) SaveDirtyStats();
    }

    // Forgets the table, for tests.
    static void ResetForTests() { _stats = nullptr; }

private:
    static StatDictionary& Stats();
    static void LoadStat(const std::string& key);
    static void SaveStat(const std::string& key, std::type_index type);
    static engine::Routine SaveTimer(int waitTime);

    static inline StatDictionary* _stats = nullptr;
};

// The same reading and writing interface over a table that is never loaded or saved.
class TempStats {
public:
    static inline tavlo::TavLog Log{"PlayerStats", tavlo::DebugLevels::Info};

    static void Initialize(StatDictionary& stats) { _stats = &stats; }
    static bool IsInitialized() { return _stats != nullptr; }
    template <class T>
    static decltype(auto) Get(std::string_view statKey) {
        return detail::GetStat<T>(Stats(), statKey);
    }
    template <class T>
    static void Set(std::string_view statKey, const T& value) {
        detail::SetStat(Stats(), statKey, value);
    }
    static void Set(std::string_view statKey, const char* value) { Set(statKey, std::string(value)); }
    template <class T>
    static T GetMin(std::string_view statKey);
    template <class T>
    static T GetMax(std::string_view statKey);

    static void ResetForTests() { _stats = nullptr; }

private:
    static StatDictionary& Stats();
    static inline StatDictionary* _stats = nullptr;
};

namespace detail {

template <class T, bool kMin>
T Limit(const StatDictionary& stats, std::string_view key) {
    if constexpr (std::is_same_v<T, int>) {
        auto& s = NumericStat<IntStat>(stats, key, typeid(T));
        return kMin ? s.Min : s.Max;
    } else if constexpr (std::is_same_v<T, float>) {
        auto& s = NumericStat<FloatStat>(stats, key, typeid(T));
        return kMin ? s.Min : s.Max;
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        auto& s = NumericStat<LongStat>(stats, key, typeid(T));
        return kMin ? s.Min : s.Max;
    } else {
        throw CustomStatException(StatTypeName(typeid(T)));
    }
}

}  // namespace detail

template <class T>
T PlayerStats::GetMin(std::string_view statKey) {
    return detail::Limit<T, true>(Stats(), statKey);
}
template <class T>
T PlayerStats::GetMax(std::string_view statKey) {
    return detail::Limit<T, false>(Stats(), statKey);
}
template <class T>
T TempStats::GetMin(std::string_view statKey) {
    return detail::Limit<T, true>(Stats(), statKey);
}
template <class T>
T TempStats::GetMax(std::string_view statKey) {
    return detail::Limit<T, false>(Stats(), statKey);
}

}  // namespace chef
