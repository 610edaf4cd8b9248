/*
 * Supplies the player's name, with a default when none is set.
 */
#include "game/units/PlayerData.h"

#include "game/messages/PlayerMessages.h"
#include "game/tables/system/Language.h"

namespace TansyGame {

namespace {

constexpr int32_t kTextDefaultName = 1000230;

} // namespace

void PlayerData::Dispose() {}

const std::string& PlayerData::name()
{
    // After `SetName` with an empty string, the next call builds the name again from `code`.
    if (m_Name.empty()) {
        m_Name = DBConfig::Language::GetStringFormat(kTextDefaultName, code);
    }
    return m_Name;
}

} // namespace TansyGame
