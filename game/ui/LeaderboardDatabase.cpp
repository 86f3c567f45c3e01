/*
 * Supplies the name and flag for a table row, fixed for the player and drawn at random for the
 * others. LeaderboardDatabase::GetFlag picks a country code and lets the flags container turn it
 * into a sprite, with a default where the code is not found. Each draw is independent, so the same
 * name or flag can appear in several rows.
 */
#include "game/ui/LeaderboardDatabase.h"

#include <cctype>
#include <iterator>

#include "engine/core/LogSink.h"
#include "engine/core/Random.h"

namespace chef {

engine::Sprite CountryFlagsContainer::GetFlag(std::string countryCode) const {
    if (countryCode.empty()) {
        engine::LogSink::Error("Country Code is NULL or EMPTY!!!");
        countryCode = "NaN";
    }
    // Keys must be stored in lower case to be found. The cast to unsigned char matters because
    // tolower is undefined for negative values other than EOF.
    for (char& c : countryCode) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto it = _flags.find(countryCode);
    return it != _flags.end() ? it->second : _defaultFlag;
}

std::string CountryFlagsContainer::GetRandomCountryCode() const {
    // GetFlag treats this empty code as an error and then looks up "nan".
    if (_flags.empty()) return {};
    auto it = _flags.begin();
    std::advance(it, engine::Random::Range(0, static_cast<int>(_flags.size())));
    return it->first;
}

const std::vector<std::string>& LeaderboardDatabase::Names() {
    static const std::vector<std::string> names = {"Luke",   "Marianna", "Wilson",  "Annabel", "Marshall",
                                                   "Dawson", "Anderson", "Jake",    "Ainsley", "Jacqueline",
                                                   "Pierre", "Princess", "Ireland", "Sam",     "Maximo",
                                                   "David",  "Hannah",   "Kristin", "Lia",     "Christine"};
    return names;
}

std::string LeaderboardDatabase::GetName(bool isPlayer) const {
    if (isPlayer) return PlayerName;
    const auto& names = Names();
    // The upper end of the range must be exclusive: 20 names allow indexes 0 to 19.
    return names[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(names.size())))];
}

engine::Sprite LeaderboardDatabase::GetFlag(bool isPlayer) const {
    // Without a container a plain flag sprite is returned, for the player as well.
    if (!_countryFlagsContainer) return engine::Sprite{.shape = engine::UiSprite::Flag};
    return _countryFlagsContainer->GetFlag(isPlayer ? std::string(PlayerCountryCode)
                                                    : _countryFlagsContainer->GetRandomCountryCode());
}

}  // namespace chef
