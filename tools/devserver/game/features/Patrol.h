#pragma once

#include "devserver/game/realm/Player.h"
#include "devserver/wire/StageWire.h"

namespace DevServer {

/// Writes the patrol's part of the campaign's record: when its unfinished period began, whether one is complete, and
/// today's quick patrols.
void FillPatrol(Player& player, Wire::StageMain& info);

} // namespace DevServer
