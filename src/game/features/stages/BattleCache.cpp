#include "game/features/stages/BattleCache.h"

#include "engine/core/Clock.h"
#include "engine/core/Service.h"
#include "engine/platform/Json.h"
#include "engine/platform/Preferences.h"
#include "game/net/NetShell.h"
#include "kit/base/logging/LogFile.h"

#include <algorithm>
#include <atomic>
#include <concepts>
#include <limits>
#include <type_traits>

namespace TansyGame {

namespace {

using BattleCacheType = BattleArgs::Type;

/// Whether the last save's write failed. A disk that stays full fails every save, and only the first is worth a line.
std::atomic<bool> g_isSaveFailing = false;

/// What a save logs once its record is on the disk, or its write has failed.
constexpr Preferences::SaveNote kSaveNote{
    .written =
        [] {
            g_isSaveFailing = false;
            ULogFile::sharedInstance().Log(BattleCache::kSavedLine);
        },
    .failed =
        [](const char* what) {
            if (!g_isSaveFailing.exchange(true)) {
                ULogFile::sharedInstance().LogError("{0}{1}", BattleCache::kSaveFailedLine, what);
            }
        },
};

int32_t Int(const Value& object, std::string_view key)
{
    return static_cast<int32_t>(object[key].AsInteger());
}

/// A missing list reads as empty; anything else that is not a list throws.
const Value::List& ListOf(const Value& object, std::string_view key)
{
    static const Value::List kEmpty;
    const Value* found = object.Find(key);
    return found && !found->isNull() ? found->AsList() : kEmpty;
}

/// A part of the record, or the same read-only.
template <class T, class Part>
concept Of = std::same_as<std::remove_const_t<T>, Part>;

// The stored members of each part of the record, in their stored order and under their stored names. Writing and
// reading both walk these lists, so that the two cannot drift apart.

void EachField(Of<BattleCache::SkillCache> auto& skill, auto&& visit)
{
    visit("group", skill.group);
    visit("level", skill.level);
}

void EachField(Of<BattleCache::ItemCache> auto& item, auto&& visit)
{
    visit("Id", item.Id);
    visit("num", item.num);
}

void EachField(Of<SkillHurtData> auto& hurt, auto&& visit)
{
    visit("key", hurt.key);
    visit("showId", hurt.showId);
    visit("showType", hurt.showType);
    visit("hurt", hurt.hurt);
}

void EachField(Of<BattleCache::AdItemCache> auto& item, auto&& visit)
{
    visit("id", item.id);
    visit("count", item.count);
}

void EachField(Of<BattleCache> auto& record, auto&& visit)
{
    visit("itemScore", record.itemScore);
    visit("playerExp", record.playerExp);
    visit("useHealthbagCount", record.useHealthbagCount);
    visit("useBoomCount", record.useBoomCount);
    visit("playerLevel", record.playerLevel);
    visit("goldValue", record.goldValue);
    visit("skillList", record.skillList);
    visit("mainWeaponId", record.mainWeaponId);
    visit("mainWeaponLv", record.mainWeaponLv);
    visit("mainWeaponSkillGroup", record.mainWeaponSkillGroup);
    visit("passiveList", record.passiveList);
    visit("itemList", record.itemList);
    visit("hurtCache", record.hurtCache);
    visit("mapId", record.mapId);
    visit("mapType", record.mapType);
    visit("gameTime", record.gameTime);
    visit("killMonsterCount", record.killMonsterCount);
    visit("monsterScore", record.monsterScore);
    visit("reviveCount", record.reviveCount);
    visit("reviveByAdCount", record.reviveByAdCount);
    visit("reviveByAdIndex", record.reviveByAdIndex);
    visit("reviveByItmeIndex", record.reviveByItmeIndex);
    visit("gameWarId", record.gameWarId);
    visit("weaponIndex", record.weaponIndex);
    visit("adItemCaches", record.adItemCaches);
}

/// Numbers as a `Value` holds them: whole ones as 64-bit integers, the others as doubles.
void Write(Json::Writer& json, const auto& part)
{
    json.BeginMap();
    EachField(part, [&json]<class F>(const char* name, const F& field) {
        json.Key(name);
        if constexpr (std::is_integral_v<F>) {
            json.Integer(field);
        } else if constexpr (std::is_floating_point_v<F>) {
            json.Real(static_cast<double>(field));
        } else {
            json.BeginList();
            for (const auto& entry : field) {
                Write(json, entry);
            }
            json.EndList();
        }
    });
    json.EndMap();
}

/// What a save writes into, kept from one save to the next.
struct SaveBuffers {
    BattleCache record;
    std::string key;
    Json::Writer text;
};

SaveBuffers& Buffers()
{
    static SaveBuffers buffers;
    return buffers;
}

/// When the run's last save was stored, in ticks of 100 ns. It is the run's, as its clock is: a run started anew with
/// its clock at the start again, as each test's is, may reach its first save at the very tick of the last run's.
struct SaveThrottle {
    int64_t lastSave = 0;
};

/// `GetCacheKey` written into `key`; false, with an error, without a login.
bool WriteCacheKey(std::string& key)
{
    const std::string userId = NetShell::current().userId();
    if (userId.empty()) {
        ULogFile::sharedInstance().LogError(BattleCache::kNoUserLine);
        return false;
    }
    key.assign(BattleCache::BATTLE_CACHE_KEY).append("_").append(userId);
    return true;
}

/// Throws on a member that is missing or of the wrong kind; a missing list reads as empty.
template <class Part>
Part Read(const Value& json)
{
    Part part;
    EachField(part, [&json]<class F>(const char* name, F& field) {
        if constexpr (std::is_same_v<F, int32_t>) {
            field = Int(json, name);
        } else if constexpr (std::is_floating_point_v<F>) {
            field = static_cast<F>(json[name].AsReal());
        } else {
            for (const Value& entry : ListOf(json, name)) {
                field.push_back(Read<typename F::value_type>(entry));
            }
        }
    });
    return part;
}

} // namespace

bool BattleCache::IsResumable(BattleCacheType type)
{
    return type != BattleCacheType::GMTest && type != BattleCacheType::BossRush && type != BattleCacheType::Partner &&
           type != BattleCacheType::WarGame;
}

std::string BattleCache::GetCacheKey()
{
    std::string key;
    WriteCacheKey(key);
    return key;
}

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
    try {
        m_cache = MakeShared<BattleCache>(FromJson(stored));
        ULogFile::sharedInstance().Log("加载战斗数据");
    } catch (const std::exception& e) {
        ULogFile::sharedInstance().LogError("解析战斗缓存数据失败{0}", e.what());
        m_cache = nullptr;
    }
    return m_cache;
}

