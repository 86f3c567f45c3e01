#pragma once
// The plain stat kinds. Numeric stats clamp on Set to [Min, Max]; values handed to the
// constructors (and so values loaded from the preferences store) are kept unclamped,
// so a limit lowered after a value was stored takes effect at the next Set.

#include <cstdint>
#include <string>
#include <typeindex>

#include "foundation/DateTimeExtensions.h"
#include "game/data/BaseStat.h"

namespace chef {

class BoolStat : public BaseStat {
public:
    explicit BoolStat(bool current) : Current(current) {}
    std::type_index GetStatType() const override { return typeid(bool); }
    bool Current;

protected:
    std::any GetValue(std::type_index type) override;
    bool SetValue(const void* value, std::type_index type) override;
};

class IntStat : public BaseStat {
public:
    IntStat(int min, int max) : Min(min), Max(max), Current(min) {}
    IntStat(int min, int max, int current) : Min(min), Max(max), Current(current) {}
    std::type_index GetStatType() const override { return typeid(int); }
    int Min;
    int Max;
    int Current;

protected:
    std::any GetValue(std::type_index type) override;
    bool SetValue(const void* value, std::type_index type) override;
};

class FloatStat : public BaseStat {
public:
    FloatStat(float min, float max) : Min(min), Max(max), Current(min) {}
    FloatStat(float min, float max, float current) : Min(min), Max(max), Current(current) {}
    std::type_index GetStatType() const override { return typeid(float); }
    float Min;
    float Max;
    float Current;

protected:
    std::any GetValue(std::type_index type) override;
    // A change is a difference of at least the smallest positive float, so any two
    // distinct values differ; 0 and -0 do not.
    bool SetValue(const void* value, std::type_index type) override;
};

class LongStat : public BaseStat {
public:
    LongStat(std::int64_t min, std::int64_t max) : Min(min), Max(max), Current(min) {}
    LongStat(std::int64_t min, std::int64_t max, std::int64_t current) : Min(min), Max(max), Current(current) {}
    std::type_index GetStatType() const override { return typeid(std::int64_t); }
    std::int64_t Min;
    std::int64_t Max;
    std::int64_t Current;

protected:
    std::any GetValue(std::type_index type) override;
    bool SetValue(const void* value, std::type_index type) override;
};

// A date and time held as ticks (100 ns since 0001-01-01 00:00:00 UTC); read and
// written as tavlo::DateTime. Stored in the preferences store as its tick count.
class DateStat : public BaseStat {
public:
    DateStat() : DateStat(tavlo::DateTime::MinValue().GetTicks()) {}
    explicit DateStat(std::int64_t currentTicks)
        : Min(tavlo::DateTime::MinValue().GetTicks()), Max(tavlo::DateTime::MaxValue().GetTicks()),
          Current(currentTicks) {}
    std::type_index GetStatType() const override { return typeid(tavlo::DateTime); }
    std::int64_t Min;
    std::int64_t Max;
    std::int64_t Current;

protected:
    std::any GetValue(std::type_index type) override;
    bool SetValue(const void* value, std::type_index type) override;
};

class StringStat : public BaseStat {
public:
    explicit StringStat(std::string current) : Current(std::move(current)) {}
    std::type_index GetStatType() const override { return typeid(std::string); }
    // Rebuilds a structured value from its stored text; plain strings have nothing to rebuild.
    virtual void Reconstruct(const std::string& value) {}
    std::string Current;

protected:
    std::any GetValue(std::type_index type) override;
    bool SetValue(const void* value, std::type_index type) override;
};

}  // namespace chef
