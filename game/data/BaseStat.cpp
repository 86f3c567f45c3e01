/*
 * Supplies an exact type check and a default SetValue that stores nothing, so a derived stat must
 * write its value before calling it for Changed handlers to see the new one.
 */
#include "game/data/BaseStat.h"

namespace chef {

void BaseStat::ValidateType(std::type_index type) const {
    if (type != GetStatType()) throw InvalidCastException(CastMessage(type));
}

bool BaseStat::SetValue(const void*, std::type_index) {
    SetIsDirty(true);
    return true;
}

std::string BaseStat::CastMessage(std::type_index requested) const {
    return "Specified cast is not valid: the stat holds " + StatTypeName(GetStatType()) + ", not " +
           StatTypeName(requested);
}

}  // namespace chef
