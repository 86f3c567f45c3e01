/*
 * Moves stat values between the table and the preferences store. Initialize walks the table once,
 * loading each stored key and saving the default of each other one, then starts the timer
 * coroutine that keeps calling SaveDirtyStats. LoadStat and SaveStat both choose the typed slot by
 * the stat's own type, so a new stat kind needs a branch in each. All of them work on the one
 * table behind _stats, which Initialize must set first.
 */
#include "game/data/PlayerStats.h"

#include <charconv>
#include <cstdint>
#include <locale>
#include <memory>
#include <optional>
#include <stdexcept>

#include "engine/prefs/Prefs.h"
#include "foundation/CoroutineController.h"
#include "foundation/DateTimeExtensions.h"
#include "game/data/ObservableModel.h"
#include "game/data/ScalarStats.h"

namespace chef {

namespace {

using engine::Prefs;

constexpr const char* kLoadStat = "LoadStat";
constexpr const char* kSaveStat = "SaveStat";
constexpr const char* kSaveTimer = "SaveTimer";

bool IsStructured(std::type_index type) {
    // A model stat has to report the interface type itself; the type of a concrete model does not
    // match here.
    if (type == std::type_index(typeid(IObservableModel))) return true;
    std::string name = StatTypeName(type);
    // Every ObservableList<T> is a separate type with its own type_index, so the containers are
    // recognised by the words in their type name. StatTypeName has to keep those words.
    return name.find("ObservableList") != std::string::npos || name.find("ObservableDict") != std::string::npos;
}

template <class T>
bool Is(std::type_index type) {
    return type == std::type_index(typeid(T));
}

// Values in log lines are written the way the platform prints them: booleans as
// True/False, floats in their shortest round-trip form.
std::string Text(int v) { return std::to_string(v); }
std::string Text(std::int64_t v) { return std::to_string(v); }
std::string Text(bool v) { return v ? "True" : "False"; }
std::string Text(float v) {
    char buffer[32];
    // The shortest form of a float, such as -1.17549435e-38 with 15 characters, fits the buffer.
    // to_chars writes no terminator, so the string is built up to result.ptr.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

std::string CultureName() {
    try {
        // Used only to fill in a warning, so a failure here costs the culture name and not the
        // load or save around it.
        return std::locale().name();
    } catch (const std::exception&) {
        return {};
    }
}

// The date in the invariant general pattern, or the warning when it has no such form.
std::optional<std::string> DateText(const std::string& key, std::int64_t ticks) {
    // Callers load or store the ticks before asking for the text, so a date without a text form
    // loses only its log line.
    std::optional<std::string> text = tavlo::DateTime(ticks).ToInvariantString();
    if (!text)
        PlayerStats::Log.Warning(key + " can not be represented as string with current language info. Culture: " +
                                 CultureName());
    return text;
}

void LogValue(const std::string& value, const std::string& key, const char* keyWord, const char* verb,
              const char* prefix) {
    // With value 7 and key K, a load reads "Value 7 with Key K Loaded".
    PlayerStats::Log.Debug("Value " + value + " with " + keyWord + " " + key + " " + verb, prefix);
}

std::string WrongType(std::type_index type) {
    return "Wrong Type " + StatTypeName(type) + " in default player data dictionary ";
}

}  // namespace

StatDictionary& PlayerStats::Stats() {
    // Turns use before Initialize into an exception instead of a null dereference. HasStat and
    // SaveDirtyStats test the pointer themselves and do not throw.
    if (!_stats) throw std::logic_error("PlayerStats is used before Initialize");
    return *_stats;
}

StatDictionary& TempStats::Stats() {
    if (!_stats) throw std::logic_error("TempStats is used before Initialize");
    return *_stats;
}

void PlayerStats::Initialize(StatDictionary& stats) {
    // Set before the loop because LoadStat and SaveStat reach the table through Stats(), which
    // throws while the pointer is null.
    _stats = &stats;
    for (std::size_t i = 0; i < stats.Count(); ++i) {
        // The walk goes by index with a copied key because LoadStat replaces entries of this same
        // table while the loop runs.
        const std::string key = stats.EntryAt(i).first;
        if (Prefs::HasKey(key))
            LoadStat(key);
        else
            SaveStat(key, stats.At(key)->GetStatType());
    }
    if (Prefs::Store().IsOpen()) Prefs::Save();
    tavlo::CoroutineController::StartCoroutine(SaveTimer(kSaveIntervalSeconds).Named("PlayerStats", "SaveTimer"),
                                               false, {});
}

void PlayerStats::LoadStat(const std::string& key) {
    Log.Debug("Populating " + key);
    StatDictionary& stats = Stats();
    // Holding the old stat keeps it alive while its table entry is replaced, so the references to
    // its limits taken below stay valid.
    const std::shared_ptr<BaseStat> old = stats.At(key);
    const std::type_index type = old->GetStatType();
    if (Is<int>(type)) {
        auto& def = detail::NumericStat<IntStat>(stats, key, type);
        int value = Prefs::GetInt(key);
        // The preferences store holds only the value, so the limits are carried over from the
        // default stat.
        stats.Replace(key, std::make_shared<IntStat>(def.Min, def.Max, value));
        LogValue(Text(value), key, "Key", "Loaded", kLoadStat);
    } else if (Is<float>(type)) {
        auto& def = detail::NumericStat<FloatStat>(stats, key, type);
        float value = Prefs::GetFloat(key);
        stats.Replace(key, std::make_shared<FloatStat>(def.Min, def.Max, value));
        LogValue(Text(value), key, "Key", "Loaded", kLoadStat);
    } else if (Is<std::string>(type)) {
        std::string value = Prefs::GetString(key);
        stats.Replace(key, std::make_shared<StringStat>(value));
        LogValue(value, key, "Key", "Loaded", kLoadStat);
    } else if (IsStructured(type)) {
        auto* structured = dynamic_cast<StringStat*>(old.get());
        if (!structured) throw InvalidCastException(WrongType(type));
        std::string value = Prefs::GetString(key);
        // Rebuilt in place, unlike the other kinds: only the object itself knows its concrete
        // type, so no replacement could be made here.
        structured->Reconstruct(value);
        LogValue(value, key, "Key", "Loaded", kLoadStat);
    } else if (Is<bool>(type)) {
        bool value = Prefs::GetBool(key);
        stats.Replace(key, std::make_shared<BoolStat>(value));
        LogValue(Text(value), key, "Key", "Loaded", kLoadStat);
    } else if (Is<std::int64_t>(type)) {
        auto& def = detail::NumericStat<LongStat>(stats, key, type);
        std::int64_t value = Prefs::GetInt64(key);
        stats.Replace(key, std::make_shared<LongStat>(def.Min, def.Max, value));
        LogValue(Text(value), key, "key", "Loaded", kLoadStat);
    } else if (Is<tavlo::DateTime>(type)) {
        std::int64_t ticks = Prefs::GetInt64(key);
        // Needs no limits from the old stat, since DateStat sets its own to the full DateTime
        // range.
        stats.Replace(key, std::make_shared<DateStat>(ticks));
        if (auto text = DateText(key, ticks)) LogValue(*text, key, "key", "Loaded", kLoadStat);
    } else {
        // Leaves Initialize before its commit and before the timer starts, so a table may hold
        // only the kinds handled above.
        throw InvalidCastException(WrongType(type));
    }
}

// Neither commits nor clears the dirty flag; both are up to the caller. The type must be the
// stat's own, because Get throws for another one.
void PlayerStats::SaveStat(const std::string& key, std::type_index type) {
    if (Is<int>(type)) {
        int value = Get<int>(key);
        Prefs::SetInt(key, value);
        LogValue(Text(value), key, "Key", "Saved", kSaveStat);
    } else if (Is<float>(type)) {
        float value = Get<float>(key);
        Prefs::SetFloat(key, value);
        LogValue(Text(value), key, "Key", "Saved", kSaveStat);
    } else if (Is<std::string>(type)) {
        std::string value = Get<std::string>(key);
        Prefs::SetString(key, value);
        LogValue(value, key, "Key", "Saved", kSaveStat);
    } else if (IsStructured(type)) {
        // Takes the text from Current, since Get would need the concrete structured type, which is
        // not known here.
        if (auto* structured = dynamic_cast<StringStat*>(Stats().At(key).get()))
            Prefs::SetString(key, structured->Current);
    } else if (Is<bool>(type)) {
        bool value = Get<bool>(key);
        Prefs::SetBool(key, value);
        LogValue(Text(value), key, "Key", "Saved", kSaveStat);
    } else if (Is<std::int64_t>(type)) {
        std::int64_t value = Get<std::int64_t>(key);
        Prefs::SetInt64(key, value);
        LogValue(Text(value), key, "Key", "Saved", kSaveStat);
    } else if (auto* date = dynamic_cast<DateStat*>(Stats().At(key).get())) {
        // A date is recognised by its object and not by the type argument, and its ticks are
        // written without going through DateTime.
        Prefs::SetInt64(key, date->Current);
        if (auto text = DateText(key, date->Current)) LogValue(*text, key, "Key", "Saved", kSaveStat);
    } else {
        throw InvalidCastException(WrongType(type));
    }
}

void PlayerStats::SaveDirtyStats() {
    // A pause, a quit or a timer pass may come when no table is set, and then there is nothing to
    // save.
    if (!_stats) return;
    for (const auto& [key, stat] : *_stats) {
        if (!stat->IsDirty()) continue;
        const std::type_index type = stat->GetStatType();
        // Only the latest value is written: a stat set to 5, 6 and 7 between two saves costs one
        // write, of 7.
        SaveStat(key, type);
        // Cleared after the write, so a stat whose save throws stays dirty for the next save.
        stat->SetIsDirty(false);
        Log.Debug(" " + key + " stat saved as " + StatTypeName(type), kSaveTimer);
    }
    // Commit, so what this save wrote survives a crash. Without an open file the store
    // lives in memory only and there is nothing to commit.
    if (engine::Prefs::Store().IsOpen()) engine::Prefs::Save();
}

engine::Routine PlayerStats::SaveTimer(int waitTime) {
    while (true) {
        // Saving comes before the wait, so the first pass is not delayed. The loop has no end of
        // its own.
        SaveDirtyStats();
        // Real time, so saving goes on while the game is paused.
        co_await engine::WaitForSecondsRealtime{static_cast<double>(waitTime)};
    }
}

}  // namespace chef
