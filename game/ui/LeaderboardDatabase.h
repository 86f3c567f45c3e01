#pragma once
// Names and flags of the invented competitors. Flags are sprites drawn by the program (a
// two-coloured pennant), looked up by lower-case country code; "row" is the player's.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UiTypes.h"

namespace chef {

class CountryFlagsContainer {
public:
    CountryFlagsContainer() = default;
    CountryFlagsContainer(engine::Sprite defaultFlag, std::map<std::string, engine::Sprite> flags)
        : _defaultFlag(defaultFlag), _flags(std::move(flags)) {}

    // An empty code is an error ("NaN" is looked up instead); an unknown one gets the default flag.
    engine::Sprite GetFlag(std::string countryCode) const;
    // A uniformly random code of the dictionary; empty when it has none.
    std::string GetRandomCountryCode() const;

    const std::map<std::string, engine::Sprite>& Flags() const { return _flags; }
    const engine::Sprite& DefaultFlag() const { return _defaultFlag; }

private:
    engine::Sprite _defaultFlag{.shape = engine::UiSprite::Flag};
    std::map<std::string, engine::Sprite> _flags;
};

class LeaderboardDatabase {
public:
    static constexpr const char* PlayerName = "YOU";
    static constexpr const char* PlayerCountryCode = "row";
    static const std::vector<std::string>& Names();

    explicit LeaderboardDatabase(std::shared_ptr<const CountryFlagsContainer> flags = {})
        : _countryFlagsContainer(std::move(flags)) {}

    // "YOU" for the player, else a uniformly random name of the list.
    std::string GetName(bool isPlayer) const;
    // The "row" flag for the player, else the flag of a random code.
    engine::Sprite GetFlag(bool isPlayer) const;

private:
    std::shared_ptr<const CountryFlagsContainer> _countryFlagsContainer;
};

}  // namespace chef
