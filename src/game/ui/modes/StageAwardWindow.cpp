/*
 * Shows the campaign's awards as a horizontal carousel and claims the one that is due. Rebuild
 * takes the player's stage record from NetStage, has ListedAwards choose the rows and hands them
 * to the list, which calls FillCell for its cells. OnFrame scales cells by their distance from the
 * middle and, after a drag, waits for the list to slow before Snap settles it and ShowDetails
 * describes the middle award. The list has an empty cell at each end, so cell k + 1 carries award
 * k, and with cell k at the left edge award k stands in the middle.
 */
#include "game/ui/modes/StageAwardWindow.h"

#include "engine/render/Screen.h"
#include "engine/render/cameras/Camera.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/scrolling/RecyclingScrollView.h"
#include "game/features/stages/NetStage.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointBadges.h"
#include "game/messages/StageMessages.h"
#include "game/signals/MainStageSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/MainAward.h"
#include "game/tables/MainMaps.h"
#include "game/tools/SFX.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/EquipItem.h"
#include "game/ui/widgets/ItemRows.h"
#include "game/ui/widgets/LoopList.h"
#include "game/ui/widgets/UILists.h"
#include "kit/base/runtime/text/Format.h"

#include <algorithm>
#include <cmath>

namespace TansyGame {

namespace {

// Shown for an award that is earned but must wait until the ones before it in the chain are
// claimed.
constexpr int32_t kTextWaitsBehind = 1000293;
// Taken from a stage's id to give the number the player reads: 1012 becomes 12.
constexpr int32_t kStageNumberBase = 1000;
// The scale of a cell half a screen from the middle. OnFrame does not clamp, so cells further out
// shrink below it.
constexpr float kSmallest = 0.7F;
/// The spacing that the layout gives suits a screen of 9:16.
constexpr float kDesignAspect = 0.5625F;
// Being negative, it draws the cells closer on a screen narrower than the design and spreads them
// on a wider one.
constexpr float kSpacingSlope = -2.1F;

int32_t FirstKey()
{
    const auto keys = DBConfig::MainAward::GetKeys();
    return keys.Count() > 0 ? keys[0] : 0;
}

int32_t LastStage()
{
    // Counts on the keys being in ascending order, as the last one is taken for the highest stage.
    // An empty table gives 0.
    const auto keys = DBConfig::MainMaps::GetKeys();
    return keys.Count() > 0 ? keys[keys.Count() - 1] : 0;
}

/// The nearest node of that name below the cell, wherever its layout put it.
Ref<Transform> StageAwardFindBelow(Ref<Transform> cell, std::string_view name)
{
    // Goes depth first: all that lies below one child is searched before the next sibling is
    // looked at. The cell's own name is not tested.
    for (const Ref<Transform>& child : cell->children()) {
        if (child->sceneObject()->name() == name) {
            return child;
        }
        if (const Ref<Transform> found = StageAwardFindBelow(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// Does nothing when the layout lacks the node, but a node that is found must carry a UIText.
void SetTextBelow(Ref<Transform> cell, std::string_view name, int32_t textId)
{
    if (const Ref<Transform> node = StageAwardFindBelow(cell, name)) {
        node->GetComponent<UIText>()->SetTextById(textId);
    }
}

} // namespace

ENGINE_REGISTER(StageAwardWindow)
{
    ENGINE_FIELDS(m_ScrollRect, m_HorizontalLayoutGroup, m_BtnGet, m_Item, m_TitleText, m_AwardGetDesText);
}

// With award 3 claimed and 5 earned, 4 and 5 are claimable, while 3 and 6 are not. Without a
// record both bounds are 0, so no award with a positive id passes.
bool StageAwardWindow::IsClaimable(const Shared<Msg::StageMain>& info, int32_t award)
{
    const int32_t claimed = info ? info->m_haveGetRewardId : 0;
    const int32_t earned = info ? info->m_nowFinishRewardId : 0;
    return claimed < award && award <= earned;
}

OrvenKit::List<Row<DBConfig::MainAward>> StageAwardWindow::ListedAwards(const Shared<Msg::StageMain>& info)
{
    OrvenKit::List<Row<DBConfig::MainAward>> listed;
    // A chain that names an award the table lacks starts again from the first.
    Row<DBConfig::MainAward> base;
    if (info && info->m_haveGetRewardId >= 1) {
        base = DBConfig::MainAward::Get(info->m_haveGetRewardId);
    }
    if (!base) {
        base = DBConfig::MainAward::Get(FirstKey());
    }
    if (!base) {
        return listed;
    }
    // Steps one award past the base. A NextId of 0 ends the chain, and the base then keeps its own
    // stage in view.
    Row<DBConfig::MainAward> reached = base->NextId != 0 ? DBConfig::MainAward::Get(base->NextId) : base;
    if (!reached) {
        reached = base;
    }
    const int32_t lo = reached->MainMaps;
    // With lo at 1005 the range is 1005 to 1006; when lo is the last stage, it is that stage
    // alone.
    const int32_t hi = std::min(lo + 1, LastStage());
    for (const Row<DBConfig::MainAward>& award : DBConfig::MainAward::All()) {
        // Awards that wait to be claimed are kept even when their stage lies before the range, so
        // progress made without claiming hides none of them.
        if ((info && IsClaimable(info, award->id)) || (lo <= award->MainMaps && award->MainMaps <= hi)) {
            listed.Add(award);
        }
    }
    return listed;
}

int32_t StageAwardWindow::CurrentAward(const Shared<Msg::StageMain>& info)
{
    if (!info || info->m_haveGetRewardId == 0) {
        return FirstKey();
    }
    const Row<DBConfig::MainAward> claimed = DBConfig::MainAward::Get(info->m_haveGetRewardId);
    // At the chain's end the last claimed award stays current. IsClaimable is false for it, so it
    // shows as collected and is not offered again.
    const int32_t target = claimed && claimed->NextId >= 1 ? claimed->NextId : info->m_haveGetRewardId;
    return DBConfig::MainAward::Get(target) ? target : 0;
}

void StageAwardWindow::OnAwake()
{
    // The request names no award, which is why ShowDetails shows this button only while the middle
    // award is the next one in the chain.
    UIExtension::OnClickSet(m_BtnGet, Delegate<>([] { NetStage::sharedInstance().RequestMainStageReward(); }));
    m_ScrollRect->onEndDrag.Add(this, [this] { m_Scrolling = true; });
    // Cells are placed in canvas units, so the middle is taken in them too.
    m_ScreenCenterX = windowsManager()->canvasRect()->size().x * 0.5F;
    const float aspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    // At 9:16 the factor is 1. A 1080 by 2400 screen has aspect 0.45, so (-0.8 + 1) * -2.1 + 1
    // gives 0.58. The result multiplies the current spacing, so this must run only once per
    // layout.
    const float factor = (aspect / -kDesignAspect + 1) * kSpacingSlope + 1;
    m_HorizontalLayoutGroup->SetSpacing(m_HorizontalLayoutGroup->spacing() * factor);
}

void StageAwardWindow::OnEnabled()
{
    m_StageMain = NetStage::sharedInstance().stageMainInfo();
    // With no record yet the list is left alone. A later StageAwardChange can still fill it, as
    // Rebuild reads the record itself.
    if (m_StageMain) {
        Rebuild();
    }
}

void StageAwardWindow::OnBeforeOpen()
{
    WhileOpen(Sig().MainStage.StageAwardChange.Subscribe(this, &StageAwardWindow::Rebuild));
}

void StageAwardWindow::Rebuild()
{
    m_StageMain = NetStage::sharedInstance().stageMainInfo();
    m_RewardIds = ListedAwards(m_StageMain);
    int32_t first = 0;
    if (m_StageMain && m_StageMain->m_nowFinishRewardId != 0) {
        for (int32_t i = 0; i < m_RewardIds.Count(); ++i) {
            const int32_t id = m_RewardIds[i]->id;
            // Opens on the first award past the last claimed or the last earned. With 5 both
            // claimed and earned and 5, 6, 7 listed, that is index 1. If none qualifies, it stays
            // 0.
            if (id > m_StageMain->m_nowFinishRewardId || id > m_StageMain->m_haveGetRewardId) {
                first = i;
                break;
            }
        }
    }
    // Drops a snap still pending from the old rows, whose index may mean another award in the new
    // ones.
    m_Scrolling = m_IsAutoSelect = false;
    if (const Ref<LoopList> list = m_ScrollRect->GetComponent<LoopList>()) {
        list->SetListData(
            m_RewardIds.Count() + 2, [this](int32_t index, Ref<Transform> cell) { FillCell(index, cell); }, first);
    }
    ShowDetails(first);
}

void StageAwardWindow::FillCell(int32_t index, Ref<Transform> cell)
{
    if (const Ref<ItemData> data = cell->GetComponent<ItemData>()) {
        // Set before the early returns, because Snap also reads the index of an empty end cell:
        // cell 0 at the left edge means award 0 is in the middle.
        data->SetIndex(index);
    }
    if (cell->childCount() == 0) {
        return;
    }
    const Ref<Transform> face = cell->child(0);
    // The empty cells at the ends let the first and the last award reach the middle.
    const bool isAward = index > 0 && index <= m_RewardIds.Count();
    // Cells are recycled, so the face is switched on as well as off.
    face->sceneObject()->SetActive(isAward);
    if (!isAward) {
        return;
    }
    const DBConfig::MainAward& award = *m_RewardIds[index - 1];
    SetTextBelow(face, "TimeText", award.CondName);
    if (const Row<DBConfig::MainMaps> stage = DBConfig::MainMaps::Get(award.MainMaps)) {
        SetTextBelow(face, "LevelText", stage->Name);
    }
    if (const Ref<Transform> light = StageAwardFindBelow(face, "light")) {
        light->sceneObject()->SetActive(IsClaimable(m_StageMain, award.id));
    }
}

void StageAwardWindow::ShowDetails(int32_t index)
{
    if (index < 0 || index >= m_RewardIds.Count()) {
        return;
    }
    const Row<DBConfig::MainAward> row = m_RewardIds[index];
    const DBConfig::MainAward& award = *row;
    const int32_t current = CurrentAward(m_StageMain);
    const bool claimable = IsClaimable(m_StageMain, award.id);
    // An earned award further along the chain is claimable too, and its light is on, but only the
    // current one gets the button.
    const bool claimsNow = claimable && award.id == current;
    m_BtnGet->sceneObject()->SetActive(claimsNow);
    const Row<DBConfig::MainMaps> stage = DBConfig::MainMaps::Get(award.MainMaps);
    if (stage) {
        m_TitleText->SetTextById(stage->Name);
    }
    m_AwardGetDesText->sceneObject()->SetActive(!claimsNow);
    const int32_t earned = m_StageMain ? m_StageMain->m_nowFinishRewardId : 0;
    const int32_t claimed = m_StageMain ? m_StageMain->m_haveGetRewardId : 0;
    // Three cases: an award not yet earned shows its condition with the stage number, a claimed
    // one shows as collected, and an earned one further along the chain shows that it waits.
    if (award.id > earned) {
        const int32_t stageNumber = (stage ? stage->id : award.MainMaps) - kStageNumberBase;
        m_AwardGetDesText->SetText(
            OrvenKit::StringUtils::FormatFast(DBConfig::Language::GetString(award.CondDes), stageNumber));
    } else {
        m_AwardGetDesText->SetTextById(award.id == current || award.id <= claimed ? UITexts::kCollected
                                                                                  : kTextWaitsBehind);
    }
    m_Item->SetData(award.Item, award.ItemNum, true);
    RedPointBadges::Bind(m_BtnGet->transform(), CondType::ChapterAwardGet, OrvenKit::SValue::Ctor(row));
}

// Both ways must give x with 0 at the middle of the screen, as OnFrame scales by its size and Snap
// takes -m_ScreenCenterX for the left edge.
float StageAwardWindow::CellX(Ref<Transform> cell) const
{
    const Ref<WindowsManager> manager = windowsManager();
    if (const Ref<Camera> camera = manager->uiCamera()) {
        return manager->WorldToAnchoredPosition(cell->position(), camera).x;
    }
    // A canvas drawn over the screen has no camera: its own space is already the window's.
    return manager->canvasRect()->InverseTransformPoint(cell->position()).x;
}

void StageAwardWindow::OnFrame()
{
    // The half width divides below, so nothing is done until OnAwake has measured it.
    if (!m_ScrollRect || m_ScreenCenterX <= 0) {
        return;
    }
    for (const Ref<Transform>& cell : m_ScrollRect->content()->children()) {
        if (cell->childCount() > 0) {
            // With a half width of 540, a cell at 0 gets 1, one at 270 gets 0.85 and one at 540
            // gets 0.7.
            const float scale =
                kSmallest + (1 - kSmallest) * (m_ScreenCenterX - std::abs(CellX(cell))) / m_ScreenCenterX;
            cell->child(0)->SetLocalScale(Vector3(scale, scale, 1));
        }
    }
    if (!m_Scrolling) {
        return;
    }
    // The flag was set on an earlier frame once the list had slowed; Snap clears both flags, so it
    // runs once for each drag.
    if (m_IsAutoSelect) {
        Snap();
        return;
    }
    // A list let go at rest waits until something moves it.
    const Vector2 velocity = m_ScrollRect->velocity();
    if (velocity != Vector2() && std::abs(velocity.x) < kSnapSpeed) {
        m_IsAutoSelect = true;
    }
}

void StageAwardWindow::Snap()
{
    // The award in the middle is that of the cell after the one at the left edge.
    float best = m_ScreenCenterX;
    // Stays 0 when no cell lies within half a screen of the left edge.
    int32_t index = 0;
    for (const Ref<Transform>& cell : m_ScrollRect->content()->children()) {
        // With a half width of 540, cells at -600 and -240 are 60 and 300 from the left edge, so
        // the first one is taken.
        const float distance = std::abs(CellX(cell) + m_ScreenCenterX);
        if (distance < best) {
            const Ref<ItemData> data = cell->GetComponent<ItemData>();
            index = data ? data->GetIndex() : 0;
            best = distance;
        }
    }
    SFX::PostUI("slide_set");
    m_ScrollRect->ScrollToCellWithinTime(index, UILists::kScrollToCellSeconds);
    // The last empty cell has an index past the awards, and the details then stay as they are.
    if (index < m_RewardIds.Count()) {
        ShowDetails(index);
    }
    m_IsAutoSelect = m_Scrolling = false;
}

} // namespace TansyGame
