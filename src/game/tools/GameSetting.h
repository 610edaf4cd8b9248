#pragma once

#include "game/Game.h"
#include "kit/base/collections/List.h"

#include <string_view>

/// The player's settings: integers that last between runs, kept apart for each player of the device. Features may add
/// keys of their own. Main thread only.
namespace TansyGame::GameSetting {

inline constexpr std::string_view SETTING_KEY_PLAY_SOUND = "SETTING_KEY_PLAY_SOUND";
inline constexpr std::string_view SETTING_KEY_PLAY_MUSIC = "SETTING_KEY_PLAY_MUSIC";
inline constexpr std::string_view SETTING_KEY_PLAY_SHAKE_SCREEN = "SETTING_KEY_PLAY_SHAKE_SCREEN";
inline constexpr std::string_view SETTING_KEY_PLAY_SHAKE_DEVICE = "SETTING_KEY_PLAY_SHAKE_DEVICE";
inline constexpr std::string_view SETTING_KEY_SHOW_JOYSTICK = "SETTING_KEY_SHOW_JOYSTICK";
inline constexpr std::string_view SETTING_KEY_NEW_NOTICE = "SETTING_KEY_NEW_NOTICE";
inline constexpr std::string_view SETTING_KEY_SERVER_ID = "SETTING_KEY_SERVER_ID";
inline constexpr std::string_view SETTING_KEY_ShOW_DAILYCHALLENGE_TIME = "SETTING_KEY_ShOW_DAILYCHALLENGE_TIME";
inline constexpr std::string_view GOGLE_EVALUATE_TAG = "GOGLE_EVALUATE_TAG";

/// Followed by a draw's id: whether the player skips the animation of that draw.
inline constexpr std::string_view kSkipDrawAnimationKey = "_SKIP_GACHA_ANIMA";

/// The preferences that tell whose settings count. The player's manager writes both; an empty text means nobody's, and
/// nothing is then saved.
inline constexpr std::string_view kPlayerCodeKey = "_PLYAER_CODE";
inline constexpr std::string_view kPlayerCodeTextKey = "_PLYAER_CODE_AS_STRING";

int32_t Get(std::string_view key, int32_t defaultValue = 0);
void Save(std::string_view key, int32_t value);
/// Forgets what has been read, for the next player.
void InitSetting();

bool isPlayMusic();
bool isPlaySound();
bool isScreenShake();
bool isDeviceShake();
bool isShowJotstick();
int32_t NewNotice();

/// The number of an OrvenKit::Language. Setting another one returns to the login.
int32_t GetLanguage();
void SetLanguage(int32_t lang);
/// The ids of the rows of LanguageSet that the region offers.
List<int32_t> GetCurRegionLanguages();

} // namespace TansyGame::GameSetting
