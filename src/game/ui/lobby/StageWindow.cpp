#include "game/ui/lobby/StageWindow.h"

#include "engine/render/cameras/Camera.h"
#include "engine/ui/scrolling/RecyclingScrollView.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/stages/NetStage.h"
#include "game/messages/StageMessages.h"
#include "game/signals/MainStageSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/MainMaps.h"
#include "game/tools/SFX.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/LoopList.h"
#include "game/ui/widgets/UILists.h"

#include <cmath>

namespace TansyGame {

namespace {

constexpr int32_t kTextClearToOpen = 3400013;
constexpr int32_t kTextStageOpensAtLevel = 3400014;
constexpr float kLargest = 0.5F;

Ref<Image> PictureOf(Ref<Transform> cell)
{
    return cell->childCount() > 0 ? cell->child(0)->GetComponent<Image>() : nullptr;
}

/// The nearest node of that name below the cell, wherever its layout put it.
Ref<Transform> StageFindBelow(Ref<Transform> cell, std::string_view name)
{
    for (const Ref<Transform>& child : cell->children()) {
        if (child->sceneObject()->name() == name) {
            return child;
        }
    }
    for (const Ref<Transform>& child : cell->children()) {
        if (const Ref<Transform> found = StageFindBelow(child, name)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

ENGINE_REGISTER(StageWindow)
{
    ENGINE_FIELDS(m_StageNameText, m_StageDescText, m_BtnSelectStage, m_LockedText, m_ScrollRect, m_ScrollAnima,
                  m_StopScrollAnima);
}

bool StageWindow::IsUnlocked(const DBConfig::MainMaps& stage)
{
    const Engine::Shared<Msg::StageMain>& info = NetStage::sharedInstance().stageMainInfo();
    return info && info->m_nowFinishStageId >= stage.UnlockId &&
           NetPlayer::sharedInstance().playerData().level >= stage.UnlockLevel;
}

void StageWindow::OnAwake()
{
    // Cells are placed in canvas units, so the middle is taken in them too.
    m_ScreenCenterX = windowsManager()->canvasRect()->size().x * 0.5F;
    UIExtension::OnClickSet(m_BtnSelectStage, {this, &StageWindow::SelectStage});
    m_ScrollRect->onEndDrag.Add(this, &StageWindow::OnEndDrag);
}

void StageWindow::OnBeforeOpen()
{
    NetStage& stages = NetStage::sharedInstance();
    const Engine::Shared<Msg::StageMain>& info = stages.stageMainInfo();
    if (!info) {
        return;
    }
    m_AllMainMaps.Clear();
    int32_t start = 0;
    const int32_t selected = stages.selectedMapId();
    for (const Row<DBConfig::MainMaps>& stage : DBConfig::MainMaps::All()) {
        if (stage->PassNum != 0 && stage->id <= info->m_nowFinishStageId) {
            continue;
        }
        if (selected != 0 && stage->id == selected) {
            start = m_AllMainMaps.Count();
        }
        m_AllMainMaps.Add(stage);
    }
    m_SelectedIndex = start;
    ShowDetails(start);
    m_Scrolling = isAutoSelect = false;
    m_ScrollAnima->SetActive(false);
    m_StopScrollAnima->SetActive(true);
    m_CellIndex.Clear();
    if (const Ref<LoopList> list = m_ScrollRect->GetComponent<LoopList>()) {
        list->SetListData(
            m_AllMainMaps.Count() + 2, [this](int32_t index, Ref<Transform> cell) { FillCell(index, cell); }, start);
    }
}

void StageWindow::FillCell(int32_t index, Ref<Transform> cell)
{
    m_CellIndex.Set(cell, index);
    if (const Ref<Transform> tap = StageFindBelow(cell, "Tap")) {
        // The window's tap of the cell, in place of the one for the stage that the cell showed before.
        const Ref<Button> button = tap->GetComponent<Button>();
        button->onClick.RemoveAll(this);
        button->onClick.Add(this, [this, index] { CentreCell(index); });
    }
    const Ref<Image> picture = PictureOf(cell);
    if (index > 0 && index <= m_AllMainMaps.Count()) {
        ShowStage(cell, *m_AllMainMaps[index - 1]);
        return;
    }
    if (picture) {
        picture->SetEnabled(false);
        if (picture->transform()->childCount() > 0) {
            picture->transform()->child(0)->sceneObject()->SetActive(false);
        }
    }
    if (const Ref<Transform> tag = StageFindBelow(cell, "SpecialTag")) {
        tag->sceneObject()->SetActive(false);
    }
}

void StageWindow::ShowStage(Ref<Transform> cell, const DBConfig::MainMaps& stage)
{
    const bool unlocked = IsUnlocked(stage);
    if (const Ref<Image> picture = PictureOf(cell)) {
        picture->SetColor(unlocked ? Color(1, 1, 1, 1) : m_GrayColor);
        picture->SetEnabled(true);
        picture->sceneObject()->SetActive(true);
        CommonUtils::SetSpriteByConfigPath(picture, stage.Icon);
    }
    if (const Ref<Transform> lock = StageFindBelow(cell, "lock")) {
        lock->sceneObject()->SetActive(!unlocked);
    }
    if (const Ref<Transform> tag = StageFindBelow(cell, "SpecialTag")) {
        tag->sceneObject()->SetActive(stage.Type == 1);
    }
}

void StageWindow::ShowDetails(int32_t index)
{
    if (index < 0 || index >= m_AllMainMaps.Count()) {
        return;
    }
    const DBConfig::MainMaps& stage = *m_AllMainMaps[index];
    m_StageDescText->SetTextById(stage.Des);
    m_StageNameText->SetTextById(stage.Name);
    const bool unlocked = IsUnlocked(stage);
    m_BtnSelectStage->sceneObject()->SetActive(unlocked);
    m_LockedText->sceneObject()->SetActive(!unlocked);
    if (!unlocked) {
        m_LockedText->SetText(LockedReason(stage));
    }
}

std::string StageWindow::LockedReason(const DBConfig::MainMaps& stage)
{
    // The stage before it first, as its row asks; then the player's level.
    const Shared<Msg::StageMain>& info = NetStage::sharedInstance().stageMainInfo();
    const Row<DBConfig::MainMaps> before = DBConfig::MainMaps::Get(stage.UnlockId);
    if (before && (!info || info->m_nowFinishStageId < stage.UnlockId)) {
        return DBConfig::Language::GetStringFormat(kTextClearToOpen, DBConfig::Language::GetString(before->Name));
    }
    return DBConfig::Language::GetStringFormat(kTextStageOpensAtLevel, stage.UnlockLevel);
}

float StageWindow::CellX(Ref<Transform> cell) const
{
    const Ref<WindowsManager> manager = windowsManager();
    if (const Ref<Camera> camera = manager->uiCamera()) {
        return manager->WorldToAnchoredPosition(cell->position(), camera).x;
    }
    // A canvas drawn over the screen has no camera: its own space is already the window's.
    return manager->canvasRect()->InverseTransformPoint(cell->position()).x;
}

void StageWindow::OnFrame()
{
    if (!m_ScrollRect || m_ScreenCenterX <= 0) {
        return;
    }
    for (const Ref<Transform>& cell : m_ScrollRect->content()->children()) {
        if (cell->childCount() > 0) {
            const float x = CellX(cell);
            const float scale = 1 + kLargest * (m_ScreenCenterX - std::abs(x)) / m_ScreenCenterX;
            cell->child(0)->SetLocalScale(Vector3(scale, scale, 1));
        }
    }
    if (!m_Scrolling) {
        return;
    }
    if (isAutoSelect) {
        Snap();
        return;
    }
    const Vector2 velocity = m_ScrollRect->velocity();
    if (velocity != Vector2() && std::abs(velocity.x) < kSnapSpeed) {
        isAutoSelect = true;
    }
}

void StageWindow::OnEndDrag()
{
    // A list let go at speed coasts until it is slow enough to snap; one let go at rest snaps at once, since otherwise
    // the name and the select button would stay with a stage that is no longer in the middle.
    isAutoSelect = m_ScrollRect->velocity() == Vector2();
    m_Scrolling = true;
    m_ScrollAnima->SetActive(true);
    m_StopScrollAnima->SetActive(false);
}

void StageWindow::Snap()
{
    float best = m_ScreenCenterX;
    m_SelectedIndex = 0;
    for (const Ref<Transform>& cell : m_ScrollRect->content()->children()) {
        const float distance = std::abs(CellX(cell) + m_ScreenCenterX);
        if (distance < best) {
            m_SelectedIndex = m_CellIndex.GetValueOrDefault(cell, 0);
            best = distance;
        }
    }
    SettleOn(m_SelectedIndex);
}

void StageWindow::CentreCell(int32_t cell)
{
    // The empty cells at the ends show no stage.
    const int32_t index = cell - 1;
    if (index < 0 || index >= m_AllMainMaps.Count()) {
        return;
    }
    // A tap on the stage that rests in the middle picks it, as its button does.
    if (index == m_SelectedIndex && !m_Scrolling && IsUnlocked(*m_AllMainMaps[index])) {
        SelectStage();
        return;
    }
    SettleOn(index);
}

void StageWindow::SettleOn(int32_t index)
{
    m_SelectedIndex = index;
    SFX::PostUI("slide_set");
    // The stage in the middle is that of the cell after the first in sight.
    m_ScrollRect->ScrollToCellWithinTime(index, UILists::kScrollToCellSeconds);
    ShowDetails(index);
    isAutoSelect = m_Scrolling = false;
    m_ScrollAnima->SetActive(false);
    m_StopScrollAnima->SetActive(true);
}

void StageWindow::SelectStage()
{
    if (m_SelectedIndex < 0 || m_SelectedIndex >= m_AllMainMaps.Count()) {
        return;
    }
    NetStage::sharedInstance().SetSelectedMapId(m_AllMainMaps[m_SelectedIndex]->id);
    Sig().MainStage.SelectStage.Raise();
    Close();
}

} // namespace TansyGame
