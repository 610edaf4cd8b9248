/*
 * Lists the languages of the region as toggles, with the one in use switched on, and asks before
 * changing it. A toggle switched on by the player leads to OnSwitchedOn, whose dialog either
 * stores the new language or runs ShowLanguages again. That second run rebuilds the marks from the
 * stored setting, so a refused choice leaves no trace in the list.
 */
#include "game/ui/settings/LanguageSelectWindow.h"

#include "engine/core/types/Enum.h"
#include "game/tables/LanguageSet.h"
#include "game/tools/GameSetting.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "kit/core/locale/Language.h"

namespace TansyGame {

namespace {

constexpr int32_t kTextLanguage = 3600007;
constexpr int32_t kTextSwitchLanguage = 1000166;

} // namespace

ENGINE_REGISTER(LanguageSelectWindow)
{
    ENGINE_FIELDS(m_LanguageList);
}

void LanguageSelectWindow::OnBeforeOpen()
{
    ShowLanguages();
}

void LanguageSelectWindow::ShowLanguages()
{
    const int32_t current = GameSetting::GetLanguage();
    const List<int32_t> ids = GameSetting::GetCurRegionLanguages();
    Ref<Toggle> selected;
    // The callback holds its locals by reference and the result is read straight after, so the
    // cells must be filled before SetListData returns.
    m_LanguageList->SetListData(ids.Count(), [&](int32_t index, Ref<Transform> cell) {
        const Row<DBConfig::LanguageSet> row = DBConfig::LanguageSet::Get(ids[index]);
        cell->Find("Label")->GetComponent<UIText>()->SetText(row->Language);
        const auto language = ParseEnum<OrvenKit::Language>(row->EngineLanguage);
        // A name in the table that matches no engine language becomes -1. Its row still shows its
        // label, but the handler below ignores it.
        const int32_t value = language ? static_cast<int32_t>(*language) : -1;
        const Ref<Toggle> toggle = cell->GetComponent<Toggle>();
        // Switched off without a word, so that the list opens on the language in use and asks nothing.
        toggle->SetOnSilently(false);
        if (value == current) {
            selected = toggle;
        }
        UIExtension::OnValueChangeSet(toggle, [this, value](bool isOn) {
            if (isOn && value >= 0) {
                OnSwitchedOn(value);
            }
        });
    });
    // When no row matches the stored language, the first one is marked. That is for the eye only:
    // the setting is not changed, and picking another row still asks.
    if (!selected && m_LanguageList->transform()->childCount() > 0) {
        selected = m_LanguageList->transform()->child(0)->GetComponent<Toggle>();
    }
    if (selected) {
        selected->SetOnSilently(true);
    }
}

void LanguageSelectWindow::OnSwitchedOn(int32_t language)
{
    // Choosing the language already in use needs no dialog.
    if (language == GameSetting::GetLanguage()) {
        return;
    }
    // A player who thinks better of it keeps the language in use, and the list shows it chosen again.
    CommonUtils::OpenConfirmWindow(
        DBConfig::Language::GetString(kTextLanguage), DBConfig::Language::GetString(kTextSwitchLanguage),
        DBConfig::Language::GetString(UITexts::kDialogOk), DBConfig::Language::GetString(UITexts::kDialogCancel),
        [language] { GameSetting::SetLanguage(language); }, {this, &LanguageSelectWindow::ShowLanguages},
        ConfirmType::YesOrNo);
}

} // namespace TansyGame
