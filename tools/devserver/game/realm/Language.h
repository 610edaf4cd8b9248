#pragma once

#include "devserver/game/realm/Player.h"
#include "kit/core/locale/Language.h"

#include <cstdint>

namespace DevServer {

/// The language that the client last logged in with, as the client numbers its languages.
struct ClientLanguage {
    int8_t language = 0;
    SAVED(ClientLanguage, language);
};

/// Whether the player's client shows its texts in one of the forms of Chinese.
inline bool ReadsChinese(Player& player)
{
    const auto language = static_cast<OrvenKit::Language>(player.State<ClientLanguage>().language);
    return language >= OrvenKit::Language::zh && language <= OrvenKit::Language::zh_Hant;
}

} // namespace DevServer
