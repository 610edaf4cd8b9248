#pragma once

#include "kit/core/assets/bundles/ABMApi.h"

/// Decides, beyond the library's reference counts, when a cached bundle may go. A bundle that another loaded one
/// depends on is kept for a few sweeps, then made weak, so that it unloads without destroying objects in use, and then
/// let go. Main thread only.
namespace OrvenKit::ABMGC {

/// What the library is to do with a bundle. A check answers with the negated set.
enum CollectOP : int32_t { None = 0, KeepAlive = 1, Touch = 2, Weak = 4, Skip = 8 };

/// The counters move in debug mode only.
struct Stat {
    bool enabled = false;
    int32_t open = 0;
    int32_t openImmortal = 0;
    int32_t openFromMemory = 0;
    int32_t openFromRequest = 0;
    int32_t close = 0;
    int32_t closeWithDestroy = 0;
};

/// Installs its hooks for the rest of the run, provided that the library exists and the game is playing.
void Setup();
/// Forgets who holds whom, and the counters.
void Reset();
Stat stat();

inline bool enabled()
{
    return stat().enabled;
}

/// Spares the reference counting for bundles whose assets need no bundle once they are loaded.
BundleRefFlags ABRefFlagsConverter(const BundleInfo& bundle, const BundleInfo* parent);

} // namespace OrvenKit::ABMGC
