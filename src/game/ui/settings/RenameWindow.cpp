#include "game/ui/settings/RenameWindow.h"

#include "engine/ui/controls/InputField.h"
#include "game/features/player/CommonUtilsItems.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/net/GameTime.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/system/Global.h"
#include "game/tables/system/Names.h"
#include "game/tools/UITexts.h"
#include "game/tools/WordFilter.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/BtnCost.h"
#include "kit/core/services/Timer.h"

namespace TansyGame {

namespace {

constexpr float kTickSeconds = 1;
constexpr int32_t kTextFirstNameFree = 1000309;
constexpr int32_t kTextMayRename = 1000310;
constexpr int32_t kTextRenameLater = 1000311;
constexpr int32_t kTextRenameCost = 1000312;
constexpr int32_t kTextForbiddenWord = 1010166;

/// A player who has never renamed carries the name that the server gave, and the first choice of one is free.
bool HasChosenName()
{
    const NetPlayer& player = NetPlayer::sharedInstance();
    return !player.playerData().reName.empty() && player.lastRenameTime != 0;
}

int32_t Cost()
{
    return DBConfig::Global::GetIntValue("ReNameCost");
}

} // namespace

ENGINE_REGISTER(RenameWindow)
{
    ENGINE_FIELDS(m_TxtDesc, m_InputName, m_BtnOk, m_Cost, m_TxtTime);
}

int32_t RenameWindow::CoolDown()
{
    const int32_t minutes = DBConfig::Global::GetIntValue("ReNameCD");
    return CommonUtils::GetCD(NetPlayer::sharedInstance().lastRenameTime, minutes * GameTime::MINUTE_SECONDS);
}

void RenameWindow::OnAwake()
{
    UIWindow::OnAwake();
}

void RenameWindow::OnBeforeOpen()
{
    UIWindow::OnBeforeOpen();
    Refresh();
    WhileOpen(Sig().Player.UpdatePlayerInfo.Subscribe(this, &RenameWindow::Refresh));
}

void RenameWindow::OnBeforeClose()
{
    UIWindow::OnBeforeClose();
    StopTimer();
}

void RenameWindow::OnDispose()
{
    UIWindow::OnDispose();
    StopTimer();
}

void RenameWindow::Refresh()
{
    ShowCoolDown();
    if (!HasChosenName()) {
        // The first name may be chosen at once, whatever the cool-down says.
        m_TxtDesc->SetTextById(kTextFirstNameFree);
        m_Cost->sceneObject()->SetActive(false);
        UIExtension::OnClickSet(m_BtnOk, [this] {
            if (IsNameFit()) {
                NetPlayer::sharedInstance().ReqSetName(TypedName());
            }
        });
        return;
    }
    m_TxtDesc->SetText("");
    m_Cost->sceneObject()->SetActive(true);
    m_Cost->SetCostInfo(CommonUtils::kItemDiamonds, Cost(), 0);
    UIExtension::OnClickSet(m_BtnOk, {this, &RenameWindow::PaidRename});
}

void RenameWindow::ShowCoolDown()
{
    StopTimer();
    const int32_t coolDown = CoolDown();
    if (coolDown <= 0) {
        ShowReady();
        return;
    }
    // The line runs a second ahead, so that it reads 0 when the rename is allowed.
    m_shownLeft = static_cast<float>(coolDown - 1);
    m_TxtTime->SetText(CommonUtils::GetShortTimeStr(m_shownLeft));
    m_TimerRef = OrvenKit::Timer::Register(kTickSeconds,
                                           {this,
                                            [this](OrvenKit::Timer& timer) {
                                                m_shownLeft -= timer.duration();
                                                if (m_shownLeft <= 0) {
                                                    StopTimer();
                                                    ShowReady();
                                                    return;
                                                }
                                                m_TxtTime->SetText(CommonUtils::GetShortTimeStr(m_shownLeft));
                                            }},
                                           {}, true, true, this);
}

void RenameWindow::ShowReady()
{
    m_shownLeft = 0;
    m_TxtTime->SetTextById(kTextMayRename);
}

void RenameWindow::StopTimer()
{
    OrvenKit::Timer::Cancel(m_TimerRef);
    m_TimerRef = {};
}

void RenameWindow::PaidRename()
{
    // The name is judged first: a name that would be refused is no reason to hear about the cost.
    if (!IsNameFit()) {
        return;
    }
    const int32_t coolDown = CoolDown();
    if (coolDown > 0) {
        // As the line under the name reads it, while it counts.
        const float left = m_shownLeft > 0 ? m_shownLeft : static_cast<float>(coolDown);
        CommonUtils::ShowTips(kTextRenameLater, CommonUtils::GetShortTimeStr(left));
        return;
    }
    // Diamonds have no way to be had that the game could show, so the player is told what the name costs.
    if (CommonUtils::CheckResEnough(CommonUtils::kItemDiamonds, Cost(), true,
                                    DBConfig::Language::GetStringFormat(kTextRenameCost, Cost()))) {
        NetPlayer::sharedInstance().ReqSetName(TypedName());
    }
}

std::string RenameWindow::TypedName() const
{
    return std::string(DBConfig::Names::Trim(m_InputName->text()));
}

bool RenameWindow::IsNameFit()
{
    using DBConfig::Names;
    const Names::Checked checked = Names::Check(m_InputName->text(), Names::kPlayerBounds);
    if (checked.fault == Names::Fault::BadCharacter) {
        CommonUtils::ShowTips(UITexts::kNameBadCharacter);
        return false;
    }
    // An empty name, or one of only spaces, is as short as a name can be, and is told so.
    if (checked.fault != Names::Fault::None) {
        const TArrayView<int32_t> bounds = DBConfig::Global::GetIntArrayValue(Names::kPlayerBounds);
        if (bounds.Length() >= 2) {
            CommonUtils::ShowTips(DBConfig::Language::GetStringFormat(UITexts::kNameLength, bounds[0], bounds[1]));
        }
        return false;
    }
    const std::string& name = checked.name;
    if (WordFilter::ContainsMaskedWords(name)) {
        CommonUtils::ShowTips(kTextForbiddenWord);
        m_InputName->SetText(WordFilter::MaskWords(name));
        return false;
    }
    return true;
}

} // namespace TansyGame
