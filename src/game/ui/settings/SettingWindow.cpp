/*
 * The settings page: five on/off switches, and buttons that lead to pages, other windows or the
 * login. What stays the same is wired once in OnAwake, while OnEnabled reads again what may have
 * changed: the stored switches, the player's id, the language and the follow reward. Each switch
 * goes through SetSetting, which shows the stored state and hands a press to a callback that saves
 * it and applies any effect. While the window is open, a player signal redraws the follow reward.
 */
#include "game/ui/settings/SettingWindow.h"

#include "engine/animation/Sequencer.h"
#include "engine/core/Text.h"
#include "engine/core/types/Enum.h"
#include "engine/platform/Device.h"
#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/guides/CondType.h"
#include "game/guides/RedPointSystem.h"
#include "game/login/LoginFlow.h"
#include "game/net/NetShell.h"
#include "game/signals/BattleSignals.h"
#include "game/signals/PlayerSignals.h"
#include "game/signals/Sig.h"
#include "game/tables/LanguageSet.h"
#include "game/tables/system/Global.h"
#include "game/tools/AudioAPIWrapper.h"
#include "game/tools/GameSetting.h"
#include "game/tools/UITexts.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/ItemRows.h"

namespace TansyGame {

namespace {

constexpr int32_t kTextCopied = 1000180;
constexpr int32_t kTextPlayerId = 1000176;
constexpr int32_t kOn = 1;
constexpr int32_t kOff = 0;

// A missing child, or one without a sequencer, is passed over: the switch then works without its
// animation.
void Play(Ref<Transform> obj, std::string_view sequence)
{
    if (const Ref<Transform> node = obj->Find(sequence)) {
        if (const Ref<Sequencer> sequencer = node->GetComponent<Sequencer>()) {
            sequencer->Replay();
        }
    }
}

// Null when there is no such child.
Ref<Button> ButtonOf(Ref<Transform> obj, std::string_view name)
{
    const Ref<Transform> node = obj->Find(name);
    return node ? node->GetComponent<Button>() : nullptr;
}

} // namespace

ENGINE_REGISTER(SettingWindow)
{
    ENGINE_FIELDS(m_SoundSetting, m_MusicSetting, m_ShakeScreenSetting, m_ShakeDeviceSetting, m_JoystickSetting,
                  m_BtnLaunguge, m_Language, m_BtnClearData, m_BtnCopyID, m_PlayerId, m_Version, m_BtnPrivacyPolicy,
                  m_BtnQuit, m_BtnCode, m_BtnConcern, m_ConcernReward);
}

void SettingWindow::OnAwake()
{
    UIExtension::OnClickSet(m_BtnPrivacyPolicy,
                            [] { CommonUtils::OpenPage(DBConfig::Global::GetStringValue("PrivacyAgreement")); });
    UIExtension::OnClickSet(m_BtnQuit, [this] {
        Close();
        NetShell::current().ChangeStateToLogin(true);
    });
    UIExtension::OnClickSet(m_BtnCopyID, {this, &SettingWindow::CopyId});
    UIExtension::OnClickSet(m_BtnLaunguge,
                            [] { CommonUtils::GetWindowManager()->Open(WindowIDsStatic::LanguageSelectWindow()); });
    UIExtension::OnClickSet(m_BtnClearData,
                            [] { CommonUtils::GetWindowManager()->Open(WindowIDsStatic::ClearDataWindow()); });
    // The reward is for following the page: one that did not open has not been followed. Once taken, the page still
    // opens, and nothing is asked.
    UIExtension::OnClickSet(m_BtnConcern, [] {
        CommonUtils::OpenPage(DBConfig::Global::GetStringValue("AboutUs"), [] {
            // Read when the page has opened, not at the click, so a reward taken in between is not
            // asked for twice. The same flag decides in SetConcernReward whether the reward is
            // shown.
            if (NetPlayer::sharedInstance().isAttentionTo()) {
                NetPlayer::sharedInstance().RequestPayAttentionToReward();
            }
        });
    });
    UIExtension::OnClickSet(m_BtnCode, [] { CommonUtils::GetWindowManager()->Open(WindowIDsStatic::CodeWindow()); });
    m_Version->SetText(DBConfig::Language::GetStringFormat(UITexts::kVersion, LoginFlow::fullVersion()));
    RedPointSystem::sharedInstance().BindRedPointPara(m_BtnConcern->transform(), CondType::FollowUs, SValue::Ctor(0));
}

void SettingWindow::OnEnabled()
{
    // With a single language there is nothing to choose, so the button is hidden.
    m_BtnLaunguge->sceneObject()->SetActive(GameSetting::GetCurRegionLanguages().Count() > 1);

    SetSetting(m_SoundSetting, GameSetting::SETTING_KEY_PLAY_SOUND,
               [](int32_t value) { Save(GameSetting::SETTING_KEY_PLAY_SOUND, value); });
    // Saved before the music is started or stopped, so that whatever reads the setting from there
    // on finds the new value.
    SetSetting(m_MusicSetting, GameSetting::SETTING_KEY_PLAY_MUSIC, [](int32_t value) {
        Save(GameSetting::SETTING_KEY_PLAY_MUSIC, value);
        if (value == kOn) {
            AudioAPIWrapper::ReplayMusic();
        } else {
            AudioAPIWrapper::StopMusic();
        }
    });
    SetSetting(m_ShakeScreenSetting, GameSetting::SETTING_KEY_PLAY_SHAKE_SCREEN,
               [](int32_t value) { Save(GameSetting::SETTING_KEY_PLAY_SHAKE_SCREEN, value); });
    SetSetting(m_ShakeDeviceSetting, GameSetting::SETTING_KEY_PLAY_SHAKE_DEVICE,
               [](int32_t value) { Save(GameSetting::SETTING_KEY_PLAY_SHAKE_DEVICE, value); });
    SetSetting(m_JoystickSetting, GameSetting::SETTING_KEY_SHOW_JOYSTICK, [](int32_t value) {
        Save(GameSetting::SETTING_KEY_SHOW_JOYSTICK, value);
        // Raised after the save, for listeners that read the setting when they hear it.
        Sig().Battle.RefreshJoystickShow.Raise();
    });

    // CopyId takes the code back out of this text, so the format must keep a ":" before the code,
    // and no other ":" ahead of it.
    m_PlayerId->SetText(
        DBConfig::Language::GetStringFormat(kTextPlayerId, NetPlayer::sharedInstance().playerData().code));
    ShowLanguage();
    SetConcernReward();
}

void SettingWindow::OnBeforeOpen()
{
    // Lets the reward disappear as soon as it has been taken, without the window being opened
    // again.
    WhileOpen(Sig().Player.AttentionTo.Subscribe(this, &SettingWindow::SetConcernReward));
}

// The two buttons are named after the state they show, not the one they ask for: pressing "on"
// switches off. With 1 stored, "_OnAnima" plays first; a press on "on" then passes 0 to the
// callback and plays "_OffAnima", and "off" does the reverse.
void SettingWindow::SetSetting(Ref<Transform> obj, std::string_view key, std::function<void(int32_t)> onValueChange)
{
    // A switch that was never touched counts as on. A stored value other than 1 is shown as off.
    const int32_t value = GameSetting::Get(key, kOn);
    Play(obj, value == kOn ? "_OnAnima" : "_OffAnima");
    // The handler runs long after this call has returned, so it holds its own copies of the node
    // and the callback.
    UIExtension::OnClickSet(ButtonOf(obj, "on"), [obj, onValueChange] {
        onValueChange(kOff);
        Play(obj, "_OffAnima");
    });
    UIExtension::OnClickSet(ButtonOf(obj, "off"), [obj, onValueChange] {
        onValueChange(kOn);
        Play(obj, "_OnAnima");
    });
}

void SettingWindow::Save(std::string_view key, int32_t value)
{
    GameSetting::Save(key, value);
}

void SettingWindow::CopyId()
{
    // The line reads "ID:<code>"; a line without a ":" holds nothing to copy.
    const std::string line = m_PlayerId->text();
    // In "ID: 12345" the colon is at 2, so the text from 3 on is " 12345", and trimming leaves
    // "12345" for the clipboard.
    const size_t colon = line.find(':');
    if (colon == std::string::npos) {
        return;
    }
    Engine::Device::current().SetClipboard(Engine::Text::Trim(std::string_view(line).substr(colon + 1)));
    CommonUtils::ShowTips(kTextCopied);
}

void SettingWindow::ShowLanguage()
{
    // The table names languages by the engine's enum names, so the two are compared as text. If no
    // row matches, the label keeps what it had.
    const std::string_view current = EnumName(DBConfig::Language::current());
    for (const Row<DBConfig::LanguageSet> row : DBConfig::LanguageSet::All()) {
        if (row->EngineLanguage == current) {
            m_Language->SetText(row->Language);
            return;
        }
    }
}

void SettingWindow::SetConcernReward()
{
    const bool isShow = NetPlayer::sharedInstance().isAttentionTo();
    m_ConcernReward->sceneObject()->SetActive(isShow);
    const TArrayView<int32_t> reward = DBConfig::Global::GetIntArrayValue("FollowUs");
    // SetData needs two numbers. With fewer, the row is not filled and keeps its earlier content.
    if (isShow && reward.Length() >= 2) {
        m_ConcernReward->SetData(reward[0], reward[1]);
    }
}

} // namespace TansyGame
