#include "game/shell/Beacons.h"

namespace TansyGame {

void PostBeacon([[maybe_unused]] Beacon beacon)
{
    // TODO(WebGameProgressor): Post its number.
}

} // namespace TansyGame
