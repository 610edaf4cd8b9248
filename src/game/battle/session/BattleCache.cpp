/*
 * Keeps a snapshot of a running battle as JSON text in the preferences, under a key of its own for
 * each user. Save gathers the values from the live scene into a fresh record and writes its text;
 * Get parses the stored text once and afterwards hands out the record held in `m_cache`. Clear
 * drops both. ToJson and FromJson define the stored format together, so a field added to one has
 * to be added to the other under the same key.
 */
#include "game/battle/session/BattleCache.h"

#include "engine/core/Clock.h"
#include "engine/core/Service.h"
#include "engine/platform/Json.h"
#include "engine/platform/Preferences.h"
#include "game/battle/session/AdItem.h"
#include "game/battle/session/BattleScene.h"
#include "game/battle/timeline/MapTimeLineController.h"
#include "game/shell/states/LoginState.h"
#include "game/units/CharacterUnit.h"
#include "game/units/EquipUnit.h"
#include "game/units/PlayerUnit.h"
#include "game/units/skills/SkillDefines.h"
#include "kit/base/logging/LogFile.h"

#include <algorithm>

namespace TansyGame {

namespace {

using Type = BattleArgs::Type;

void Log(const auto&... message)
{
    ULogFile::sharedInstance().Log(message...);
}

void LogError(const auto&... message)
{
    ULogFile::sharedInstance().LogError(message...);
}

// Battles of the listed types are not saved. The test names the exceptions, so a newly added type
// is saved unless it is listed here.
bool IsResumable(Type type)
{
    return type != Type::GMTest && type != Type::BossRush && type != Type::Partner && type != Type::WarGame;
}

Value SkillsToJson(const std::vector<BattleCache::SkillCache>& skills)
{
    // Starts as an explicit list, so a hero without skills still yields a list and not an unset
    // value.
    Value list{Value::List{}};
    for (const BattleCache::SkillCache& skill : skills) {
        Value item;
        item.Set("group", skill.group);
        item.Set("level", skill.level);
        list.Add(std::move(item));
    }
    return list;
}

int32_t Int(const Value& object, std::string_view key)
{
    return static_cast<int32_t>(object[key].AsInteger());
}

/// A missing list reads as empty; anything else that is not a list throws.
const Value::List& ListOf(const Value& object, std::string_view key)
{
    // Static because a reference to it is returned. In the other case the reference points into
    // `object`, which must outlive its use.
    static const Value::List kEmpty;
    const Value* found = object.Find(key);
    return found && !found->isNull() ? found->AsList() : kEmpty;
}

std::vector<BattleCache::SkillCache> SkillsFromJson(const Value& object, std::string_view key)
{
    std::vector<BattleCache::SkillCache> skills;
    for (const Value& item : ListOf(object, key)) {
        skills.push_back({.group = Int(item, "group"), .level = Int(item, "level")});
    }
    return skills;
}

} // namespace

// Returns an empty key when no user is known, and callers take that as a reason to do nothing. For
// user id 42 the key is the constant followed by `_42`.
std::string BattleCache::GetCacheKey()
{
    std::string account;
    std::string userId;
    if (!LoginState::GetContext(account, userId) || userId.empty()) {
        LogError("无法获取用户ID");
        return {};
    }
    return std::string(BATTLE_CACHE_KEY) + "_" + userId;
}

// Null means that no user is known, nothing is stored or the text could not be read. None of these
// outcomes is remembered, so the next call tries again.
Shared<BattleCache> BattleCache::Get()
{
    if (m_cache) {
        return m_cache;
    }
    const std::string key = GetCacheKey();
    if (key.empty()) {
        return nullptr;
    }
    const std::string stored = Service<Preferences>().GetString(key);
    if (stored.empty()) {
        return nullptr;
    }
    // Catches malformed text as well as the errors that FromJson throws for a wrong shape. A
    // damaged record then costs the player the resume and does not stop the game.
    try {
        m_cache = MakeShared<BattleCache>(FromJson(stored));
        Log("加载战斗数据");
    } catch (const std::exception& e) {
        LogError("解析战斗缓存数据失败{0}", e.what());
        m_cache = nullptr;
    }
    return m_cache;
}

// May be called often: it returns early unless a resumable battle is running with a living hero
// and the throttle interval has passed. The record in `m_cache` is not touched, only the stored
// text.
void BattleCache::Save()
{
    // The checks run from the scene inwards, since each later one dereferences what an earlier one
    // has tested. With a dead hero nothing is written, which leaves the last stored record as it
    // was.
    const Ref<BattleScene> scene = BattleScene::TryGet();
    if (!scene || !scene->player() || scene->player()->isDead() || !scene->battleArgs() ||
        !IsResumable(scene->battleArgs()->type)) {
        return;
    }
    // Counts in units of 100 nanoseconds, the unit in which the throttle must be given: one second
    // is 10,000,000.
    const int64_t now = Clock::Nanoseconds() / 100;
    if (now - m_lastSaveTime < kSaveThrottleTicks) {
        return;
    }
    // Stamped before the key is known and the text written, so an attempt that fails also waits
    // out the interval before the next one.
    m_lastSaveTime = now;
    const std::string key = GetCacheKey();
    if (key.empty()) {
        return;
    }

    BattleCache record;
    const BattleArgs& args = *scene->battleArgs();
    record.itemScore = scene->itemScore();
    record.useHealthbagCount = scene->useHealthbagCount();
    record.useBoomCount = scene->useBoomCount();
    const PlayerUnit& hero = *scene->player();
    record.playerExp = hero.expValue();
    record.playerLevel = hero.level();
    record.goldValue = hero.goldCount();
    for (const Shared<ISkill>& skill : hero.GetSkillList(SkillUseType::Active)) {
        record.skillList.push_back({.group = skill->group(), .level = skill->level()});
    }
    for (const Shared<ISkill>& skill : hero.GetSkillList(SkillUseType::Passive)) {
        record.passiveList.push_back({.group = skill->group(), .level = skill->level()});
    }
    // Without a main weapon the three weapon fields keep the record's defaults.
    if (const Shared<EquipUnit> weapon = hero.mainWeapon()) {
        record.mainWeaponId = weapon->id();
        record.mainWeaponLv = weapon->level();
        record.mainWeaponSkillGroup = weapon->skillGroup();
    }
    for (const auto& [itemId, count] : hero.itemIncome()) {
        record.itemList.push_back({.Id = itemId, .num = count});
    }
    // The map's own key is not stored separately, because each entry carries its key.
    for (const auto& [key, hurt] : hero.skillHurtSummary()) {
        record.hurtCache.push_back(
            {.key = hurt.key, .showId = hurt.showId, .showType = hurt.showType, .hurt = hurt.hurt});
    }
    record.mapId = args.cfgId;
    record.mapType = static_cast<int32_t>(args.type);
    // The stored time is set back, so a resumed battle repeats its last moments. A battle younger
    // than the rewind is stored as 0 and not as a negative time.
    record.gameTime = std::max(scene->gameTime() - kResumeRewindSeconds, 0.0F);
    record.killMonsterCount = scene->monsterKilledCount();
    record.monsterScore = scene->monsterScore();
    record.reviveCount = scene->reviveCount;
    record.reviveByAdCount = scene->reviveByAdCount;
    record.reviveByAdIndex = scene->reviveByAdIndex;
    record.reviveByItmeIndex = scene->reviveByItmeIndex;
    record.gameWarId = scene->curWarGameId();
    record.weaponIndex = scene->weaponIndex;
    // Only the uses left are kept; a running cool-down is not part of the record.
    for (const Shared<AdItem>& item : scene->adItems()) {
        record.adItemCaches.push_back({.id = item->id(), .count = item->adCount()});
    }

    // A failure to write or serialize is logged and swallowed, so the battle goes on without a new
    // record.
    try {
        Preferences& prefs = Service<Preferences>();
        prefs.SetString(key, record.ToJson());
        prefs.Save();
        Log("保存战斗数据成功");
    } catch (const std::exception& e) {
        LogError("战斗缓存数据保存失败{0}", e.what());
    }
}

void BattleCache::Clear()
{
    // Dropped before the key is looked up, so the record in memory goes even when no user is
    // known.
    m_cache = nullptr;
    const std::string key = GetCacheKey();
    if (key.empty()) {
        return;
    }
    Preferences& prefs = Service<Preferences>();
    prefs.SetString(key, "");
    prefs.Save();
}

// The key strings are the format of records already on the device. Renaming one makes FromJson
// miss that field in a record stored earlier.
std::string BattleCache::ToJson() const
{
    Value json;
    json.Set("itemScore", itemScore);
    json.Set("playerExp", playerExp);
    json.Set("useHealthbagCount", useHealthbagCount);
    json.Set("useBoomCount", useBoomCount);
    json.Set("playerLevel", playerLevel);
    json.Set("goldValue", goldValue);
    json.Set("skillList", SkillsToJson(skillList));
    json.Set("mainWeaponId", mainWeaponId);
    json.Set("mainWeaponLv", mainWeaponLv);
    json.Set("mainWeaponSkillGroup", mainWeaponSkillGroup);
    json.Set("passiveList", SkillsToJson(passiveList));
    Value items{Value::List{}};
    for (const ItemCache& item : itemList) {
        Value entry;
        // Spelled with a capital here but in lower case for the advert items below; FromJson uses
        // the same two spellings.
        entry.Set("Id", item.Id);
        entry.Set("num", item.num);
        items.Add(std::move(entry));
    }
    json.Set("itemList", std::move(items));
    Value hurts{Value::List{}};
    for (const SkillHurtData& hurt : hurtCache) {
        Value entry;
        entry.Set("key", hurt.key);
        entry.Set("showId", hurt.showId);
        entry.Set("showType", hurt.showType);
        entry.Set("hurt", hurt.hurt);
        hurts.Add(std::move(entry));
    }
    json.Set("hurtCache", std::move(hurts));
    json.Set("mapId", mapId);
    json.Set("mapType", mapType);
    json.Set("gameTime", gameTime);
    json.Set("killMonsterCount", killMonsterCount);
    json.Set("monsterScore", monsterScore);
    json.Set("reviveCount", reviveCount);
    json.Set("reviveByAdCount", reviveByAdCount);
    json.Set("reviveByAdIndex", reviveByAdIndex);
    json.Set("reviveByItmeIndex", reviveByItmeIndex);
    json.Set("gameWarId", gameWarId);
    json.Set("weaponIndex", weaponIndex);
    Value adItems{Value::List{}};
    for (const AdItemCache& item : adItemCaches) {
        Value entry;
        entry.Set("id", item.id);
        entry.Set("count", item.count);
        adItems.Add(std::move(entry));
    }
    json.Set("adItemCaches", std::move(adItems));
    return Json::Write(json);
}

// Throws on text that is not JSON, on a top level that is not an object and on a list field
// holding something else. Get is where these errors end. Fields are looked up by key, so their
// order in the text does not matter.
BattleCache BattleCache::FromJson(std::string_view text)
{
    const Value json = Json::Parse(text);
    // Text such as `[1]` is valid JSON but has no fields to read.
    if (!json.isMap()) {
        throw JsonError("a battle record is an object");
    }
    BattleCache record;
    record.itemScore = Int(json, "itemScore");
    record.playerExp = Int(json, "playerExp");
    record.useHealthbagCount = Int(json, "useHealthbagCount");
    record.useBoomCount = Int(json, "useBoomCount");
    record.playerLevel = Int(json, "playerLevel");
    record.goldValue = Int(json, "goldValue");
    record.skillList = SkillsFromJson(json, "skillList");
    record.mainWeaponId = Int(json, "mainWeaponId");
    record.mainWeaponLv = Int(json, "mainWeaponLv");
    record.mainWeaponSkillGroup = Int(json, "mainWeaponSkillGroup");
    record.passiveList = SkillsFromJson(json, "passiveList");
    for (const Value& item : ListOf(json, "itemList")) {
        record.itemList.push_back({.Id = Int(item, "Id"), .num = Int(item, "num")});
    }
    // The damage is read as a real number, unlike the ids beside it, so its fraction survives.
    for (const Value& item : ListOf(json, "hurtCache")) {
        record.hurtCache.push_back({.key = Int(item, "key"),
                                    .showId = Int(item, "showId"),
                                    .showType = Int(item, "showType"),
                                    .hurt = item["hurt"].AsReal()});
    }
    record.mapId = Int(json, "mapId");
    record.mapType = Int(json, "mapType");
    record.gameTime = static_cast<float>(json["gameTime"].AsReal());
    record.killMonsterCount = Int(json, "killMonsterCount");
    record.monsterScore = Int(json, "monsterScore");
    record.reviveCount = Int(json, "reviveCount");
    record.reviveByAdCount = Int(json, "reviveByAdCount");
    record.reviveByAdIndex = Int(json, "reviveByAdIndex");
    record.reviveByItmeIndex = Int(json, "reviveByItmeIndex");
    record.gameWarId = Int(json, "gameWarId");
    record.weaponIndex = Int(json, "weaponIndex");
    // A record that lacks this list still loads, with no advert items.
    for (const Value& item : ListOf(json, "adItemCaches")) {
        record.adItemCaches.push_back({.id = Int(item, "id"), .count = Int(item, "count")});
    }
    return record;
}

} // namespace TansyGame
