/*
 * Owns the signal groups and hands out the hub that leads to them. The hub's SigGroup base is made
 * first, without a parent; then a Groups object is created whose members take the hub as their
 * parent, and last the hub's public references are bound to those members. Callers go through
 * `Sig()` to a reference and from there to a signal. A new group needs its header here, a member
 * and an initialiser in Groups, and a declaration, a reference and a binding for SigHub. A
 * reference left unbound does not compile.
 */
#include "game/signals/Sig.h"

#include "engine/core/Service.h"
#include "game/signals/ActivitySignals.h"
#include "game/signals/ArenaSignals.h"
#include "game/signals/BattleSignals.h"
#include "game/signals/BossRushSignals.h"
#include "game/signals/ChallengeStageSignals.h"
#include "game/signals/CollectionSignals.h"
#include "game/signals/CompetitionSignals.h"
#include "game/signals/DailyStageSignals.h"
#include "game/signals/EditorSignals.h"
#include "game/signals/EffectSignals.h"
#include "game/signals/EquipSignals.h"
#include "game/signals/GachaSignals.h"
#include "game/signals/GoldTreeSignals.h"
#include "game/signals/GuideSignals.h"
#include "game/signals/GuildSignals.h"
#include "game/signals/ItemSignals.h"
#include "game/signals/LoginSignals.h"
#include "game/signals/LoopActivitySignals.h"
#include "game/signals/MailSignals.h"
#include "game/signals/MainMenuSignals.h"
#include "game/signals/MainSignals.h"
#include "game/signals/MainStageSignals.h"
#include "game/signals/MainTaskSignals.h"
#include "game/signals/MasterSignals.h"
#include "game/signals/MedalSignals.h"
#include "game/signals/MonthlyCardSignals.h"
#include "game/signals/NetworkSignals.h"
#include "game/signals/NoticeSignals.h"
#include "game/signals/PartnerSignals.h"
#include "game/signals/PetSignals.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/PushGiftSignals.h"
#include "game/signals/RoleTalentSignals.h"
#include "game/signals/ShopSignals.h"
#include "game/signals/SignInSignals.h"
#include "game/signals/TaskSignals.h"
#include "game/signals/TowerSignals.h"
#include "game/signals/WarGameSignals.h"

namespace TansyGame {

// Holds the groups by value, so a single object owns them and their addresses stay fixed for as
// long as the hub lives. Its definition needs the complete group types, which is why it is here
// while Sig.h gets by with forward declarations.
struct SigHub::Groups {
    // The braces hand the hub to the SigGroup base of a group such as Login_SigGroup, which is an
    // aggregate with no constructor of its own. The default initialisers of its events run after
    // that, when the base they register with already exists. This relies on SigGroup's constructor
    // not being explicit.
    explicit Groups(SigGroup* hub)
        : Editor{hub},
          Network{hub},
          Login{hub},
          Main{hub},
          Player{hub},
          MainMenu{hub},
          MainStage{hub},
          ChallengeStage{hub},
          DailyStage{hub},
          Battle{hub},
          Item{hub},
          Equip{hub},
          RoleTalent{hub},
          Shop{hub},
          Activity{hub},
          MonthlyCard{hub},
          SignIn{hub},
          Task{hub},
          Gacha{hub},
          Mail{hub},
          Notice{hub},
          Guide{hub},
          Effect{hub},
          Collection{hub},
          Competition{hub},
          MainTask{hub},
          GoldTree{hub},
          Guild{hub},
          BossRush{hub},
          Tower{hub},
          WarGame{hub},
          PushGift{hub},
          Partner{hub},
          Master{hub},
          Pet{hub},
          Medal{hub},
          LoopActivity{hub},
          Arena{hub}
    {}

    // Members are built in the order of these declarations, whatever the order of the initialiser
    // list, and destroyed in reverse.
    Editor_SigGroup Editor;
    Network_SigGroup Network;
    Login_SigGroup Login;
    Main_SigGroup Main;
    Player_SigGroup Player;
    MainMenu_SigGroup MainMenu;
    MainStage_SigGroup MainStage;
    ChallengeStage_SigGroup ChallengeStage;
    DailyStage_SigGroup DailyStage;
    Battle_SigGroup Battle;
    // `Sig().Item` refers to this very object, so a handler subscribed through the hub is held by
    // an event in here.
    Item_SigGroup Item;
    Equip_SigGroup Equip;
    RoleTalent_SigGroup RoleTalent;
    Shop_SigGroup Shop;
    Activity_SigGroup Activity;
    MonthlyCard_SigGroup MonthlyCard;
    SignIn_SigGroup SignIn;
    Task_SigGroup Task;
    Gacha_SigGroup Gacha;
    Mail_SigGroup Mail;
    Notice_SigGroup Notice;
    Guide_SigGroup Guide;
    Effect_SigGroup Effect;
    Collection_SigGroup Collection;
    Competition_SigGroup Competition;
    MainTask_SigGroup MainTask;
    GoldTree_SigGroup GoldTree;
    Guild_SigGroup Guild;
    BossRush_SigGroup BossRush;
    Tower_SigGroup Tower;
    WarGame_SigGroup WarGame;
    PushGift_SigGroup PushGift;
    Partner_SigGroup Partner;
    Master_SigGroup Master;
    Pet_SigGroup Pet;
    Medal_SigGroup Medal;
    LoopActivity_SigGroup LoopActivity;
    Arena_SigGroup Arena;
};

// Out of line, so that only this file compiles the making and ending of all the signals.
SigHub::SigHub()
    : SigGroup(nullptr),
      m_all(std::make_unique<Groups>(this)),
      Editor(m_all->Editor),
      Network(m_all->Network),
      Login(m_all->Login),
      Main(m_all->Main),
      Player(m_all->Player),
      MainMenu(m_all->MainMenu),
      MainStage(m_all->MainStage),
      ChallengeStage(m_all->ChallengeStage),
      DailyStage(m_all->DailyStage),
      Battle(m_all->Battle),
      Item(m_all->Item),
      Equip(m_all->Equip),
      RoleTalent(m_all->RoleTalent),
      Shop(m_all->Shop),
      Activity(m_all->Activity),
      MonthlyCard(m_all->MonthlyCard),
      SignIn(m_all->SignIn),
      Task(m_all->Task),
      Gacha(m_all->Gacha),
      Mail(m_all->Mail),
      Notice(m_all->Notice),
      Guide(m_all->Guide),
      Effect(m_all->Effect),
      Collection(m_all->Collection),
      Competition(m_all->Competition),
      MainTask(m_all->MainTask),
      GoldTree(m_all->GoldTree),
      Guild(m_all->Guild),
      BossRush(m_all->BossRush),
      Tower(m_all->Tower),
      WarGame(m_all->WarGame),
      PushGift(m_all->PushGift),
      Partner(m_all->Partner),
      Master(m_all->Master),
      Pet(m_all->Pet),
      Medal(m_all->Medal),
      LoopActivity(m_all->LoopActivity),
      Arena(m_all->Arena)
{}

// Defaulted here because deleting `m_all` needs the complete Groups type. The groups are destroyed
// before the hub's own SigGroup base, so their parent still exists while they end.
SigHub::~SigHub() = default;

// Each call asks the service lookup for the hub, so this function neither creates nor owns an
// instance itself.
SigHub& Sig()
{
    return Engine::Service<SigHub>();
}

} // namespace TansyGame
