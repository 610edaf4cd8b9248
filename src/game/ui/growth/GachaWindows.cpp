/*
 * Plays out the result of a draw and, in a second window, lists a gacha's pools. StartResult takes
 * each result and either plays the treasure box or goes straight to RevealStep, which also runs on
 * the EffectShowEnd signal. RevealStep shows one award from the queue or all of them through
 * ShowList; the entries' animations then lead through AfterEntry to EndCheck, which opens the
 * close button for the next award or brings the draw buttons. A draw again sends a request, and
 * its result comes in through SetProperties and starts the cycle over.
 */
#include "game/ui/growth/GachaWindows.h"

#include "engine/animation/Animator.h"
#include "engine/animation/Sequencer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/features/activities/NetGacha.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/messages/GachaMessages.h"
#include "game/messages/ItemMessages.h"
#include "game/signals/EffectSignals.h"
#include "game/signals/GachaSignals.h"
#include "game/signals/LoopActivitySignals.h"
#include "game/signals/Sig.h"
#include "game/tables/Gacha.h"
#include "game/tables/GachaAward.h"
#include "game/tables/Item.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/GameSetting.h"
#include "game/tools/SFX.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/framework/UIEffects.h"
#include "game/ui/widgets/BtnCost.h"
#include "game/ui/widgets/EquipItem.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/presentation/PrefabLoader.h"
#include "kit/core/services/DeferredActionQueue.h"

#include <algorithm>

