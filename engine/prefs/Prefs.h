#pragma once
// The application-wide preferences, in the manner of game engines' player prefs: a
// static facade over one PrefsStore. Tests that need several stores use PrefsStore.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/prefs/PrefsStore.h"

namespace engine {

class Prefs {
public:
    // The store behind the facade; lives until the program exits.
    static PrefsStore& Store();

    static bool Open(const std::string& path) { return Store().Open(path); }
    static void Close() { Store().Close(); }

    static int GetInt(std::string_view key, int defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static bool GetBool(std::string_view key, bool defaultValue = false) {
        return Store().GetBool(key, defaultValue);
    }
    static std::int64_t GetInt64(std::string_view key, std::int64_t defaultValue = 0) {
        return Store().GetInt64(key, defaultValue);
    }

    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static void SetBool(std::string_view key, bool value) { Store().SetBool(key, value); }
    static void SetInt64(std::string_view key, std::int64_t value) { Store().SetInt64(key, value); }

    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Save() { return Store().Save(); }
};

}  // namespace engine
