/*
 * Sets up the revive offer from the counts it is opened with, and turns a button press into a
 * revive request or into the loss callback. The opening decides how an item revive would be paid
 * and keeps that in m_reviveType, which ClickItem later reads together with the stored index.
 * Three tweens draw the count-down; each button stops them first, and so do closing and disposal.
 */
#include "game/ui/battle/ReviveWindow.h"

#include "game/features/player/CommonUtilsAdverts.h"
#include "game/features/player/NetItem.h"
#include "game/features/stages/NetStage.h"
#include "game/messages/CommonMessages.h"
#include "game/tables/Item.h"
#include "game/tables/system/Global.h"
#include "game/tools/SFX.h"
#include "game/ui/UI.h"

#include <cmath>

namespace TansyGame {

namespace {

constexpr int32_t kTextRevivesLeft = 1000146;
constexpr int32_t kTipTooLittleToRevive = 1010104;
constexpr std::string_view kSoundOpen = "reborn";
constexpr std::string_view kSoundSecond = "reborn_time";

void ShowItemIcon(Ref<Image> image, int32_t itemId)
{
    if (const Row<DBConfig::Item> item = DBConfig::Item::Get(itemId)) {
        CommonUtils::SetSpriteByConfigPath(image, item->Icon);
    }
}

} // namespace

ENGINE_REGISTER(ReviveWindow)
{
    ENGINE_FIELDS(m_BtnAd, m_BtnItem, m_BtnClose, m_ItemCost, m_ItemCostNum, m_Info, m_CountDownProgress, m_CountDown,
                  m_Arrow);
}

void ReviveWindow::OnBeforeOpen()
{
    // Cleared for each opening, so that the close callback can run once more.
    m_closeState = false;
    const Counts counts = GetArg<Counts>(0);
    m_closeCallback = GetArg<Delegate<>>(1);
    m_BtnAd->sceneObject()->SetActive(counts[0] > 0);
    m_BtnItem->sceneObject()->SetActive(counts[1] > 0);
    if (counts[1] > 0) {
        ShowCostItem(counts[1]);
    }
    m_adIndex = counts[4];
    m_itemIndex = counts[5];
    m_Info->SetText(DBConfig::Language::GetStringFormat(kTextRevivesLeft, counts[3], counts[2]));
    UIExtension::OnClickSet(m_BtnAd, {this, &ReviveWindow::ClickAd});
    UIExtension::OnClickSet(m_BtnItem, {this, &ReviveWindow::ClickItem});
    UIExtension::OnClickSet(m_BtnClose, {this, &ReviveWindow::ClickClose});
    CountDown();
    SFX::PostUI(kSoundOpen);
}

void ReviveWindow::OnBeforeClose()
{
    CancelTweens();
}

void ReviveWindow::OnDispose()
{
    CancelTweens();
}

// Items pay only when they cover the whole price; otherwise diamonds pay for all of it. With 1
// item owned, 2 needed and 50 diamonds for each, the price is 100 diamonds, and 80 owned show a
// red 80 and leave the revive unaffordable.
void ReviveWindow::ShowCostItem(int32_t needNum)
{
    const int32_t itemId = DBConfig::Global::ReviveCostItem();
    if (itemId < 1) {
        return;
    }
    const int32_t owned = NetItem::sharedInstance().GetItemNumByID(itemId);
    if (owned >= needNum) {
        ShowItemIcon(m_ItemCost, itemId);
        m_ItemCostNum->SetText(StringUtils::Format("{0}/{1}", owned, needNum));
        m_reviveType = kByItem;
        return;
    }
    const auto [diamondId, perItem] = DBConfig::Global::ReviveCostDiamonds();
    const int32_t cost = needNum * perItem;
    ShowItemIcon(m_ItemCost, diamondId);
    const int32_t diamonds = NetItem::sharedInstance().GetItemNumByID(diamondId);
    if (diamonds >= cost) {
        m_ItemCostNum->SetText(StringUtils::Format("{0}/{1}", diamonds, cost));
        m_reviveType = kByDiamonds;
    } else {
        m_ItemCostNum->SetText(StringUtils::Format("<color=#ff0000>{0}</color>/{1}", diamonds, cost));
        m_reviveType = kUnaffordable;
    }
}

// Arrow, fill and number run linearly over the same length and so stay in step: halfway through 10
// seconds the arrow is at 0 degrees and the fill at 0.5.
void ReviveWindow::CountDown()
{
    CancelTweens();
    const int32_t seconds = DBConfig::Global::ReviveCountDown();
    const auto length = static_cast<float>(seconds);
    m_Arrow->SetLocalEulerAngles(Vector3(0, 0, 180));
    m_tweens.push_back(Tween::Between(this, 180.0F, -180.0F, length, [this](float angle) {
                           m_Arrow->SetLocalEulerAngles(Vector3(0, 0, angle));
                       }).SetEase(Ease::Linear));
    m_CountDownProgress->SetFillAmount(1);
    m_tweens.push_back(Tween::Between(this, 1.0F, 0.0F, length, [this](float fill) {
                           m_CountDownProgress->SetFillAmount(fill);
                       }).SetEase(Ease::Linear));
    m_count = seconds;
    m_CountDown->SetText(std::to_string(m_count));
    m_tweens.push_back(Tween::Between(this, seconds, 0, length, [this](int32_t left) {
                           // The tween may report the same whole second many times; only a change
                           // sounds and redraws.
                           if (left == m_count) {
                               return;
                           }
                           m_count = left;
                           SFX::PostUI(kSoundSecond);
                           m_CountDown->SetText(std::to_string(left));
                       }).SetEase(Ease::Linear));
}

void ReviveWindow::CancelTweens()
{
    for (const Tween& tween : m_tweens) {
        tween.Kill();
    }
    m_tweens.clear();
}

void ReviveWindow::ClickAd()
{
    CancelTweens();
    // Copied, so that the callback needs nothing of the window, which may have closed by the time
    // the video ends.
    const int32_t index = m_adIndex;
    CommonUtils::PlayVideo(Msg::AdvType::Rebirth, [index] { NetStage::sharedInstance().RequestRevive(0, index); });
}

void ReviveWindow::ClickItem()
{
    CancelTweens();
    // Holds for kUnaffordable, -1, and for the initial 0; the window stays open.
    if (m_reviveType < kByItem) {
        CommonUtils::ShowTips(kTipTooLittleToRevive);
        return;
    }
    NetStage::sharedInstance().RequestRevive(m_reviveType, m_itemIndex);
}

void ReviveWindow::ClickClose()
{
    CancelTweens();
    if (!m_closeState) {
        // Set before the callback runs, so that a second press cannot lose the battle twice.
        m_closeState = true;
        if (m_closeCallback) {
            m_closeCallback();
        }
    }
    Close();
}

} // namespace TansyGame