namespace TansyGame {

namespace {

using OrvenKit::TimeType;
using OrvenKit::UpdateType;

constexpr std::string_view kBoxState = "open_gaoji_10lianchou";
constexpr Engine::Vector2 kItemStartPos{0, -700};
constexpr float kEntryInterval = 0.05F;
constexpr float kPoolInterval = 0.01F;
// A rare award shown alone waits this long. If it is the whole draw, the buttons then come without
// kButtonsDelay on top, after 0.3 and not 0.8.
constexpr float kRareDelay = 0.3F;
constexpr float kButtonsDelay = 0.5F;

// Sent with a draw again to tell which button was pressed and what pays: 1 and 2 are the first
// button with Replace1 or Cost1, 4 and 5 the second with Replace2 or Cost2.
constexpr int8_t kOneReplace = 1;
constexpr int8_t kOneCost = 2;
constexpr int8_t kMoreReplace = 4;
constexpr int8_t kMoreCost = 5;

using UIExtension::Show;

bool IsRare(int32_t awardId)
{
    const Row<DBConfig::GachaAward> award = DBConfig::GachaAward::Get(awardId);
    return award && award->ShowVfxType > 0;
}

/// The award as the player gets it: a leader already owned comes as what it breaks down into.
Shared<Msg::Item> AwardItem(const DBConfig::GachaAward& award)
{
    auto item = Engine::MakeShared<Msg::Item>();
    item->m_cfgId = award.TypeId;
    item->m_num = award.TypeNum;
    CommonUtils::ReplaceMaster(*item);
    return item;
}

std::string ColouredName(int32_t cfgId)
{
    const Row<DBConfig::Item> item = DBConfig::Item::Get(cfgId);
    if (!item) {
        return {};
    }
    // Whole-number division drops the step within a tier, so a tier shares one colour: with 3 to a
    // tier, quality 7 would give 7 / 3 * 3 = 6.
    return CommonUtils::SetTextFormatColorByQuality(DBConfig::Language::GetString(item->Name),
                                                    item->Quality / CommonUtils::kQualitiesPerTier *
                                                        CommonUtils::kQualitiesPerTier);
}

} // namespace

// The result.

ENGINE_REGISTER(GachaWindow)
{
    ENGINE_FIELDS(m_ItemList, m_BtnSkip, m_BtnClose, m_CloseTips, m_BuyBtnList, m_BtnBuy1, m_BtnBuy10, m_EffectNode,
                  m_BigEffectNode);
}

void GachaWindow::OnAwake()
{
    UIExtension::OnClickSet(m_BtnSkip, {this, &GachaWindow::ShowAll});
}

void GachaWindow::OnEnabled()
{
    SetCloseAsClose();
    SetCloseInteractable(false);
    Show(m_BuyBtnList, false);
    Show(m_CloseTips, false);
}

void GachaWindow::OnBeforeOpen()
{
    // PlayBox does not call RevealStep itself; this signal carries the reveal on from the box.
    WhileOpen(Sig().Effect.EffectShowEnd.Subscribe(this, &GachaWindow::RevealStep));
    // The server's refusal of a draw again is told by a tip; the window gives the way out back.
    WhileOpen(Sig().Gacha.GachaFailed.Subscribe(this, [this](int32_t cfgId) {
        if (cfgId == m_cfgId) {
            GiveCloseBack();
        }
    }));
    const Msg::G2U_GachaLotterySuccess result = GetArg<Msg::G2U_GachaLotterySuccess>(0);
    UnloadBox();
    m_gacha = DBConfig::Gacha::Get(result.m_cfgId);
    // The setting is kept per gacha id and counts as off when missing. It is read only on opening,
    // so draws again keep it, along with the loaded box.
    m_SkipAnima = GameSetting::Get(fmt::format("{}{}", GameSetting::kSkipDrawAnimationKey, result.m_cfgId), 0) != 0;
    if (!m_SkipAnima && m_gacha && !m_gacha->BoxEffect.empty()) {
        const OrvenKit::ResHolder model = OrvenKit::PrefabLoader::LoadModelFromFile(
            m_gacha->BoxEffect, AssetLoadOption::InstantiatePrefab, AssetLoadFlag::StrongReferences, 0);
        if (model) {
            m_EffectObj = model.go;
            const Ref<Transform> placed = model.transform();
            placed->SetParent(m_EffectNode, Engine::KeepWorld::No);
            placed->SetLocalScale({1, 1, 1});
            if (const Ref<RectTransform> rect = placed->As<RectTransform>()) {
                rect->SetAnchoredPosition({0, 0});
            }
        }
    }
    StartResult(result);
}

void GachaWindow::SetProperties(HandleRef<Dataset> properties)
{
    // A missing property 0, or one of another type, is ignored and leaves the current result on
    // screen.
    if (!properties) {
        return;
    }
    const SValue value = properties->RawGet(0).ToSValue();
    if (const std::optional<Msg::G2U_GachaLotterySuccess> result =
            value.HasValue() ? value.Find<Msg::G2U_GachaLotterySuccess>() : std::nullopt) {
        StartResult(*result);
    }
}

void GachaWindow::OnBeforeClose()
{
    // The delayed actions capture a plain this, so none may stay queued once the window closes.
    CancelPending();
    UnloadBox();
    StopEffects();
}

void GachaWindow::OnDispose()
{
    CancelPending();
    UnloadBox();
}

void GachaWindow::StartResult(const Msg::G2U_GachaLotterySuccess& result)
{
    // The former result's delayed actions must go first, or its buttons could appear over the new
    // reveal.
    CancelPending();
    m_cfgId = result.m_cfgId;
    m_gacha = DBConfig::Gacha::Get(result.m_cfgId);
    m_awards.assign(result.m_awardList.begin(), result.m_awardList.end());
    m_Equips.Clear();
    // The one-by-one reveal uses up this queue, while m_awards stays whole for ShowAll and for the
    // size test in EndCheck.
    for (const int32_t award : m_awards) {
        m_Equips.Enqueue(award);
    }
    m_ShowList.clear();
    m_isShowingAll = false;
    StopEffects();
    m_ItemList->SetListData(0, [](int32_t, Ref<Transform>) {});
    Show(m_BuyBtnList, false);
    Show(m_CloseTips, false);
    if (m_EffectObj) {
        PlayBox();
    } else {
        RevealStep();
    }
}

void GachaWindow::PlayBox()
{
    m_EffectObj->SetActive(true);
    if (const Ref<Animator> animator = m_EffectObj->GetComponentInChildren<Animator>()) {
        animator->Advance(0);
        animator->Play(kBoxState, std::nullopt, 0);
    }
}

// Skipping with ten awards shows all ten at once; skipping with one still reveals that one by
// itself; without skipping, ten awards come singly and the close button becomes Next.
void GachaWindow::RevealStep()
{
    // An empty list has no entry that could reach EndCheck. ShowBuyButtons has to follow ShowAll,
    // which locks the close button.
    if (m_awards.empty()) {
        // Nothing to reveal: the way out and the draws again come at once.
        ShowAll();
        ShowBuyButtons();
        return;
    }
    const bool isSeveral = m_awards.size() > 1;
    if (m_SkipAnima && isSeveral) {
        ShowAll();
    } else {
        RevealNext();
    }
    if (m_SkipAnima || !isSeveral) {
        SetCloseAsClose();
        // If ShowAll has already run for this result, the close button must keep the closing
        // action it was given there.
        Show(m_BtnSkip, false);
    } else if (!m_isShowingAll) {
        Show(m_BtnSkip, true);
        SetCloseAsNext();
    }
}

void GachaWindow::RevealNext()
{
    if (m_Equips.Count() == 0) {
        return;
    }
    const int32_t award = m_Equips.Dequeue();
    SetCloseInteractable(false);
    ShowList({award});
    if (m_EffectObj) {
        m_EffectObj->SetActive(true);
    }
    if (IsRare(award)) {
        PlayUIEffect(vfxPlayer(), "UI/equip_scene_big", m_BigEffectNode);
    }
}

// Shows m_awards and not the rest of the queue, so awards already revealed come again with the
// others. The flag holds until the next StartResult and sends the entries down the shorter paths
// of AfterEntry.
void GachaWindow::ShowAll()
{
    m_isShowingAll = true;
    Show(m_BtnSkip, false);
    SetCloseAsClose();
    SetCloseInteractable(false);
    ShowList(m_awards);
    if (m_EffectObj) {
        m_EffectObj->SetActive(false);
    }
}

// With ten awards and a box, the first is revealed without a press and nine presses bring the
// others; the tenth finds the queue empty and shows all ten together. Without a box the first
// press shows them all.
void GachaWindow::Next()
{
    m_ItemList->SetListData(0, [](int32_t, Ref<Transform>) {});
    Show(m_BuyBtnList, false);
    Show(m_CloseTips, false);
    SetCloseInteractable(false);
    if (m_Equips.Count() == 0 || !m_EffectObj) {
        ShowAll();
        return;
    }
    PlayBox();
}

void GachaWindow::ShowList(std::vector<int32_t> awards)
{
    StopEffects();
    // Kept in a member because FillEntry reads it by index, and EndCheck and AfterRare compare its
    // size after the animations.
    m_ShowList = std::move(awards);
    m_ItemList->SetListData(
        static_cast<int32_t>(m_ShowList.size()),
        [this](int32_t index, Ref<Transform> entry) { FillEntry(index, entry); }, true, kEntryInterval);
}

void GachaWindow::FillEntry(int32_t index, Ref<Transform> entry)
{
    if (index < 0 || index >= static_cast<int32_t>(m_ShowList.size())) {
        return;
    }
    const Row<DBConfig::GachaAward> award = DBConfig::GachaAward::Get(m_ShowList[static_cast<size_t>(index)]);
    if (!award) {
        OrvenKit::ULogFile::sharedInstance().LogError("服务器发的抽奖奖励表id不存在");
        return;
    }
    const bool isRare = award->ShowVfxType > 0;
    const Shared<Msg::Item> item = AwardItem(*award);
    const Ref<Transform> display = entry->Find("EquipItem");
    // The name is emptied here and set later for an award revealed singly; in the full list it
    // stays empty.
    display->Find("itemName")->GetComponent<UIText>()->SetText("");
    display->GetComponent<EquipItem>()->SetData(item, false);
    if (const Ref<RectTransform> rect = display->As<RectTransform>()) {
        rect->SetAnchoredPosition(kItemStartPos);
    }
    // A rare award shown alone keeps its icon hidden until AfterRare brings it back.
    if (!m_isShowingAll && isRare) {
        Show(display->Find("Icon"), false);
    }
    // The callback tests both references, since the window or the entry may be gone when the
    // animation ends.
    const Ref<GachaWindow> self = this;
    const Ref<Sequencer> anima = entry->GetComponent<Sequencer>();
    if (!anima) {
        AfterEntry(index, entry, isRare);
        return;
    }
    anima->Replay([self, index, entry, isRare] {
        if (self && entry) {
            self->AfterEntry(index, entry, isRare);
        }
    });
}

// Rarity and m_isShowingAll make four cases. A common award alone gets effects and its name, and
// in the full list only a sound; a rare one in the full list gets its loops and the sound, and
// alone it goes on to AfterRare.
void GachaWindow::AfterEntry(int32_t index, Ref<Transform> entry, bool isRare)
{
    const Ref<Transform> front = entry->Find("frontEffect");
    const Ref<Transform> back = entry->Find("backEffect");
    // Read from the item on show and not from the award's row, because AwardItem may have replaced
    // it.
    const int32_t cfgId = entry->Find("EquipItem")->GetComponent<EquipItem>()->itemCfg()->id;
    const bool isSkipping = m_isShowingAll;
    if (!isRare && !isSkipping) {
        PlayUIEffect(vfxPlayer(), "UI/equip_get", front);
        Track(PlayUIEffect(vfxPlayer(), "UI/equip_loop_star", front));
        entry->Find("EquipItem/itemName")->GetComponent<UIText>()->SetText(ColouredName(cfgId));
    } else if (!isRare) {
        SFX::PostUI("item_get");
    } else if (isSkipping) {
        Track(PlayUIEffect(vfxPlayer(), "UI/equip_loop_star_bigback", back));
        Track(PlayUIEffect(vfxPlayer(), "UI/equip_loop_star", front));
        SFX::PostUI("item_get");
    } else {
        const Ref<Transform> high = entry->Find("highEquipAnima");
        const Ref<Sequencer> highAnima = high ? high->GetComponent<Sequencer>() : nullptr;
        if (highAnima) {
            const Ref<GachaWindow> self = this;
            highAnima->Replay([self, index, entry] {
                if (self && entry) {
                    self->AfterRare(index, entry);
                }
            });
        } else {
            AfterRare(index, entry);
        }
        // AfterRare ends this case after its own pause; going on to EndCheck here would open the
        // close button too early.
        return;
    }
    EndCheck(index);
}

void GachaWindow::AfterRare(int32_t index, Ref<Transform> entry)
{
    const Ref<Transform> front = entry->Find("frontEffect");
    Track(PlayUIEffect(vfxPlayer(), "UI/equip_get_big", front));
    Track(PlayUIEffect(vfxPlayer(), "UI/equip_loop_star_bigback", entry->Find("backEffect")));
    Track(PlayUIEffect(vfxPlayer(), "UI/equip_loop_star", front));
    const Ref<Transform> display = entry->Find("EquipItem");
    Show(display->Find("Icon"), true);
    display->Find("itemName")
        ->GetComponent<UIText>()
        ->SetText(ColouredName(display->GetComponent<EquipItem>()->itemCfg()->id));
    // For one award out of ten the sizes are 1 and 10, so EndCheck opens the close button. For a
    // draw of one they are 1 and 1, index 0 is the last, and the buttons come.
    m_pending.push_back(OrvenKit::DeferredActionQueue::PostSmoothAction(
        this,
        [this, index] {
            // After a rare award's pause the buttons come at once.
            if (m_ShowList.size() == m_awards.size() && index + 1 == static_cast<int32_t>(m_ShowList.size())) {
                ShowBuyButtons();
            } else {
                EndCheck(index);
            }
        },
        kRareDelay, OrvenKit::DeferredActionQueue::kDefaultMaxDelay, UpdateType::LateUpdate, TimeType::RealTime));
}

// Equal sizes mean that the whole draw is on show. Every entry that gets here calls this, but of
// ten only index 9 starts the delay for the buttons. With fewer shown, the close button and its
// tip come at once.
void GachaWindow::EndCheck(int32_t index)
{
    if (m_ShowList.size() == m_awards.size()) {
        if (index + 1 == static_cast<int32_t>(m_ShowList.size())) {
            m_pending.push_back(OrvenKit::DeferredActionQueue::PostSmoothAction(
                this, [this] { ShowBuyButtons(); }, kButtonsDelay, OrvenKit::DeferredActionQueue::kDefaultMaxDelay,
                UpdateType::LateUpdate, TimeType::RealTime));
        }
        return;
    }
    SetCloseInteractable(true);
    Show(m_CloseTips, true);
}

void GachaWindow::ShowBuyButtons()
{
    // Opened before the row is tested, so that a gacha without a row can still be closed.
    SetCloseInteractable(true);
    Show(m_CloseTips, false);
    if (!m_gacha) {
        return;
    }
    const auto held = [](int32_t item) { return CommonUtils::GetItemNum(item); };
    int32_t item = 0;
    int32_t count = 0;
    int8_t type = kOneReplace;
    // Replace1 is an item and a count, and is offered while enough is held; otherwise a full Cost1
    // pair takes over. If Replace1 asks for 1 and none is held, the button shows Cost1 with type
    // 2. Without a Replace1 pair the item stays 0 and SetBuyButton hides the button.
    if (m_gacha->Replace1.Length() >= 2) {
        item = m_gacha->Replace1[0];
        count = m_gacha->Replace1[1];
        if (held(item) < count && m_gacha->Cost1.Length() >= 2) {
            item = m_gacha->Cost1[0];
            count = m_gacha->Cost1[1];
            type = kOneCost;
        }
    }
    SetBuyButton(m_BtnBuy1, item, count, type);

    // Reset first, or a gacha without a Replace2 pair would show the first button's price on the
    // second.
    item = 0;
    count = 0;
    type = kMoreReplace;
    if (m_gacha->Replace2.Length() >= 2) {
        item = m_gacha->Replace2[0];
        count = m_gacha->Replace2[1];
        if (held(item) < count && m_gacha->Cost2.Length() >= 2) {
            item = m_gacha->Cost2[0];
            count = m_gacha->Cost2[1];
            type = kMoreCost;
        }
    }
    SetBuyButton(m_BtnBuy10, item, count, type);
    Show(m_BuyBtnList, true);
}

void GachaWindow::SetBuyButton(Ref<Button> button, int32_t item, int32_t count, int8_t type)
{
    if (item < 1 || count < 1) {
        Show(button, false);
        return;
    }
    Show(button, true);
    if (const Ref<BtnCost> cost = button->sceneObject()->GetComponentInChildren<BtnCost>()) {
        cost->SetCostInfo(item, count, 0);
    }
    UIExtension::OnClickSet(button, [this, item, count, type] { Draw(item, count, type); });
}

// While the request is out the close button is locked; GachaFailed or the end of the next reveal
// opens it again. When too little is held, only an item without a LackJump leads on to the shop
// and closes the window here.
void GachaWindow::Draw(int32_t item, int32_t count, int8_t type)
{
    if (CommonUtils::CheckResEnough(item, count, true)) {
        SetCloseInteractable(false);
        NetGacha::sharedInstance().RequestGachaLottery(m_cfgId, type);
        return;
    }
    const Row<DBConfig::Item> row = DBConfig::Item::Get(item);
    if (row && row->LackJump.Length() == 0) {
        CommonUtils::ShowTips(UITexts::kItemLacking, CommonUtils::GetItemName(item));
        Sig().LoopActivity.OpenLoopActivityShop.Raise();
        Close();
    }
}

void GachaWindow::GiveCloseBack()
{
    SetCloseAsClose();
    SetCloseInteractable(true);
}

void GachaWindow::SetCloseAsClose()
{
    UIExtension::OnClickSet(m_BtnClose, {this, &UIWindow::Close});
}

void GachaWindow::SetCloseAsNext()
{
    UIExtension::OnClickSet(m_BtnClose, {this, &GachaWindow::Next});
}

void GachaWindow::SetCloseInteractable(bool isInteractable)
{
    m_BtnClose->SetInteractable(isInteractable);
}

void GachaWindow::UnloadBox()
{
    if (m_EffectObj) {
        OrvenKit::PrefabLoader::Unload(m_EffectObj);
    }
    m_EffectObj = nullptr;
}

// Keeps the id for StopEffects and hands it back; 0 is not kept. Effects played without Track are
// not stopped by StopEffects.
int32_t GachaWindow::Track(int32_t effectId)
{
    if (effectId != 0) {
        m_effectIds.push_back(effectId);
    }
    return effectId;
}

void GachaWindow::StopEffects()
{
    for (int32_t& id : m_effectIds) {
        StopUIEffect(vfxPlayer(), id);
    }
    m_effectIds.clear();
}

void GachaWindow::CancelPending()
{
    // Ids of actions that have already run stay listed until now, so Cancel is called for them
    // too.
    for (OrvenKit::ID64& id : m_pending) {
        OrvenKit::DeferredActionQueue::Cancel(id);
    }
    m_pending.clear();
}

// The pools.

ENGINE_REGISTER(GachaProbabilityWindow)
{
    ENGINE_FIELDS(m_GachaName, m_RewardTypeList, m_BtnClose);
}

void GachaProbabilityWindow::OnBeforeOpen()
{
    m_gacha = DBConfig::Gacha::Get(GetArg<int32_t>(0, 0));
    if (!m_gacha) {
        m_GachaName->SetText("");
        m_RewardTypeList->SetListData(0, [](int32_t, Ref<Transform>) {});
        return;
    }
    m_GachaName->SetTextById(m_gacha->Name);
    const int32_t pools = m_gacha->PondShow.Length();
    // FillPool reads the three columns by one index, so they must be equally long. If not, the
    // list is left unfilled although the name is already set.
    if (m_gacha->PondName.Length() != pools || m_gacha->PondDes.Length() != pools) {
        OrvenKit::ULogFile::sharedInstance().LogError("抽奖概率配置配错了，打策划屁屁");
        return;
    }
    m_RewardTypeList->SetListData(
        pools, [this](int32_t index, Ref<Transform> entry) { FillPool(index, entry); }, true, kPoolInterval);
    if (const Ref<RectTransform> rect = m_RewardTypeList->transform()->As<RectTransform>()) {
        rect->SetAnchoredPosition({0, 0});
    }
}

void GachaProbabilityWindow::FillPool(int32_t index, Ref<Transform> entry)
{
    entry->Find("Titletop/QualityName")->GetComponent<UIText>()->SetTextById(m_gacha->PondName[index]);
    entry->Find("Titletop/des")->GetComponent<UIText>()->SetTextById(m_gacha->PondDes[index]);
    const int32_t group = m_gacha->PondShow[index];
    std::vector<std::pair<int32_t, int32_t>> items;
    for (const Row<DBConfig::GachaAward> award : DBConfig::GachaAward::All()) {
        if (award->GroupId == group) {
            items.emplace_back(award->TypeId, award->TypeNum);
        }
    }
    // Cell 0 is left as it stands, so five items make six cells and cell 5 shows items[4]. The
    // items are captured by copy, as the local list ends with this call.
    entry->Find("Items")->GetComponent<CommonList>()->SetListData(
        static_cast<int32_t>(items.size()) + 1, [items](int32_t i, Ref<Transform> cell) {
            if (i == 0) {
                return;
            }
            const auto [item, num] = items.at(static_cast<size_t>(i - 1));
            cell->GetComponent<EquipItem>()->SetData(item, num, true);
        });
}

} // namespace TansyGame
