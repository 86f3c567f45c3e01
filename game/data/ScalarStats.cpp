/*
 * Implements the typed read and write behind each stat kind. A write checks the type, clamps
 * numbers and dates, and compares the result with Current; only a real change is stored and passed
 * on to BaseStat::SetValue, otherwise it returns false. The type check must stay first, because
 * the cast from void* is unchecked.
 */
#include "game/data/ScalarStats.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace chef {

namespace {

// Min first, then Max, so a table whose Min exceeds its Max yields Max rather than
// undefined behaviour.
template <class T>
T Clamp(T value, T min, T max) {
    // With limits 1 and 10, 0 gives 1 and 15 gives 10; with Min 5 above Max 3, 4 becomes 5 and
    // then 3.
    return std::min(max, std::max(min, value));
}

}  // namespace

std::any BoolStat::GetValue(std::type_index type) {
    ValidateType(type);
    return Current;
}

bool BoolStat::SetValue(const void* value, std::type_index type) {
    ValidateType(type);
    bool v = *static_cast<const bool*>(value);
    if (v == Current) return false;
    Current = v;
    return BaseStat::SetValue(value, type);
}

std::any IntStat::GetValue(std::type_index type) {
    ValidateType(type);
    return Current;
}

bool IntStat::SetValue(const void* value, std::type_index type) {
    ValidateType(type);
    int v = Clamp(*static_cast<const int*>(value), Min, Max);
    // Compared after clamping: at a Max of 10 already reached, setting 50 is no change.
    if (v == Current) return false;
    Current = v;
    // Current is updated first, so code run by the base call reads the new value. The base
    // receives the caller's unclamped value.
    return BaseStat::SetValue(value, type);
}

std::any FloatStat::GetValue(std::type_index type) {
    ValidateType(type);
    return Current;
}

bool FloatStat::SetValue(const void* value, std::type_index type) {
    ValidateType(type);
    float v = Clamp(*static_cast<const float*>(value), Min, Max);
    // The negated test also takes a NaN difference as no change, as when infinity is set over
    // infinity.
    if (!(std::fabs(v - Current) >= std::numeric_limits<float>::denorm_min())) return false;
    Current = v;
    return BaseStat::SetValue(value, type);
}

std::any LongStat::GetValue(std::type_index type) {
    ValidateType(type);
    return Current;
}

bool LongStat::SetValue(const void* value, std::type_index type) {
    ValidateType(type);
    std::int64_t v = Clamp(*static_cast<const std::int64_t*>(value), Min, Max);
    if (v == Current) return false;
    Current = v;
    return BaseStat::SetValue(value, type);
}

std::any DateStat::GetValue(std::type_index type) {
    ValidateType(type);
    // Wrapped as a DateTime, not as raw ticks, to match the type the stat reports.
    return tavlo::DateTime(Current);
}

bool DateStat::SetValue(const void* value, std::type_index type) {
    ValidateType(type);
    std::int64_t v = Clamp(static_cast<const tavlo::DateTime*>(value)->GetTicks(), Min, Max);
    if (v == Current) return false;
    Current = v;
    return BaseStat::SetValue(value, type);
}

std::any StringStat::GetValue(std::type_index type) {
    ValidateType(type);
    return Current;
}

bool StringStat::SetValue(const void* value, std::type_index type) {
    ValidateType(type);
    const std::string& v = *static_cast<const std::string*>(value);
    if (v == Current) return false;
    Current = v;
    return BaseStat::SetValue(value, type);
}

}  // namespace chef