BattleCache& BattleCache::Snapshot()
{
    return Buffers().record;
}

void BattleCache::Save(const BattleCache& record)
{
    SaveBuffers& buffers = Buffers();
    const int64_t now = Clock::Nanoseconds() / 100;
    int64_t& lastSave = Service<SaveThrottle>().lastSave;
    if (now >= lastSave && now - lastSave < kSaveThrottleTicks) {
        return;
    }
    lastSave = now;
    if (!WriteCacheKey(buffers.key)) {
        return;
    }
    try {
        buffers.text.Clear();
        record.WriteJson(buffers.text);
        Preferences& prefs = Service<Preferences>();
        prefs.SetString(buffers.key, buffers.text.text());
        // The preferences' own thread writes the file and logs this save's lines there, off the fight's frame,
        // whose line would take from the heap.
        prefs.Save(kSaveNote);
    } catch (const std::exception& e) {
        ULogFile::sharedInstance().LogError("{0}{1}", BattleCache::kSaveFailedLine, e.what());
    }
}

void BattleCache::MakeRoom()
{
    SaveBuffers& buffers = Buffers();
    BattleCache& record = buffers.record;
    // A record with every list at its room and every number at its longest text, written once.
    constexpr size_t kListRoom = 32;
    constexpr int32_t kLongest = std::numeric_limits<int32_t>::min();
    constexpr double kLongestReal = -std::numeric_limits<double>::max() / 3;
    record = BattleCache{};
    record.skillList.assign(kListRoom, {.group = kLongest, .level = kLongest});
    record.passiveList.assign(kListRoom, {.group = kLongest, .level = kLongest});
    record.itemList.assign(kListRoom, {.Id = kLongest, .num = kLongest});
    record.hurtCache.assign(kListRoom,
                            {.key = kLongest, .showId = kLongest, .showType = kLongest, .hurt = kLongestReal});
    record.adItemCaches.assign(kListRoom, {.id = kLongest, .count = kLongest});
    EachField(record, []<class F>(const char*, F& field) {
        if constexpr (std::is_integral_v<F>) {
            field = kLongest;
        } else if constexpr (std::is_floating_point_v<F>) {
            field = -std::numeric_limits<F>::max() / 3;
        }
    });
    buffers.text.Clear();
    record.WriteJson(buffers.text);
    const size_t bytes = buffers.text.text().size();
    buffers.text.Clear();
    record.skillList.clear();
    record.passiveList.clear();
    record.itemList.clear();
    record.hurtCache.clear();
    record.adItemCaches.clear();
    if (NetShell::current().userId().empty()) {
        return;
    }
    WriteCacheKey(buffers.key);
    try {
        Service<Preferences>().MakeRoom(buffers.key, bytes);
    } catch (const std::exception& e) {
        // The first save then makes its room itself.
        ULogFile::sharedInstance().LogError("为战斗缓存预留空间失败{0}", e.what());
    }
}

void BattleCache::Clear()
{
    m_cache = nullptr;
    const std::string key = GetCacheKey();
    if (key.empty()) {
        return;
    }
    Preferences& prefs = Service<Preferences>();
    prefs.SetString(key, "");
    prefs.Save();
}

std::string BattleCache::ToJson() const
{
    Json::Writer json;
    WriteJson(json);
    return json.TakeText();
}

void BattleCache::WriteJson(Json::Writer& json) const
{
    Write(json, *this);
}

BattleCache BattleCache::FromJson(std::string_view text)
{
    const Value json = Json::Parse(text);
    if (!json.isMap()) {
        throw JsonError("a battle record is an object");
    }
    return Read<BattleCache>(json);
}

} // namespace TansyGame
