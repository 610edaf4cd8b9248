#include "engine/core/types/Register.h"
#include "game/battle/session/BattleScene.h"

namespace Journey {

using namespace TansyGame;

/// Ways for a journey to skip what it is not about.
struct Shortcuts {
    ENGINE_STRUCT(Shortcuts);

    /// Wins the running battle at once, with what the hero has gathered so far.
    static void WinBattle()
    {
        if (const Ref<BattleScene> scene = BattleScene::Current()) {
            scene->BattleWin();
        }
    }
};

ENGINE_REGISTER(Shortcuts)
{
    type.Method("WinBattle", &Shortcuts::WinBattle);
}

} // namespace Journey
