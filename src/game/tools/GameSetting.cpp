/*
 * Reads and writes the current player's integer settings in LocalPrefs through a cache in memory.
 * Get and Save build the stored key from the setting's name and the player's code, so that players
 * of one device do not share values. InitSetting empties the cache and reads the common settings
 * again. The language is kept apart, in the Language table.
 */
#include "game/tools/GameSetting.h"

#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "game/net/NetShell.h"
#include "game/tables/Language.h"
#include "game/tables/LanguageSet.h"
#include "kit/core/locale/LocalPrefs.h"
#include "kit/core/locale/Locale.h"
#include "kit/core/locale/Localization.h"

#include <unordered_map>

namespace TansyGame::GameSetting {

namespace {

/// The code of whoever plays before the first login.
constexpr std::string_view kUnknownPlayer = "*";

struct Cache {
    // Keys that differ only in case share one entry.
    std::unordered_map<std::string, int32_t, Text::CaseBlindHash, Text::CaseBlindEqual> values;
    /// Reused, so that reading a setting allocates nothing.
    std::string storedKey;
};

std::string PlayerCode()
{
    std::string code = LocalPrefs::GetString(kPlayerCodeTextKey, kUnknownPlayer);
    // The number is read only while no text code is stored. A number such as 42 is then saved as
    // the text "42", which later calls find directly.
    if (const int32_t number = code == kUnknownPlayer ? LocalPrefs::GetInt(kPlayerCodeKey) : 0; number != 0) {
        code = std::to_string(number);
        LocalPrefs::SetString(kPlayerCodeTextKey, code);
        LocalPrefs::Save();
    }
    return code;
}

/// Null when there is no player. Good until the next call.
const std::string* StoredKey(std::string_view key)
{
    const std::string code = PlayerCode();
    return code.empty() ? nullptr : &Service<Cache>().storedKey.assign(key).append(code);
}

} // namespace

int32_t Get(std::string_view key, int32_t defaultValue)
{
    const std::string* storedKey = StoredKey(key);
    if (!storedKey) {
        return defaultValue;
    }
    const auto [cached, isNew] = Service<Cache>().values.try_emplace(*storedKey);
    if (isNew) {
        // The default is cached like a stored value: after Get(key, 1) on an unsaved key, Get(key,
        // 0) still gives 1 until a Save or InitSetting.
        cached->second = LocalPrefs::GetInt(*storedKey, defaultValue);
    }
    return cached->second;
}

void Save(std::string_view key, int32_t value)
{
    const std::string* storedKey = StoredKey(key);
    if (!storedKey) {
        return;
    }
    Service<Cache>().values[*storedKey] = value;
    // HasKey lets a first save write even the value that GetInt gives for a missing key. An
    // unchanged value is not written again.
    if (!LocalPrefs::HasKey(*storedKey) || LocalPrefs::GetInt(*storedKey) != value) {
        LocalPrefs::SetInt(*storedKey, value);
        LocalPrefs::Save();
    }
}

void InitSetting()
{
    Service<Cache>().values.clear();
    for (const std::string_view isOnAtFirst :
         {SETTING_KEY_PLAY_SOUND, SETTING_KEY_PLAY_MUSIC, SETTING_KEY_PLAY_SHAKE_SCREEN, SETTING_KEY_SHOW_JOYSTICK}) {
        // This default must match that of the getters below, since the first one asked for is
        // cached.
        Get(isOnAtFirst, 1);
    }
    for (const std::string_view key : {SETTING_KEY_PLAY_SHAKE_DEVICE, SETTING_KEY_NEW_NOTICE, SETTING_KEY_SERVER_ID}) {
        Get(key);
    }
}

bool isPlayMusic()
{
    return Get(SETTING_KEY_PLAY_MUSIC, 1) > 0;
}

bool isPlaySound()
{
    return Get(SETTING_KEY_PLAY_SOUND, 1) > 0;
}

bool isScreenShake()
{
    return Get(SETTING_KEY_PLAY_SHAKE_SCREEN, 1) > 0;
}

bool isDeviceShake()
{
    return Get(SETTING_KEY_PLAY_SHAKE_DEVICE) > 0;
}

bool isShowJotstick()
{
    return Get(SETTING_KEY_SHOW_JOYSTICK, 1) > 0;
}

int32_t NewNotice()
{
    return Get(SETTING_KEY_NEW_NOTICE);
}

int32_t GetLanguage()
{
    return static_cast<int32_t>(DBConfig::Language::current());
}

void SetLanguage(int32_t lang)
{
    if (lang != GetLanguage()) {
        DBConfig::Language::SetCurrent(static_cast<OrvenKit::Language>(lang));
        NetShell::current().ChangeStateToLogin(true);
    }
}

List<int32_t> GetCurRegionLanguages()
{
    List<int32_t> ids;
    for (const Row<DBConfig::LanguageSet> row : DBConfig::LanguageSet::All()) {
        const auto language = ParseEnum<OrvenKit::Language>(row->EngineLanguage);
        // A row is offered when its language shares a bit with the region's mask, or when
        // EngineLanguage cannot be parsed. Testing the latter first keeps an empty optional from
        // being read.
        if (!language || (Localization::Helper::ConvertLanguageToMask(*language) & Locale::curLanguagesMask()) != 0) {
            ids.Add(row->id);
        }
    }
    return ids;
}

} // namespace TansyGame::GameSetting
