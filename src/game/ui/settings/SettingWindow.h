#pragma once

#include "engine/core/Event.h"
#include "game/ui/framework/UIWindow.h"

#include <functional>
#include <string_view>

namespace TansyGame {

class SimpleItem;

/// The lobby's settings: five switches that each player keeps, the player's id with a copy button, the version and
/// the language, and the ways to the language choice, the gift code, the data deletion, the privacy and follow-us
/// pages and back to the login. Opened from its button on the lobby's settings bar.
class SettingWindow final : public UIWindow {
    ENGINE_TYPE(SettingWindow, UIWindow);

protected:
    void OnAwake() override;
    void OnEnabled() override;
    void OnBeforeOpen() override;

private:
    /// A switch is a node with the buttons "on" and "off", of which one shows, and the sequences "_OnAnima" and
    /// "_OffAnima" that bring it into either look.
    static void SetSetting(Ref<Transform> obj, std::string_view key, std::function<void(int32_t)> onValueChange);
    static void Save(std::string_view key, int32_t value);
    void SetConcernReward();
    void CopyId();
    void ShowLanguage();

    Ref<Transform> m_SoundSetting;
    Ref<Transform> m_MusicSetting;
    Ref<Transform> m_ShakeScreenSetting;
    Ref<Transform> m_ShakeDeviceSetting;
    Ref<Transform> m_JoystickSetting;
    Ref<Button> m_BtnLaunguge;
    Ref<UIText> m_Language;
    Ref<Button> m_BtnClearData;
    Ref<Button> m_BtnCopyID;
    Ref<UIText> m_PlayerId;
    Ref<UIText> m_Version;
    Ref<Button> m_BtnPrivacyPolicy;
    Ref<Button> m_BtnQuit;
    Ref<Button> m_BtnCode;
    Ref<Button> m_BtnConcern;
    Ref<SimpleItem> m_ConcernReward;
};

} // namespace TansyGame
