/*
 * Drives the overlay of an arena fight through three phases. Opening resets the nodes, fills in
 * both fighters and starts the intro; the intro's end calls the delegate passed as the first
 * argument and swaps the intro nodes for the arrows. From then on, battle events update the health
 * plates and the countdown, while the fixed step moves the arrows. The left side stands for the
 * scene's player and the right for its playerEnemy, and m_close stops the arrows once closing
 * begins.
 */
#include "game/ui/battle/ArenaBattleWindow.h"

#include "engine/animation/Sequencer.h"
#include "engine/core/Arithmetic.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/session/BattleEvents.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/session/BattleUIOpt.h"
#include "game/features/growth/MasterData.h"
#include "game/features/growth/NetRole.h"
#include "game/features/player/NetHead.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/social/NetArena.h"
#include "game/messages/ArenaMessages.h"
#include "game/tables/LeaderMain.h"
#include "game/tables/Role.h"
#include "game/tables/system/Head.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/UIValues.h"
#include "game/units/PlayerUnit.h"
#include "kit/base/runtime/scene/CameraTracker.h"

namespace TansyGame {

namespace {

/// A leader's full-length picture, when it has one.
void ShowLeader(Ref<Image> picture, const Row<DBConfig::Role>& role)
{
    // With no texture to show, the image keeps whatever it held before.
    if (picture && role && !role->FullroleTexture.empty()) {
        UISprites::SetTexture(picture, role->FullroleTexture);
    }
}

} // namespace

ENGINE_REGISTER(ArenaBattlePlayerComponent)
{
    ENGINE_FIELDS(m_headIcon, m_headBox, m_progress, m_name, m_hpValue);
}

void ArenaBattlePlayerComponent::Show(std::string_view playerName, int32_t head)
{
    CommonUtils::SetHeadIcon(m_headIcon, head);
    m_name->SetText(playerName);
}

void ArenaBattlePlayerComponent::ShowHp(float hp, float maxHp)
{
    // The guard avoids dividing by zero. Health 30 of 120 gives a fill of 0.25, and the text is
    // scaled from the same fraction.
    const float part = maxHp > 0 ? hp / maxHp : 0;
    m_progress->SetFillAmount(part);
    m_hpValue->SetText(StringUtils::Format("{0}%", ToInt32(part * UIValues::kPercent)));
}

ENGINE_REGISTER(ArenaBattleWindow)
{
    ENGINE_FIELDS(m_start_node, m_show_node, m_bg_mask, m_end_warning_node, m_warning_info, m_leftPlayer, m_rightPlayer,
                  m_left_palyer_name, m_right_palyer_name, m_left_master, m_right_master, m_animation, m_arrow_node,
                  m_self_arrow_node, m_enemy_arrow_node);
}

void ArenaBattleWindow::OnAwake()
{
    m_start_node->SetActive(false);
    m_arrow_node->SetActive(false);
}

void ArenaBattleWindow::OnBeforeOpen()
{
    // Closing sets this flag, so an instance opened again must clear it or its arrows would never
    // move.
    m_close = false;
    if (const Ref<BattleUIOpt> ui = BattleUIOpt::Current()) {
        WhileOpen(ui->onEntityHpChanged.Subscribe(this, &ArenaBattleWindow::OnEntityHpChanged));
    }
    WhileOpen(BattleEvents::onArenaBattleWillEnd.Subscribe(this, &ArenaBattleWindow::OnBattleWillEnd));
    // Both bars start full, since no health event need arrive before the first hit.
    m_leftPlayer->ShowHp(1, 1);
    m_rightPlayer->ShowHp(1, 1);
    m_end_warning_node->SetActive(false);
    m_bg_mask->SetActive(true);
    m_show_node->SetActive(true);
    m_start_node->SetActive(true);
    m_warning_info->SetText("");
    // Stays hidden until IntroPlayed turns it on.
    m_arrow_node->SetActive(false);
    ShowFighters();
}

// The two sides are filled independently: a missing player service leaves the left one untouched,
// and missing rival data leaves the right one.
void ArenaBattleWindow::ShowFighters()
{
    if (NetPlayer::valid()) {
        PlayerData& player = NetPlayer::sharedInstance().playerData();
        const std::string name = CommonUtils::GetPlayerName(player.name(), player.code);
        m_left_palyer_name->SetText(name);
        m_leftPlayer->Show(name, NetHead::valid() ? NetHead::sharedInstance().head() : 0);
        if (const Shared<MasterData> leader = NetRole::valid() ? NetRole::sharedInstance().GetFightMaster() : nullptr) {
            ShowLeader(m_left_master, leader->roleCfg());
        }
    }
    const Shared<Msg::ArenaRivalInfo> rival =
        NetArena::valid() ? NetArena::sharedInstance().fightArenaRivalInfo() : nullptr;
    if (!rival || !rival->m_topInfo) {
        return;
    }
    const Msg::ArenaTopInfo& top = *rival->m_topInfo;
    const std::string name = CommonUtils::GetPlayerName(top.m_name, top.m_code);
    m_right_palyer_name->SetText(name);
    // The default row is looked up only for head 0; if there is none, 0 itself is passed on.
    const Row<DBConfig::Head> defaultHead = top.m_head == 0 ? DBConfig::Head::GetDefaultHead() : nullptr;
    m_rightPlayer->Show(name, defaultHead ? defaultHead->id : top.m_head);
    // The rival's leader id takes two lookups, leader row and then role row, and ShowLeader
    // accepts a null role.
    if (const Row<DBConfig::LeaderMain> leader = DBConfig::LeaderMain::Get(top.m_roleLeader)) {
        ShowLeader(m_right_master, DBConfig::Role::Get(leader->RoleId));
    }
}

void ArenaBattleWindow::OnAfterOpen()
{
    m_readyCallBack = GetArg<Delegate<>>(0);
    const Ref<ArenaBattleWindow> self = this;
    // The window is tested when the animation ends, as it may be gone by then.
    const auto played = [self] {
        if (self) {
            self->IntroPlayed();
        }
    };
    if (m_animation) {
        m_animation->Replay(played);
    } else {
        // Without an animation the intro counts as played at once, so the waiting battle flow
        // still gets its call.
        played();
    }
}

void ArenaBattleWindow::IntroPlayed()
{
    // The member is emptied before the call, so a repeated end of the intro, or one reached from
    // inside the delegate, cannot run it twice.
    if (const Delegate<> ready = std::exchange(m_readyCallBack, {})) {
        ready();
    }
    m_show_node->SetActive(false);
    m_start_node->SetActive(false);
    m_bg_mask->SetActive(false);
    m_arrow_node->SetActive(true);
}

void ArenaBattleWindow::OnBeforeClose()
{
    m_close = true;
}

void ArenaBattleWindow::OnDispose()
{
    // Set here too, so disposal without a preceding close also stops the arrows.
    m_close = true;
}

// The event carries an entity, not a side, so it is matched against both heroes. Health changes of
// other entities, or those arriving with no scene, are ignored.
void ArenaBattleWindow::OnEntityHpChanged(Entity entity, float hp, float maxHp)
{
    const Ref<BattleScene> scene = BattleScene::Current();
    if (!scene) {
        return;
    }
    if (PlayerUnit* hero = scene->player(); hero != nullptr && hero->entity() == entity) {
        m_leftPlayer->ShowHp(hp, maxHp);
    } else if (PlayerUnit* rival = scene->playerEnemy(); rival != nullptr && rival->entity() == entity) {
        m_rightPlayer->ShowHp(hp, maxHp);
    }
}

void ArenaBattleWindow::OnBattleWillEnd(int32_t secondsLeft)
{
    // The first warning reveals the node; later ones change only the number.
    if (!m_end_warning_node->activeSelf()) {
        m_end_warning_node->SetActive(true);
    }
    m_warning_info->SetText(StringUtils::Format("{0}", secondsLeft));
}

void ArenaBattleWindow::OnFixedStep()
{
    UIWindow::OnFixedStep();
    const Ref<BattleScene> scene = BattleScene::Current();
    // The base step above still runs when the arrows are skipped.
    if (m_close || !scene) {
        return;
    }
    PlaceArrow(m_self_arrow_node, scene->player());
    PlaceArrow(m_enemy_arrow_node, scene->playerEnemy());
}

void ArenaBattleWindow::PlaceArrow(Ref<RectTransform> arrow, PlayerUnit* unit)
{
    // Without a unit or its transform the arrow is left where it last stood, neither moved nor
    // hidden.
    const Ref<Transform> body = unit != nullptr ? unit->trans() : nullptr;
    if (!body || !arrow) {
        return;
    }
    if (!arrow->sceneObject()->activeSelf()) {
        arrow->sceneObject()->SetActive(true);
    }
    // The body's world position is projected through the main camera into the windows' anchored
    // space, and only x and y are used. It is worked out anew on every step because both hero and
    // camera can move.
    const Vector3 at = windowsManager()->WorldToAnchoredPosition(body->position(), OrvenKit::EngineUtils::mainCamera());
    arrow->SetAnchoredPosition(Vector2(at.x, at.y));
}

} // namespace TansyGame
