#pragma once

#include "game/Game.h"
#include "game/tables/runtime/TextBank.h"
#include "kit/core/locale/Locale.h"

#include <string>

/// A front to the bank of texts that the tables refer to.
namespace TansyGame::TextManager {

/// Empty for an unknown id.
inline std::string_view GetText(int32_t id)
{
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
