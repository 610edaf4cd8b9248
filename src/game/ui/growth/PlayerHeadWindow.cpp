/*
 * Shows the player's heads and frames as two lists behind two toggles, previews the picked pair
 * and sends the request to wear one. On opening, the table rows are sorted into one map per type,
 * and the shown map is handed to the list. Drawing the selected cell, or clicking another, runs
 * SelectHead, which fills in the details and binds the use button to that row. The selection is
 * kept separately for heads and frames, so switching toggles loses neither. A player update
 * redraws the shown list, which brings the worn marks and the use button up to date.
 */
#include "game/ui/growth/PlayerHeadWindow.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/scrolling/ScrollView.h"
#include "game/features/player/NetHead.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointSystem.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/BattleProp.h"
#include "game/tables/SkillPassive.h"
#include "game/tables/system/Head.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/UILists.h"
#include "kit/base/runtime/text/Format.h"

namespace TansyGame {

namespace {

constexpr int32_t kTypeHead = 1;
constexpr int32_t kTypeFrame = 2;
// The PopType1 value whose parameters are read as a property id followed by its value.
constexpr int32_t kBonusProperty = 2;
constexpr int32_t kTextInUse = 1000234;
constexpr int32_t kScrollsFromLines = 3;

// GetHeadData takes such a row as the default one while the worn id is 0.
bool IsFree(const DBConfig::Head& row)
{
    return row.UnlockType == 1 && row.UnlockValue == 0;
}

std::string PropertyName(int32_t property)
{
    const Row<DBConfig::BattleProp> row = DBConfig::BattleProp::Get(property);
    return row ? DBConfig::Language::GetString(row->Name) : std::string();
}

// Any type other than a head is looked up as a frame, so callers pass rows of these two types
// only.
int32_t WornId(const DBConfig::Head& row)
{
    const NetHead& heads = NetHead::sharedInstance();
    return row.Type == kTypeHead ? heads.head() : heads.headFrame();
}

} // namespace

ENGINE_REGISTER(PlayerHeadWindow)
{
    ENGINE_FIELDS(m_PlayerName, m_BtnRename, m_PlayerHeadIcon, m_HeadFrame, m_HeadList, m_QualityIcon, m_QualityName,
                  m_TxtDesc, m_BtnUse, m_ToggleHead, m_ToggleHeadFrame, m_PropertyList, m_ScrollRect, m_BtnPropertyAll,
                  m_PropertyAll, m_BtnCloseProperty, m_AllPropertyList, m_BtnPropertyDesc, m_PropertyDesc,
                  m_BtnCloseDesc, m_region_icon, m_region_btn);
}

// Gives at most two lines, the property first and the passive skill second. A bonus with missing
// parameters, an id or value that is not positive, or no table row is left out, so the result can
// be empty.
std::vector<std::string> PlayerHeadWindow::BonusLines(const DBConfig::Head& cfg)
{
    std::vector<std::string> lines;
    if (cfg.PopType1 == kBonusProperty && cfg.PopType1Para.Length() >= 2) {
        const int32_t property = cfg.PopType1Para[0];
        const int32_t value = cfg.PopType1Para[1];
        const Row<DBConfig::BattleProp> row = property > 0 && value > 0 ? DBConfig::BattleProp::Get(property) : nullptr;
        if (row) {
            const std::string name = DBConfig::Language::GetString(row->Name);
            if (row->ShowType == CommonUtils::kShownAsPercentage) {
                // Percentages are stored in hundredths of a per cent: 150 is shown as 1.5%. The
                // cast to float keeps the fraction that an integer division would drop.
                const std::string percent = StringUtils::FormatFast("{0}%", static_cast<float>(value) / 100);
                lines.push_back(DBConfig::Language::GetStringFormat(UITexts::kBonus, name, percent));
            } else {
                lines.push_back(DBConfig::Language::GetStringFormat(UITexts::kBonus, name, value));
            }
        }
    }
    if (cfg.PopType2 > 0 && cfg.PopType2Para.Length() >= 1 && cfg.PopType2Para[0] > 0) {
        if (const Row<DBConfig::SkillPassive> passive = DBConfig::SkillPassive::Get(cfg.PopType2Para[0])) {
            lines.push_back(DBConfig::Language::GetString(passive->Des));
        }
    }
    return lines;
}

// Flat values come before percentages. Here the map a value sits in decides its format, not the
// property's ShowType as in BonusLines. The two flat maps are listed one after the other without
// being summed, so a property found in both gets two lines.
std::vector<std::string> PlayerHeadWindow::AllBonusLines()
{
    const auto [table, finalFlat, finalPercent, passives] = NetPlayer::sharedInstance().playerData().GetHeadProperty();
    std::vector<std::string> lines;
    for (const PlayerData::Properties* flat : {&table, &finalFlat}) {
        for (const auto& [property, value] : *flat) {
            if (value > 0) {
                lines.push_back(DBConfig::Language::GetStringFormat(UITexts::kBonus, PropertyName(property), value));
            }
        }
    }
    for (const auto& [property, value] : finalPercent) {
        if (value > 0) {
            const std::string percent = StringUtils::FormatFast("{0}%", value * 0.01F);
            lines.push_back(DBConfig::Language::GetStringFormat(UITexts::kBonus, PropertyName(property), percent));
        }
    }
    return lines;
}

void PlayerHeadWindow::OnAwake()
{
    UIWindow::OnAwake();
    // Both toggle handlers react only to being switched on, so the toggle going off does not draw
    // its own list over the new one.
    UIExtension::OnValueChangeSet(m_ToggleHead, [this](bool isOn) {
        if (isOn) {
            SetListData(m_HeadCfgs, m_SelectHeadCfg);
        }
    });
    UIExtension::OnValueChangeSet(m_ToggleHeadFrame, [this](bool isOn) {
        if (isOn) {
            SetListData(m_HeadFrameCfgs, m_SelectHeadFrameCfg);
        }
    });
    RedPointSystem& dots = RedPointSystem::sharedInstance();
    dots.BindRedPointPara(m_ToggleHead->transform(), CondType::HeadOrFrame, SValue::Ctor(kTypeHead));
    dots.BindRedPointPara(m_ToggleHeadFrame->transform(), CondType::HeadOrFrame, SValue::Ctor(kTypeFrame));
    UIExtension::OnClickSet(m_BtnRename,
                            [] { CommonUtils::GetWindowManager()->Open(WindowIDsStatic::RenameWindow()); });
    UIExtension::OnClickSet(m_region_btn,
                            [] { CommonUtils::GetWindowManager()->Open(WindowIDsStatic::RegionSelectWindow()); });
    UIExtension::OnClickSet(m_BtnPropertyAll, [this] {
        m_PropertyAll->SetActive(true);
        // The totals are collected anew at each click, so the panel shows the bonuses held at that
        // moment.
        SetAllProperty();
    });
    UIExtension::OnClickSet(m_BtnCloseProperty, [this] { m_PropertyAll->SetActive(false); });
    UIExtension::OnClickSet(m_BtnPropertyDesc, [this] { m_PropertyDesc->SetActive(true); });
    UIExtension::OnClickSet(m_BtnCloseDesc, [this] { m_PropertyDesc->SetActive(false); });
}

void PlayerHeadWindow::OnBeforeOpen()
{
    UIWindow::OnBeforeOpen();
    // Must run before SetListData, which needs both the maps and the selections filled here.
    GetHeadData();
    m_PlayerName->SetText(CommonUtils::GetPlayerName(NetPlayer::sharedInstance().playerData().name(),
                                                     NetPlayer::sharedInstance().playerData().code));
    // The toggles are put back to the heads without their handlers; the call below draws the list
    // instead.
    m_ToggleHead->SetOnSilently(true);
    m_ToggleHeadFrame->SetOnSilently(false);
    SetListData(m_HeadCfgs, m_SelectHeadCfg);
    WhileOpen(Sig().Player.UpdatePlayerInfo.Subscribe(this, &PlayerHeadWindow::UpdatePlayerInfo));
    WhileOpen(Sig().Player.SetFlag.Subscribe(this, &PlayerHeadWindow::ShowFlage));
    // The signal only reports later changes, so the present flag is drawn once by hand.
    ShowFlage(NetHead::sharedInstance().flagId());
}

void PlayerHeadWindow::OnBeforeClose()
{
    UIWindow::OnBeforeClose();
}

void PlayerHeadWindow::OnDispose()
{
    UIWindow::OnDispose();
}

// Rebuilds both maps and moves each selection to the worn row, dropping a pick that was never put
// on. If no row matches, the earlier selection stays.
void PlayerHeadWindow::GetHeadData()
{
    m_HeadCfgs.Clear();
    m_HeadFrameCfgs.Clear();
    const NetHead& heads = NetHead::sharedInstance();
    for (const Row<DBConfig::Head>& row : DBConfig::Head::All()) {
        // Rows with Hide at 0 are the ones left out, the reverse of what the column's name
        // suggests.
        if (row->Hide == 0) {
            continue;
        }
        // The worn id is that of the default one while the player has chosen none.
        if (row->Type == kTypeFrame) {
            m_HeadFrameCfgs.Set(row->id, row);
            if (row->id == heads.headFrame() || (heads.headFrame() == 0 && IsFree(*row))) {
                m_SelectHeadFrameCfg = row;
            }
        } else if (row->Type == kTypeHead) {
            m_HeadCfgs.Set(row->id, row);
            if (row->id == heads.head() || (heads.head() == 0 && IsFree(*row))) {
                m_SelectHeadCfg = row;
            }
        }
    }
}

void PlayerHeadWindow::SetListData(const Heads& dic, Row<DBConfig::Head> selectCfg)
{
    // The list asks for cells by index, so the map's rows are copied into a vector. The callback
    // holds its own copy and does not depend on this call's locals.
    std::vector<Row<DBConfig::Head>> rows;
    for (const auto& [id, row] : dic) {
        rows.push_back(row);
    }
    m_HeadList->SetListData(static_cast<int32_t>(rows.size()), [this, rows, selectCfg](int32_t i, Ref<Transform> cell) {
        const Row<DBConfig::Head> row = rows.at(static_cast<size_t>(i));
        const NetHead& heads = NetHead::sharedInstance();
        const Ref<SceneObject> select = cell->Find("select")->sceneObject();
        select->SetActive(row == selectCfg);
        CommonUtils::SetSpriteByConfigPath(cell->Find("Icon")->GetComponent<Image>(), row->Icon);
        cell->Find("Lock")->sceneObject()->SetActive(!heads.GetHeadIsActive(row->id));
        const Ref<Transform> inUse = cell->Find("Image");
        inUse->sceneObject()->SetActive(row->id == WornId(*row));
        inUse->child(0)->GetComponent<UIText>()->SetTextById(kTextInUse);
        UIExtension::OnClickSet(cell->GetComponent<Button>(), [this, row, select] {
            SelectHead(row, select);
            NetHead::sharedInstance().RemoveNewHead(row->id);
        });
        // Drawing the selected cell is what fills in the details after opening, a toggle switch or
        // an update; no other step does so.
        if (row == selectCfg) {
            SelectHead(row, select);
        }
        RedPointSystem::sharedInstance().BindRedPointPara(cell, CondType::NewHead, SValue::Ctor(row->id));
    });
}

void PlayerHeadWindow::SelectHead(Row<DBConfig::Head> cfg, Ref<SceneObject> selectHeadObj)
{
    (cfg->Type == kTypeHead ? m_SelectHeadCfg : m_SelectHeadFrameCfg) = cfg;
    SetCurHead();
    if (m_SelectHeadObj && m_SelectHeadObj != selectHeadObj) {
        m_SelectHeadObj->SetActive(false);
    }
    selectHeadObj->SetActive(true);
    m_SelectHeadObj = selectHeadObj;
    const bool owned = NetHead::sharedInstance().GetHeadIsActive(cfg->id);
    // Offered only for an owned row that is not already worn.
    m_BtnUse->sceneObject()->SetActive(owned && cfg->id != WornId(*cfg));
    CommonUtils::SetSpriteByConfigPath(m_QualityIcon, cfg->QualityBg);
    m_QualityName->SetText(DBConfig::Language::GetString(cfg->QualityName));
    m_TxtDesc->SetText(DBConfig::Language::GetString(cfg->Getfrom));
    SetSelectedHeadProperty(*cfg);
    const int32_t id = cfg->id;
    // Bound again at each selection so that it asks for the latest id. Nothing is marked as worn
    // here; that waits for UpdatePlayerInfo.
    UIExtension::OnClickSet(m_BtnUse, [id] { NetHead::sharedInstance().RequestSetHead(id); });
}

// Previews the selected head and frame together, even when they are not owned or worn. Either may
// still be null, and its image is then left as it is.
void PlayerHeadWindow::SetCurHead()
{
    if (m_SelectHeadCfg) {
        CommonUtils::SetSpriteByConfigPath(m_PlayerHeadIcon, m_SelectHeadCfg->Icon);
    }
    if (m_SelectHeadFrameCfg) {
        CommonUtils::SetSpriteByConfigPath(m_HeadFrame, m_SelectHeadFrameCfg->Icon);
    }
}

void PlayerHeadWindow::SetSelectedHeadProperty(const DBConfig::Head& cfg)
{
    const std::vector<std::string> lines = BonusLines(cfg);
    UILists::ShowLines(m_PropertyList, lines);
    m_ScrollRect->SetVertical(static_cast<int32_t>(lines.size()) >= kScrollsFromLines);
}

void PlayerHeadWindow::SetAllProperty()
{
    UILists::ShowLines(m_AllPropertyList, AllBonusLines());
}

void PlayerHeadWindow::UpdatePlayerInfo()
{
    // Hidden first; the redraw below shows it again through SelectHead if the selected row is
    // owned and still not worn.
    m_BtnUse->sceneObject()->SetActive(false);
    m_PlayerName->SetText(CommonUtils::GetPlayerName(NetPlayer::sharedInstance().playerData().name(),
                                                     NetPlayer::sharedInstance().playerData().code));
    ShowShownList();
}

// Redraws with the stored selection, so the player's pick survives an update.
void PlayerHeadWindow::ShowShownList()
{
    if (m_ToggleHead->isOn()) {
        SetListData(m_HeadCfgs, m_SelectHeadCfg);
    } else {
        SetListData(m_HeadFrameCfgs, m_SelectHeadFrameCfg);
    }
}

void PlayerHeadWindow::ShowFlage(int32_t id)
{
    CommonUtils::SetFlagIcon(m_region_icon, id);
}

} // namespace TansyGame
