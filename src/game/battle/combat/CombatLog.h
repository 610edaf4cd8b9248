#pragma once

#include "game/Game.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"

/// The lines that the effects, the buffs, the skills' passive effects and the monster factory write of what they do:
/// many in a crowded battle, so only in debug mode.
namespace TansyGame::CombatLog {

/// One value, or a format and its arguments (see Format.h), in the log when debug mode is on.
void Debug(const auto&... message)
{
    if (OrvenKit::UDebug::enabled()) {
        OrvenKit::ULogFile::sharedInstance().Log(message...);
    }
}

} // namespace TansyGame::CombatLog
