#pragma once

#include "engine/core/Shared.h"
#include "game/Game.h"
#include "game/features/stages/BattleArgs.h"
#include "game/features/stages/SkillHurtData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Json {
class Writer;
}

namespace TansyGame {

/// The resume record: a snapshot of a running battle kept in the preferences under the player's key, so that a battle
/// the application left before its result can be offered again at the next start and restored. Main thread only.
///
/// The stored text is one JSON object with a member for each field below, in this order and under these names.
class BattleCache {
public:
    struct SkillCache {
        int32_t group = 0;
        int32_t level = 0;
    };
    struct ItemCache {
        int32_t Id = 0;
        int32_t num = 0;
    };
    using SkillHurtData = TansyGame::SkillHurtData;
    struct AdItemCache {
        int32_t id = 0;
        /// Uses left.
        int32_t count = 0;
    };

    static constexpr const char* BATTLE_CACHE_KEY = "battle_cache_key";
    /// A save within so many ticks of 100 ns of the last one is dropped.
    static constexpr int64_t kSaveThrottleTicks = 20;
    /// What a resumed battle replays of the time before the snapshot, in seconds.
    static constexpr float kResumeRewindSeconds = 10;
    /// What a save logs once its record is on the disk.
    static constexpr std::string_view kSavedLine = "保存战斗数据成功";
    /// What a save logs, before the failure's own text, when its record could not be written: once, until a save
    /// succeeds again.
    static constexpr std::string_view kSaveFailedLine = "战斗缓存数据保存失败";
    /// The error of a save or a key asked for without a logged-in player, whose id names the key.
    static constexpr std::string_view kNoUserLine = "无法获取用户ID";

    int32_t itemScore = 0;
    int32_t playerExp = 0;
    int32_t useHealthbagCount = 0;
    int32_t useBoomCount = 0;
    int32_t playerLevel = 0;
    int32_t goldValue = 0;
    std::vector<SkillCache> skillList;
    int32_t mainWeaponId = 0;
    int32_t mainWeaponLv = 0;
    int32_t mainWeaponSkillGroup = 0;
    std::vector<SkillCache> passiveList;
    std::vector<ItemCache> itemList;
    std::vector<SkillHurtData> hurtCache;
    /// The battle's configuration id, not its map.
    int32_t mapId = 0;
    /// A `BattleArgs::Type`.
    int32_t mapType = 0;
    /// Seconds of battle, less the rewind.
    float gameTime = 0;
    int32_t killMonsterCount = 0;
    int32_t monsterScore = 0;
    int32_t reviveCount = 0;
    int32_t reviveByAdCount = 0;
    int32_t reviveByAdIndex = 0;
    int32_t reviveByItmeIndex = 0;
    int32_t gameWarId = 0;
    int32_t weaponIndex = 0;
    std::vector<AdItemCache> adItemCaches;

    /// "battle_cache_key_<user id>"; empty, with an error, without a login.
    static std::string GetCacheKey();
    /// The record in memory, else the stored one, parsed and kept; null when there is none or it does not parse.
    static Shared<BattleCache> Get();
    /// The record that the battle writes itself over before each save, with the room that `MakeRoom` gave it.
    static BattleCache& Snapshot();
    /// Stores the running battle's record, as the battle wrote it over `Snapshot()`, unless it was saved a moment ago.
    /// Its key and its text are kept for the next save, which a battle makes at each of the hero's levels and as its
    /// boss comes, in the frames of the fight; the preferences write the file on their own thread, so the frame doesn't
    /// wait for the disk.
    static void Save(const BattleCache& record);
    /// Makes what a save writes into, as the battle begins: the record's lists with room for more than a battle
    /// gathers, its text's writer and the preferences with room for the text of such a record at its longest. The first
    /// save, at the hero's first level, took some thirty allocations in the frame of the level's choice.
    static void MakeRoom();
    /// Whether a battle of this kind can be taken up again from its record.
    static bool IsResumable(BattleArgs::Type type);
    /// Forgets the record in memory and in the preferences.
    static void Clear();

    std::string ToJson() const;
    /// The same text, written into `json`.
    void WriteJson(Engine::Json::Writer& json) const;
    /// Throws on text that is not such a record.
    static BattleCache FromJson(std::string_view text);

private:
    static inline Shared<BattleCache> m_cache;
};

} // namespace TansyGame
