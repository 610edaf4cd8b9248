/*
 * Runs the windows in which a guild is joined, founded or edited, and the two pickers they open.
 * The creation and editor windows share a base that holds the chosen emblem, label mask,
 * join-limit index and public flag. The base opens a picker with the current value; the picker
 * raises a signal with the answer and closes, and the base stores it and redraws. That answer is
 * heard only after ListenToPickers, which both windows call while opening. Create and Save then
 * read the shared state and send it through NetGuild.
 */
#include "game/ui/guild/GuildCreateWindows.h"
#include "game/features/player/CommonUtilsItems.h"

#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/InputField.h"
#include "game/features/social/NetGuild.h"
#include "game/messages/GuildMessages.h"
#include "game/signals/GuildSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/GuildIcon.h"
#include "game/tables/GuildLabel.h"
#include "game/tables/system/Global.h"
#include "game/tables/system/Names.h"
#include "game/tools/UITexts.h"
#include "game/tools/WordFilter.h"
#include "game/ui/UI.h"
#include "game/ui/guild/GuildItems.h"
#include "game/ui/guild/GuildMainWindow.h"
#include "game/ui/widgets/BtnCost.h"
#include "game/ui/widgets/LoopList.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/text/Format.h"

namespace TansyGame {

namespace {

constexpr int32_t kTipNoName = 1000563;
constexpr int32_t kTipForbiddenWord = 1010166;
constexpr int32_t kTipTooManyLabels = 1000562;

// Copies the table's keys into a vector, so that a list callback can capture them by value and
// still index them after the opening method has returned.
template <class Table>
std::vector<int32_t> KeysOf()
{
    std::vector<int32_t> ids;
    for (const int32_t id : Table::GetKeys()) {
        ids.push_back(id);
    }
    return ids;
}

// ShowCost and Create both read the price here, so the cost shown and the cost checked come from
// the same setting. They use its first two numbers, and each tests the length before indexing.
TArrayView<int32_t> CreationCost()
{
    return DBConfig::Global::GetIntArrayValue("Guild_create");
}

void ShowCost(const Ref<BtnCost>& cost)
{
    const auto price = CreationCost();
    if (price.Length() >= 2) {
        cost->SetCostInfo(price[0], price[1], 0);
    }
}

/// The guild emblem `id`; an id without an emblem leaves the image as it is.
void ShowEmblem(const Ref<Image>& image, int32_t id)
{
    if (const Row<DBConfig::GuildIcon> icon = DBConfig::GuildIcon::Get(id)) {
        CommonUtils::SetSpriteByConfigPath(image, icon->Icon);
    }
}

} // namespace

// -- What both settings windows share --------------------------------------------------------------------------------

ENGINE_REGISTER(GuildSettingsWindow)
{
    ENGINE_FIELDS(m_GuildIcon, m_TxtType, m_BtnTypeLeft, m_BtnTypeRight, m_TxtLimit, m_BtnLimitLeft, m_BtnLimitRight);
}

// Goes to the opposite end and takes no remainder, which is enough for arrows that move one step
// at a time. With 4 choices, -1 gives 3, 4 gives 0 and 2 stays 2.
int32_t GuildSettingsWindow::WrapJoinLimit(int32_t index, int32_t choices)
{
    if (index < 0) {
        return choices - 1;
    }
    return index >= choices ? 0 : index;
}

int32_t GuildSettingsWindow::joinLevel() const
{
    const auto& choices = NetGuild::sharedInstance().GetGuildJoinLimit();
    return choices[m_LimitLvIndex];
}

// Call this before OnSelectGuildLabels if the labels are to be drawn, because that method draws
// through m_shownLabels, which is set here. The editor depends on this order when it loads the
// guild's own labels.
void GuildSettingsWindow::ListenToPickers(Ref<GuildLabelItem> labelItem)
{
    m_shownLabels = std::move(labelItem);
    WhileOpen(Sig().Guild.SelectGuildIcon.Subscribe(this, &GuildSettingsWindow::OnSelectIcon));
    WhileOpen(Sig().Guild.SelectGuildLabels.Subscribe(this, &GuildSettingsWindow::OnSelectGuildLabels));
}

void GuildSettingsWindow::BindSettingButtons(Ref<Button> changeIcon, Ref<Button> selectLabels)
{
    // The lambdas capture the window and not the values, so a picker opens with the emblem or
    // labels held at the moment of the click.
    UIExtension::OnClickSet(changeIcon,
                            [this] { WindowIDsStaticCache::TryGetOrOpenWindow<GuildIconWindow>(m_SelectedIconId); });
    UIExtension::OnClickSet(selectLabels,
                            [this] { WindowIDsStaticCache::TryGetOrOpenWindow<GuildLabelWindow>(m_Labels); });
    UIExtension::OnClickSet(m_BtnLimitLeft, [this] { SetJoinLimit(m_LimitLvIndex - 1); });
    UIExtension::OnClickSet(m_BtnLimitRight, [this] { SetJoinLimit(m_LimitLvIndex + 1); });
    // There are only two types, so a step left and a step right come to the same thing and both
    // arrows share one handler.
    const auto flip = [this] {
        m_IsPublic = !m_IsPublic;
        SetGuildType();
    };
    UIExtension::OnClickSet(m_BtnTypeLeft, flip);
    UIExtension::OnClickSet(m_BtnTypeRight, flip);
}

void GuildSettingsWindow::OnSelectIcon(int32_t id)
{
    if (DBConfig::GuildIcon::Get(id)) {
        m_SelectedIconId = id;
        ShowEmblem(m_GuildIcon, id);
    }
}

void GuildSettingsWindow::OnSelectGuildLabels(int32_t mask)
{
    m_Labels = mask;
    if (m_shownLabels) {
        m_shownLabels->SetLabel(mask);
    }
}

// The arrows may pass an index one step outside the list, so it is wrapped before it is stored.
// With choices 1, 10 and 20, index 3 becomes 0 and shows 1, and index -1 becomes 2 and shows 20.
void GuildSettingsWindow::SetJoinLimit(int32_t index)
{
    const auto& choices = NetGuild::sharedInstance().GetGuildJoinLimit();
    m_LimitLvIndex = WrapJoinLimit(index, choices.Count());
    m_TxtLimit->SetText(std::to_string(choices[m_LimitLvIndex]));
}

void GuildSettingsWindow::SetGuildType()
{
    m_TxtType->SetTextById(m_IsPublic ? UITexts::kPublic : UITexts::kPrivate);
}

// -- Joining or founding ---------------------------------------------------------------------------------------------

ENGINE_REGISTER(GuildCreateWindow)
{
    ENGINE_FIELDS(m_JoinPanel, m_CreatePanel, m_GuildList, m_GuildNullTips, m_InputGuildName, m_BtnSearch, m_BtnClear,
                  m_BtnJoinCreate, m_JoinCreateCost, m_BtnBack, m_BtnChangeIcon, m_InputCreateGuildName, m_labelItem,
                  m_BtnSelectGuildLabel, m_BtnCreate, m_CreateCost, m_BtnClose);
}

void GuildCreateWindow::OnBeforeOpen()
{
    m_JoinPanel->SetActive(true);
    m_CreatePanel->SetActive(false);
    RefreshSearchPanel();
    NetGuild::sharedInstance().RequestGuildList();
    auto& guild = Sig().Guild;
    // Recommended guilds and search results fill the same list, so whichever answer arrives last
    // is the one the player sees.
    WhileOpen(guild.GuildRecommendList.Subscribe(this, &GuildCreateWindow::ShowGuilds));
    WhileOpen(guild.GuildSearch.Subscribe(this, &GuildCreateWindow::ShowGuilds));
    WhileOpen(guild.GuildJoin.Subscribe(this, &GuildCreateWindow::OnJoin));
    WhileOpen(guild.GuildCreate.Subscribe(this, &GuildCreateWindow::OnJoin));
    WhileOpen(guild.GuildDetailInfo.Subscribe(this, &GuildCreateWindow::OnGuildDetailInfo));
    ListenToPickers(m_labelItem);
}

void GuildCreateWindow::RefreshSearchPanel()
{
    ShowCost(m_JoinCreateCost);
    UIExtension::OnClickSet(m_BtnJoinCreate, [this] {
        m_JoinPanel->SetActive(false);
        m_CreatePanel->SetActive(true);
        RefreshCreatePanel();
    });
    m_BtnClear->sceneObject()->SetActive(!m_InputGuildName->text().empty());
    // Add appends a handler, so the one from an earlier opening is removed first; otherwise each
    // opening would leave one more behind.
    m_InputGuildName->onValueChanged.RemoveAll(this);
    m_InputGuildName->onValueChanged.Add(
        this, [this](const std::string& text) { m_BtnClear->sceneObject()->SetActive(!text.empty()); });
    UIExtension::OnClickSet(m_BtnClear, [this] { m_InputGuildName->SetText(""); });
    UIExtension::OnClickSet(m_BtnSearch, [this] {
        const std::string& wanted = m_InputGuildName->text();
        if (wanted.empty()) {
            NetGuild::sharedInstance().RequestGuildList();
        } else {
            NetGuild::sharedInstance().RequestGuildSearch(wanted);
        }
    });
    UIExtension::OnClickSet(m_BtnBack, [this] {
        m_JoinPanel->SetActive(true);
        m_CreatePanel->SetActive(false);
    });
}

// Runs each time the panel is shown. It picks a random emblem and returns the join limit to the
// first choice, while the labels and the public flag keep what was last chosen.
void GuildCreateWindow::RefreshCreatePanel()
{
    const std::vector<int32_t> keys = KeysOf<DBConfig::GuildIcon>();
    if (!keys.empty()) {
        m_SelectedIconId = keys[Random::Global().Range(0, static_cast<int32_t>(keys.size()))];
        ShowEmblem(m_GuildIcon, m_SelectedIconId);
    }
    m_labelItem->SetLabel(m_Labels);
    BindSettingButtons(m_BtnChangeIcon, m_BtnSelectGuildLabel);
    ShowCost(m_CreateCost);
    UIExtension::OnClickSet(m_BtnCreate, {this, &GuildCreateWindow::Create});
    SetJoinLimit(0);
    SetGuildType();
}

void GuildCreateWindow::ShowGuilds(const List<Shared<Msg::GuildBaseInfo>>& list)
{
    m_GuildNullTips->SetActive(list.Count() == 0);
    // The cell callback holds its own List object, so it does not refer to the signal's argument
    // after this handler returns.
    const List<Shared<Msg::GuildBaseInfo>> guilds = list;
    m_GuildList->SetListData<GuildBaseInfoItem>(
        guilds.Count(), [guilds](int32_t index, GuildBaseInfoItem& cell) { cell.SetData(guilds[index], true); });
}

// Checks the name first and the price last, and the first failure ends the attempt before a
// request is sent. Past the switch, the name in use is the one that Names::Check returned, not the
// raw text of the field.
void GuildCreateWindow::Create()
{
    using DBConfig::Names;
    const Names::Checked checked = Names::Check(m_InputCreateGuildName->text(), Names::kGuildBounds);
    switch (checked.fault) {
    case Names::Fault::Empty:
        CommonUtils::ShowTips(kTipNoName);
        return;
    case Names::Fault::BadCharacter:
        CommonUtils::ShowTips(UITexts::kNameBadCharacter);
        return;
    case Names::Fault::BadLength: {
        const auto bounds = DBConfig::Global::GetIntArrayValue(Names::kGuildBounds);
        CommonUtils::ShowTips(DBConfig::Language::GetStringFormat(UITexts::kNameLength, bounds[0], bounds[1]));
        return;
    }
    case Names::Fault::None:
        break;
    }
    const std::string& name = checked.name;
    if (WordFilter::ContainsMaskedWords(name)) {
        CommonUtils::ShowTips(kTipForbiddenWord);
        // The masked name goes back into the field, so the player can see what was refused and
        // edit from there. Nothing is sent until the button is pressed again.
        m_InputCreateGuildName->SetText(WordFilter::MaskWords(name));
        return;
    }
    const auto cost = CreationCost();
    if (cost.Length() >= 2 && !CommonUtils::CheckResEnough(cost[0], cost[1], true, {})) {
        return;
    }
    NetGuild::sharedInstance().RequestGuildCreate(name, m_SelectedIconId, joinLevel(), m_Labels, m_IsPublic ? 1 : 0);
}

void GuildCreateWindow::OnJoin()
{
    Close();
    CommonUtils::GetWindowManager()->Open(WindowIDsStatic::GuildMainWindow());
}

void GuildCreateWindow::OnGuildDetailInfo(const Msg::GuildDetailsInfo& details)
{
    // The signal gives only a reference, so the window is handed a shared copy.
    // GuildOtherDetailWindow reads argument 0 as this same Shared type, so the two must change
    // together.
    CommonUtils::GetWindowManager()->Open(WindowIDsStatic::GuildOtherDetailWindow(),
                                          Engine::MakeShared<Msg::GuildDetailsInfo>(details));
}

// -- The chairman's editor -------------------------------------------------------------------------------------------

ENGINE_REGISTER(GuildEditorWindow)
{
    ENGINE_FIELDS(m_BtnClose, m_GuildName, m_BtnChangeIcon, m_LabelItem, m_BtnSelectGuildLabel, m_BtnSave);
}

void GuildEditorWindow::OnBeforeOpen()
{
    ListenToPickers(m_LabelItem);
    const NetGuild& guild = NetGuild::sharedInstance();
    const Shared<Msg::GuildHomePageInfo>& page = guild.GetGuildHomePageInfo();
    const Shared<Msg::GuildBaseInfo> base = page ? page->m_guildBaseInfo : nullptr;
    m_SelectedIconId = base && base->m_icon != 0 ? base->m_icon : 1;
    ShowEmblem(m_GuildIcon, m_SelectedIconId);
    BindSettingButtons(m_BtnChangeIcon, m_BtnSelectGuildLabel);
    UIExtension::OnClickSet(m_BtnSave, {this, &GuildEditorWindow::Save});
    // The editor starts from the guild's own settings, so that a save changes only what the chairman changed.
    const Shared<Msg::GuildSetInfo>& settings = guild.GetGuildSetInfo();
    // A join level that is not among the choices gives -1, as missing settings do, and the next
    // line turns that into the first choice.
    const int32_t index = settings ? guild.GetGuildJoinLimit().IndexOf(settings->m_joinLevel) : -1;
    SetJoinLimit(std::max(index, 0));
    m_IsPublic = !settings || settings->m_type != 0;
    SetGuildType();
    OnSelectGuildLabels(settings ? settings->m_label : 0);
    m_GuildName->SetText(base ? CommonUtils::SentText(base->m_name) : std::string());
}

// The emblem is sent beside the settings object, not inside it. The window closes without waiting
// for the answer; an open GuildDetailWindow redraws when the GuildSet signal comes.
void GuildEditorWindow::Save()
{
    auto settings = Engine::MakeShared<Msg::GuildSetInfo>();
    settings->m_joinLevel = static_cast<uint16_t>(joinLevel());
    settings->m_label = m_Labels;
    settings->m_type = static_cast<int8_t>(m_IsPublic ? 1 : 0);
    NetGuild::sharedInstance().RequestGuildSet(m_SelectedIconId, settings);
    Close();
}

// -- The emblem picker -----------------------------------------------------------------------------------------------

ENGINE_REGISTER(GuildIconWindow)
{
    ENGINE_FIELDS(m_IconList, m_BtnClose);
}

void GuildIconWindow::OnBeforeOpen()
{
    const std::vector<int32_t> ids = KeysOf<DBConfig::GuildIcon>();
    int32_t selected = GetArg<int32_t>(0);
    // An argument of 0 stands for no choice yet, so the first emblem is marked. Marking does not
    // choose it: the signal is raised only on a click.
    if (selected == 0 && !ids.empty()) {
        selected = ids[0];
    }
    m_IconList->SetListData(static_cast<int32_t>(ids.size()),
                            [this, ids, selected](int32_t index, Ref<Transform> cell) {
                                const int32_t id = ids[index];
                                ShowEmblem(cell->child(0)->GetComponent<Image>(), id);
                                cell->child(1)->sceneObject()->SetActive(id == selected);
                                UIExtension::OnClickSet(cell->GetComponent<Button>(), [this, id] {
                                    Sig().Guild.SelectGuildIcon.Raise(id);
                                    Close();
                                });
                            });
}

// -- The label picker ------------------------------------------------------------------------------------------------

ENGINE_REGISTER(GuildLabelWindow)
{
    ENGINE_FIELDS(m_ListLabel, m_TxtSelectCount, m_BtnOk);
}

// Ids outside 1 to 32 have no bit and are left out. Labels 1, 3 and 5 give the bits 1, 4 and 16,
// so the mask is 21. The shift is unsigned so that id 32 can use the top bit.
int32_t GuildLabelWindow::SelectedMask() const
{
    uint32_t mask = 0;
    for (const int32_t id : m_SelectedLabel) {
        if (id >= 1 && id <= 32) {
            mask |= 1U << (id - 1);
        }
    }
    return static_cast<int32_t>(mask);
}

void GuildLabelWindow::OnAwake()
{
    UIExtension::OnClickSet(m_BtnOk, [this] {
        Sig().Guild.SelectGuildLabels.Raise(SelectedMask());
        Close();
    });
}

void GuildLabelWindow::OnBeforeOpen()
{
    m_Labels = GetArg<int32_t>(0);
    // The set may still hold the labels of an earlier opening, which would otherwise count towards
    // the limit and end up in the mask.
    m_SelectedLabel.clear();
    const std::vector<int32_t> ids = KeysOf<DBConfig::GuildLabel>();
    m_ListLabel->SetListData(static_cast<int32_t>(ids.size()), [this, ids](int32_t index, Ref<Transform> cell) {
        const int32_t id = ids[index];
        if (const Row<DBConfig::GuildLabel> row = DBConfig::GuildLabel::Get(id)) {
            cell->Find("Label")->GetComponent<UIText>()->SetTextById(row->LabeDec);
        }
        const Ref<Toggle> toggle = cell->GetComponent<Toggle>();
        UIExtension::OnValueChangeSet(toggle, [this, toggle, id](bool isOn) { OnToggle(toggle, id, isOn); });
        // From off, so that each label that starts chosen passes through the handler into the selection.
        toggle->SetOnSilently(false);
        toggle->SetOn(index < 32 && ((static_cast<uint32_t>(m_Labels) >> index) & 1U) != 0);
    });
    ShowCount();
}

// Keeps the set at no more than kMostLabels. With five chosen, a sixth is switched off again:
// SetOn(false) comes back through this handler, where the erase finds nothing to remove, and then
// the tip is shown. A label already in the full set stays chosen.
void GuildLabelWindow::OnToggle(Ref<Toggle> toggle, int32_t id, bool isOn)
{
    if (!isOn) {
        m_SelectedLabel.erase(id);
    } else if (static_cast<int32_t>(m_SelectedLabel.size()) < kMostLabels) {
        m_SelectedLabel.insert(id);
    } else if (!m_SelectedLabel.contains(id)) {
        toggle->SetOn(false);
        CommonUtils::ShowTips(kTipTooManyLabels);
    }
    ShowCount();
}

void GuildLabelWindow::ShowCount()
{
    m_TxtSelectCount->SetText(
        StringUtils::Format("{0}/{1}", static_cast<int32_t>(m_SelectedLabel.size()), kMostLabels));
}

} // namespace TansyGame
