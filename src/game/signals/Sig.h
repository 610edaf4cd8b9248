#pragma once

#include "game/signals/SigGroup.h"

#include <memory>

namespace TansyGame {

struct Editor_SigGroup;
struct Network_SigGroup;
struct Login_SigGroup;
struct Main_SigGroup;
struct Player_SigGroup;
struct MainMenu_SigGroup;
struct MainStage_SigGroup;
struct ChallengeStage_SigGroup;
struct DailyStage_SigGroup;
struct Battle_SigGroup;
struct Item_SigGroup;
struct Equip_SigGroup;
struct RoleTalent_SigGroup;
struct Shop_SigGroup;
struct Activity_SigGroup;
struct MonthlyCard_SigGroup;
struct SignIn_SigGroup;
struct Task_SigGroup;
struct Gacha_SigGroup;
struct Mail_SigGroup;
struct Notice_SigGroup;
struct Guide_SigGroup;
struct Effect_SigGroup;
struct Collection_SigGroup;
struct Competition_SigGroup;
struct MainTask_SigGroup;
struct GoldTree_SigGroup;
struct Guild_SigGroup;
struct BossRush_SigGroup;
struct Tower_SigGroup;
struct WarGame_SigGroup;
struct PushGift_SigGroup;
struct Partner_SigGroup;
struct Master_SigGroup;
struct Pet_SigGroup;
struct Medal_SigGroup;
struct LoopActivity_SigGroup;
struct Arena_SigGroup;

/// Every signal of the game, by feature. A file includes the header of each group that it uses, and no other:
/// `Sig().Item` needs "game/signals/ItemSignals.h".
struct SigHub : SigGroup {
    SigHub();
    ~SigHub();

private:
    struct Groups;
    /// Before the references, which are bound to it.
    std::unique_ptr<Groups> m_all;

public:
    Editor_SigGroup& Editor;
    Network_SigGroup& Network;
    Login_SigGroup& Login;
    Main_SigGroup& Main;
    Player_SigGroup& Player;
    MainMenu_SigGroup& MainMenu;
    MainStage_SigGroup& MainStage;
    ChallengeStage_SigGroup& ChallengeStage;
    DailyStage_SigGroup& DailyStage;
    Battle_SigGroup& Battle;
    Item_SigGroup& Item;
    Equip_SigGroup& Equip;
    RoleTalent_SigGroup& RoleTalent;
    Shop_SigGroup& Shop;
    Activity_SigGroup& Activity;
    MonthlyCard_SigGroup& MonthlyCard;
    SignIn_SigGroup& SignIn;
    Task_SigGroup& Task;
    Gacha_SigGroup& Gacha;
    Mail_SigGroup& Mail;
    Notice_SigGroup& Notice;
    Guide_SigGroup& Guide;
    Effect_SigGroup& Effect;
    Collection_SigGroup& Collection;
    Competition_SigGroup& Competition;
    MainTask_SigGroup& MainTask;
    GoldTree_SigGroup& GoldTree;
    Guild_SigGroup& Guild;
    BossRush_SigGroup& BossRush;
    Tower_SigGroup& Tower;
    WarGame_SigGroup& WarGame;
    PushGift_SigGroup& PushGift;
    Partner_SigGroup& Partner;
    Master_SigGroup& Master;
    Pet_SigGroup& Pet;
    Medal_SigGroup& Medal;
    LoopActivity_SigGroup& LoopActivity;
    Arena_SigGroup& Arena;
};

/// The run's signal hub, through which features tell each other what has happened. Main thread only.
///
///     m_itemChange = Sig().Item.ItemChange.Subscribe(this, &BagWindow::Refresh);    // ends with the window
///     Sig().Item.ItemChange.Raise();
///
/// A manager emits after it has stored a reply, so handlers find its state up to date. Payloads are lent for the
/// length of the call: a handler copies what it keeps.
SigHub& Sig();

} // namespace TansyGame
