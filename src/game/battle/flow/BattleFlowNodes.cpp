/*
 * Gives the battle flow's nodes their behaviour: an impulse on the input port starts a node's
 * work, and each update asks whether that work is over and, if so, fires the output port. Two
 * intermediate bases keep the flags that decide whether later impulses count, so the kinds built
 * on them supply just their action. An action goes to the current scene, the skill helper or a
 * window, and where it takes time the node waits for a callback. DeactForEnd clears this state so
 * that the same node objects can serve another run.
 */
#include "game/battle/flow/BattleFlowNodes.h"

#include "engine/core/types/Register.h"
#include "engine/ui/canvas/Canvas.h"
#include "game/battle/flow/FlowNodeKinds.h"
#include "game/battle/session/BattleScene.h"
#include "game/features/stages/NetStage.h"
#include "game/messages/StageMessages.h"
#include "game/net/WindowLink.h"
#include "game/net/WindowNames.h"
#include "game/tables/MainMaps.h"
#include "game/tables/Maps.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/joystick/JoystickController.h"
#include "game/units/skills/SkillHelper.h"
#include "kit/base/logging/LogFile.h"

namespace TansyGame::BattleFlow {

using Engine::Ref;
using Engine::Shared;

FLOW_NODE_KIND(MainPlayerNode);
FLOW_NODE_KIND(BattleStartNode);
FLOW_NODE_KIND(BattlePauseNode);
FLOW_NODE_KIND(MapExpInitNode);
FLOW_NODE_KIND(SetMapEffectNode);
FLOW_NODE_KIND(RecovertCameraNode);
FLOW_NODE_KIND(ShowJoystickNode);
FLOW_NODE_KIND(ShowBattleWindowNode);
FLOW_NODE_KIND(ShowBattleSkillNode);
FLOW_NODE_KIND(ShowBuffWindowNode);
FLOW_NODE_KIND(ShowNarrativeNode);
FLOW_NODE_KIND(MapTimeLineInitNode);

ENGINE_REGISTER(MainPlayerNode)
{
    type.Field("m_showTime", &MainPlayerNode::m_showTime);
}

ENGINE_REGISTER(MapExpInitNode)
{
    type.Field("m_expCount", &MapExpInitNode::m_expCount);
}

namespace {

// A stage with 2 entries in `NewShow` opens no detail window, and one with 3 does.
constexpr int32_t kNewShowMinimum = 3;

/// Opens nothing until there is a window manager.
void OpenWindow(std::string_view window, const auto&... args)
{
    WindowLink::Get().Open(window, args...);
}

/// A callback that a window runs when it is done, and that falls silent once the node is gone.
template <class Node>
Delegate<> WhenDone(Node& node, void (Node::*method)())
{
    return Delegate<>(Shared<Node>(std::static_pointer_cast<Node>(node.shared_from_this())), method);
}

/// Ends the node's wait when the window is done.
Delegate<> FinishWhenDone(BattleOnceNode& node)
{
    return WhenDone(node, &BattleOnceNode::Finish);
}

/// The stage's record of the player's main stages; null before the server has sent it.
const Msg::StageMain* MainStageRecord()
{
    return NetStage::sharedInstance().stageMainInfo().get();
}

} // namespace

void BattleNode::OnImpulse(std::string_view port, FlowContext& /*ctx*/)
{
    // An impulse on another port is dropped without an error.
    if (port == IN) {
        OnIn();
    }
}

void BattleOnceNode::DeactForEnd()
{
    NodeBase::DeactForEnd();
    // Both flags must fall together: a leftover `m_acted` would swallow the next run's impulse,
    // and a leftover `m_finished` would let the node go on without waiting for its window.
    m_acted = false;
    m_finished = false;
}

void BattleOnceNode::OnIn()
{
    if (m_acted) {
        return;
    }
    // Set before the work starts, so an impulse that arrives while `Act` is still running is
    // ignored too. `Act` may call `Finish` itself; the output still waits for the next update.
    m_acted = true;
    Act();
}

void BattleEachNode::DeactForEnd()
{
    NodeBase::DeactForEnd();
    m_ready = false;
}

void BattleEachNode::OnIn()
{
    Act();
    m_ready = true;
}

bool BattleNode::OnNodeUpdate(float dt, FlowContext& ctx)
{
    // The node's own time moves first, so a countdown that runs out in this update lets the node
    // go on in this update and not in the next.
    OnUpdate(dt);
    if (!Ready()) {
        return false;
    }
    ImpulseOutPort(OUT, ctx);
    return true;
}

void MainPlayerNode::DeactForEnd()
{
    NodeBase::DeactForEnd();
    m_startLoadPlayer = false;
    m_currentTime = 0;
}

void MainPlayerNode::OnIn()
{
    if (m_startLoadPlayer) {
        return;
    }
    // The latch keeps a second impulse from loading the hero again or restarting the countdown.
    // The countdown starts even without a scene, but `Ready` then holds the flow back.
    m_startLoadPlayer = true;
    m_currentTime = m_showTime;
    if (const Ref<BattleScene> scene = BattleScene::Current()) {
        scene->LoadMainPlayer();
    }
}

void MainPlayerNode::OnUpdate(float dt)
{
    // With `m_showTime` 2 and updates of 0.5 seconds, the time left goes 1.5, 1, 0.5, 0, and the
    // fourth update may let the flow go on.
    if (m_startLoadPlayer && m_currentTime > 0) {
        m_currentTime -= dt;
    }
}

bool MainPlayerNode::Ready() const
{
    const Ref<BattleScene> scene = BattleScene::Current();
    // Loading and countdown run side by side, and the later of the two decides: a hero that
    // appears after 3 seconds is not given another 2.
    return scene && scene->player() != nullptr && m_currentTime <= 0;
}

void BattleStartNode::Act()
{
    if (const Ref<BattleScene> scene = BattleScene::Current()) {
        scene->BattleStart();
    }
    // Outside the test on purpose of flow: without a scene there is nothing to start, yet the
    // branch still goes on.
    Finish();
}

void BattlePauseNode::Act()
{
    if (const Ref<BattleScene> scene = BattleScene::Current()) {
        scene->Pause();
    }
}

void MapExpInitNode::Act()
{
    if (const Ref<BattleScene> scene = BattleScene::Current()) {
        scene->InitMapExp(m_expCount);
    }
    Finish();
}

void SetMapEffectNode::Act()
{
    if (const Ref<BattleScene> scene = BattleScene::Current()) {
        scene->SetMapEffect();
    }
    Finish();
}

void RecovertCameraNode::Act()
{
    // The tween's callback may run after the node is gone, so it holds a weak pointer and locks it
    // before use.
    const Engine::Weak<NodeBase> self = weak_from_this();
    const Ref<BattleScene> scene = BattleScene::Current();
    if (!scene) {
        // Returning without `Finish` leaves the node waiting, since no tween will run to end the
        // wait.
        return;
    }
    scene->InitCameraOrthographicSizeCamera([self] {
        if (const Shared<NodeBase> node = self.Lock()) {
            static_cast<RecovertCameraNode&>(*node).Finish();
        }
    });
}

void ShowJoystickNode::DeactForEnd()
{
    NodeBase::DeactForEnd();
    m_ready = false;
    m_done = false;
}

void ShowJoystickNode::OnIn()
{
    // An impulse, even a repeated one, makes a fresh attempt; updates merely read the two flags
    // and don't try again.
    m_ready = true;
    m_done = false;
    ShowJoystick();
}

void ShowJoystickNode::ShowJoystick()
{
    const Ref<JoystickCenter> joystick = JoystickCenter::sharedInstance();
    if (!joystick) {
        return;
    }
    // The canvas may be switched off, which is the very case this node is for, so the search has
    // to include inactive objects.
    if (const Ref<Engine::Canvas> canvas =
            joystick->GetComponentInChildren<Engine::Canvas>(Engine::Inactive::Include)) {
        canvas->sceneObject()->SetActive(true);
        m_done = true;
    }
}

void ShowBattleWindowNode::DeactForEnd()
{
    NodeBase::DeactForEnd();
    m_startOpenWindow = false;
}

void ShowBattleWindowNode::OnIn()
{
    if (!m_startOpenWindow) {
        OpenWindow();
    }
}

void ShowBattleWindowNode::OpenWindow()
{
    ::TansyGame::BattleFlow::OpenWindow(WindowNames::BattleWindow);
    // Without battle data the battle counts as no arena, and the flag is set at once. In an arena
    // it stays false until the overlay calls `WindowReady`.
    const Shared<BattleArgs> args = BattleScene::CurrentBattleArgs();
    if (!args || args->type != BattleArgs::Type::Arena) {
        m_startOpenWindow = true;
        return;
    }
    ::TansyGame::BattleFlow::OpenWindow(WindowNames::ArenaBattleWindow,
                                        WhenDone(*this, &ShowBattleWindowNode::WindowReady));
}

void ShowBattleSkillNode::Act()
{
    const Shared<BattleArgs> args = BattleScene::CurrentBattleArgs();
    if (!args) {
        OrvenKit::ULogFile::sharedInstance().LogError(kNoBattleLine, "ShowBattleSkillNode");
        return;
    }
    if (args->type == BattleArgs::Type::Main) {
        const Row<DBConfig::MainMaps> stage = DBConfig::MainMaps::Get(args->cfgId);
        const Msg::StageMain* record = MainStageRecord();
        // A finished stage 4 lets stage 5 in, as 4 < 5, but a replay of stage 4 fails the test.
        // The skill group is set on each attempt until the stage is finished, whereas the window
        // below also needs a challenge count below 1.
        if (stage && record && record->m_nowFinishStageId < args->cfgId) {
            SkillHelper::sharedInstance().SetSkillRogueGroup(stage->NewRougue);
            if (record->m_nowChallengeStageTime < 1 && std::ssize(stage->NewShow) >= kNewShowMinimum) {
                ::TansyGame::BattleFlow::OpenWindow(WindowNames::BattleSkillDetailWindow, stage,
                                                    WhenDone(*this, &ShowBattleSkillNode::OnWindowClosed));
                // The skill pool must not start yet: the window's callback does that through
                // `OnWindowClosed`.
                return;
            }
        }
    }
    OnWindowClosed();
}

void ShowBattleSkillNode::OnWindowClosed()
{
    // `Finish` merely sets a flag that the next update reads, so `Init` has run by the time the
    // output fires. The skill group chosen in `Act` is already in place here.
    Finish();
    SkillHelper::sharedInstance().Init();
}

void ShowBuffWindowNode::Act()
{
    const Shared<BattleArgs> args = BattleScene::CurrentBattleArgs();
    if (!args) {
        OrvenKit::ULogFile::sharedInstance().LogError(kNoBattleLine, "ShowBuffWindowNode");
        return;
    }
    if (args->type != BattleArgs::Type::DailyChallenge) {
        // Other battle types have no buffs to show and go straight on; the missing battle data
        // above, by contrast, leaves the node waiting.
        Finish();
        return;
    }
    ::TansyGame::BattleFlow::OpenWindow(WindowNames::BuffShowWindow, FinishWhenDone(*this));
}

void ShowNarrativeNode::Act()
{
    const Shared<BattleArgs> args = BattleScene::CurrentBattleArgs();
    if (!args) {
        OrvenKit::ULogFile::sharedInstance().LogError(kNoBattleLine, "ShowNarrativeNode");
        return;
    }
    const Row<DBConfig::Maps> map = DBConfig::Maps::Get(args->mapId);
    const Msg::StageMain* record = MainStageRecord();
    // A missing record counts as a first attempt here, while ShowBattleSkillNode skips its window
    // without one. With a record, stage 7 after finishing stage 7 is no first attempt, as 7 < 7
    // fails.
    const bool firstAttempt =
        !record || (record->m_nowFinishStageId < args->cfgId && record->m_nowChallengeStageTime < 1);
    if (map && map->ShowGroup > 0 && firstAttempt) {
        ::TansyGame::BattleFlow::OpenWindow(WindowNames::NarrativeWindow, map->ShowGroup, FinishWhenDone(*this));
        return;
    }
    Finish();
}

} // namespace TansyGame::BattleFlow
