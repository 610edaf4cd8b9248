/*
 * Posts a beacon's enum number through WebGameProgressor, so renumbering changes what is reported.
 */
#include "game/net/Beacons.h"

#include "launcher/net/WebGameProgressor.h"

namespace TansyGame {

void PostBeacon(Beacon beacon)
{
    OrvenKit::WebGameProgressor::Post(static_cast<int32_t>(beacon));
}

} // namespace TansyGame
