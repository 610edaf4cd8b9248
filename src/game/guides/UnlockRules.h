#pragma once

#include "game/guides/IUnlock.h"

namespace TansyGame {

// The stage's and the level's rules are defined beside the stages' and the player's features, whose state they read.

/// Due when the next stage has been opened by a stage finished since it was last presented.
class StageUnlock final : public IUnlock {
public:
    void ShowUnlock() override;
    bool IsUnlock() override;
};

/// Due while the level shown trails the level reached.
class PlayerLevelUnlock final : public IUnlock {
public:
    void ShowUnlock() override;
    bool IsUnlock() override;
};

/// Opens the notice board once, when asked to and its menu is open.
class AutoShowNotice final : public IUnlock {
public:
    void SetLockState(bool /*isUnlock*/) override {}
    void ShowUnlock() override;
    bool IsUnlock() override;

    bool isShow = false;
};

} // namespace TansyGame
