#pragma once

#include "game/signals/ActivitySignals.h"
#include "game/signals/GrowthSignals.h"
#include "game/signals/ShellSignals.h"
#include "game/signals/StageSignals.h"

namespace TansyGame {

/// Every signal of the game, by feature.
struct SigHub : SigGroup {
    SigHub();
    ~SigHub();

    Editor_SigGroup Editor{this};
    Network_SigGroup Network{this};
    Login_SigGroup Login{this};
    Main_SigGroup Main{this};
    Player_SigGroup Player{this};
    MainMenu_SigGroup MainMenu{this};
    MainStage_SigGroup MainStage{this};
    ChallengeStage_SigGroup ChallengeStage{this};
    DailyStage_SigGroup DailyStage{this};
    Battle_SigGroup Battle{this};
    Item_SigGroup Item{this};
    Equip_SigGroup Equip{this};
    RoleTalent_SigGroup RoleTalent{this};
    Shop_SigGroup Shop{this};
    Activity_SigGroup Activity{this};
    MonthlyCard_SigGroup MonthlyCard{this};
    SignIn_SigGroup SignIn{this};
    Task_SigGroup Task{this};
    Gacha_SigGroup Gacha{this};
    Mail_SigGroup Mail{this};
    Notice_SigGroup Notice{this};
    Guide_SigGroup Guide{this};
    Effect_SigGroup Effect{this};
    Collection_SigGroup Collection{this};
    Competition_SigGroup Competition{this};
    MainTask_SigGroup MainTask{this};
    GoldTree_SigGroup GoldTree{this};
    Guild_SigGroup Guild{this};
    BossRush_SigGroup BossRush{this};
    Tower_SigGroup Tower{this};
    WarGame_SigGroup WarGame{this};
    PushGift_SigGroup PushGift{this};
    Partner_SigGroup Partner{this};
    Master_SigGroup Master{this};
    Pet_SigGroup Pet{this};
    Medal_SigGroup Medal{this};
    LoopActivity_SigGroup LoopActivity{this};
    Arena_SigGroup Arena{this};
};

/// The run's signal hub, through which features tell each other what has happened. Main thread only.
///
///     Sig().Item.ItemChange.Add(this, &BagWindow::Refresh);    // Remove undoes it
///     Sig().Item.ItemChange.emit();
///
/// A manager emits after it has stored a reply, so handlers find its state up to date. Payloads are lent for the
/// length of the call: a handler copies what it keeps.
SigHub& Sig();

} // namespace TansyGame
