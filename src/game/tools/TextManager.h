#pragma once

#include "game/Game.h"
#include "game/tables/Language.h"
#include "game/tables/runtime/TextBank.h"
#include "kit/core/locale/Locale.h"

#include <string>

/// A front to the bank of texts that the tables refer to.
namespace TansyGame::TextManager {

/// The text in the player's language. The bank holds every language's texts, English first, so an id of a text is
/// looked up in the player's; any other id is the bank's entry, empty when it has none.
inline std::string_view GetText(int32_t id)
{
    if (const std::optional<std::string_view> text = DBConfig::Language::Find(id)) {
        return *text;
    }
    return DBConfig::DBHelper::GetText(id).value_or("");
}

inline std::string GetCurrentCSVPath()
{
    return DBConfig::DBHelper::stringBankFilePath();
}

inline int32_t GetLanguageIndex()
{
    return Locale::curLanguageIndex();
}

} // namespace TansyGame::TextManager
