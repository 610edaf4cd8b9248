/*
 * Loads the sprite and atlas databases with their variant patches, turns a sprite name into a full
 * key, and counts references by that key. Lookups by sheet and by group share Search, which fixes
 * the order of banks and patches. AddRef and Release first pass their key through Resolve, so a
 * loosely given key and the full one meet in the same cache entry. The current variant steers only
 * the search, as the patches of all variants in the group are loaded together.
 */
#include "kit/core/assets/sprites/SpriteManager.h"

#include "engine/core/Text.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/core/assets/AssetRootText.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/services/GlobalStatus.h"

#include <algorithm>

namespace OrvenKit {

namespace {

/// Null for a file that is missing or empty.
Value ReadJson(const std::string& fullPath)
{
    const AssetRootText file = AssetRootText::Read(fullPath);
    ULogFile::sharedInstance().Log(file.fromPackage ? "SpriteManager: load text from package: '{0}'"
                                                    : "SpriteManager: load text from file: '{0}'",
                                   file.source);
    // Repeated names are kept in the parsed value, so that SpriteBank meets them and can throw.
    return file.text.empty() ? Value() : Json::Parse(file.text, Json::Duplicates::Keep);
}

std::string SpriteManagerStemOf(const std::string& path)
{
    return std::filesystem::path(path).stem().string();
}

void Report(bool asError, std::string_view format, std::string_view what, const SpriteBank& bank)
{
    // Needs its name: an unnamed scope object would end with this statement, before the logging.
    const ULogFile::EnableStackTraceScope noStackTraces(0);
    if (asError) {
        ULogFile::sharedInstance().LogError(format, what, bank.name());
    } else {
        ULogFile::sharedInstance().Log(format, what, bank.name());
    }
}

bool SheetExists(std::string_view path)
{
    // Until existence can be told, each sheet passes as present; otherwise validating too early
    // would empty the banks.
    const bool canTell = (ABMApi::loaded() && ABMApi::GetAssetBundleManifest()) ||
                         (EngineUtils::isEditor() && ProjectPath::IsMainProject());
    return !canTell || AssetLoader::Exists(path);
}

void Validate(SpriteBank& bank, bool report, bool asError, std::span<const std::string> whiteList)
{
    // Sheets go before groups, so that a group left without sprites by the first step is dropped
    // in the second. The dropping doesn't depend on `report`, and the white list only silences
    // messages: with the entry "UI/", a missing "UI/a.png" is still dropped, but without a word.
    for (const std::string& path : bank.DropMissingSheets(&SheetExists)) {
        const auto covers = [&](const std::string& prefix) { return path.starts_with(prefix); };
        if (report && (whiteList.empty() ? UDebug::enabled() : std::ranges::none_of(whiteList, covers))) {
            Report(asError, "[SpriteManager] asset does not exist: '{0}' : '{1}'", path, bank);
        }
    }
    for (const std::string& group : bank.DropUnusableGroups()) {
        if (report) {
            Report(asError, "[SpriteManager] sprite sheet is not useable: '{0}' : '{1}'", group, bank);
        }
    }
}

} // namespace

int32_t SpriteKey::AddRef(Ref<Sprite> sprite) const
{
    SpriteManager* manager = SpriteManager::Create();
    return manager != nullptr ? manager->Sprite_AddRef(*this, sprite) : -1;
}

int32_t SpriteKey::Release() const
{
    // Checks for a manager instead of calling Create as AddRef does, so a late release just gives
    // -1.
    return SpriteManager::valid() ? SpriteManager::sharedInstance().Sprite_Release(*this) : -1;
}

// Mixes the same four members that the comparison uses, so equal keys have equal hashes. The
// arithmetic is unsigned because overflow then wraps, which for a signed number would be
// undefined.
int32_t SpriteKey::GetHashCode() const
{
    uint32_t hash = 17;
    for (const uint32_t part : {HashOf(assetPath), HashOf(name), HashOf(patchName), HashOf(bankType)}) {
        hash = hash * 31 + part;
    }
    return static_cast<int32_t>(hash);
}

std::string SpriteKey::ToString() const
{
    return StringUtils::Format(bankType != kSpriteBank ? "atlassprite[{0}:{1}-{2}]" : "sprite[{0}:{1}-{2}]", assetPath,
                               name, patchName);
}

SpriteManager::Options& SpriteManager::options()
{
    return Service<Options>();
}

std::string SpriteManager::GetSpriteDatabaseCfgFullPath()
{
    return ProjectPath::GetAssetRoot() + "/SpriteDatabase.json";
}

std::string SpriteManager::GetAtlasSpriteDatabaseCfgFullPath()
{
    return ProjectPath::GetAssetRoot() + "/AtlasSpriteDatabase.json";
}

void SpriteManager::OnInitialize()
{
    m_variantChanged = GlobalStatus::onAssetVariantChanged().Subscribe(this, &SpriteManager::OnAssetVariantChange);
    Reload();
}

void SpriteManager::OnUninitialize()
{
    // Unsubscribes first, so that no variant change can set `m_curVariant` again after it is reset
    // below.
    m_variantChanged.Reset();
    std::string leaks;
    for (const auto& [key, counted] : m_spriteCache) {
        // Entries stay in the cache at a count of zero, so only those above it are leaks.
        if (counted.refCount > 0) {
            leaks += StringUtils::Format("{0}, ref = {1}\n", key, counted.refCount);
        }
    }
    if (!leaks.empty()) {
        ULogFile::sharedInstance().LogError("检测到没有正确释放的Sprite:\n{0}", leaks);
    }
    m_databases = {};
    m_curVariant.reset();
    m_spriteCache.Clear();
}

void SpriteManager::OnAssetVariantChange(const std::string& newVariant, const std::string& /*oldVariant*/)
{
    // Nothing is reloaded: the next search picks the new variant's patch from those already read.
    m_curVariant = newVariant;
}

bool SpriteManager::Reload(const std::string& spriteDatabasePath)
{
    // A path that doesn't exist falls back to the default file. The choice also decides which
    // patch file is read, as Load derives its name from this path.
    const bool isGiven = Files::Exists(spriteDatabasePath);
    m_databases[SpriteKey::kSpriteBank].Load(isGiven ? spriteDatabasePath : GetSpriteDatabaseCfgFullPath());
    m_databases[SpriteKey::kAtlasBank].Load(GetAtlasSpriteDatabaseCfgFullPath());
    return true;
}

void SpriteManager::Database::Load(const std::string& fullPath)
{
    LogFile& log = ULogFile::sharedInstance();
    // When the file is missing or empty, `main` keeps what it held before.
    if (const Value json = ReadJson(fullPath); json.isNull()) {
        log.Log("SpriteManager reload failed! '{0}' file does not exist.", fullPath);
    } else {
        main = SpriteBank(json, SpriteManagerStemOf(fullPath));
    }
    log.Log("SpriteManager reload done.");

    // "SpriteDatabase.json" gives "SpriteDatabase_LocalizedPatch.json" in the same folder. It is
    // read even when the main file was missing.
    const std::string patchPath = std::filesystem::path(fullPath).replace_extension().string() + "_LocalizedPatch.json";
    if (const Value json = ReadJson(patchPath); json.isMap()) {
        for (const auto& [variant, patch] : json.AsMap()) {
            if (variant.starts_with(options().variantGroup) && patch.isMap()) {
                patches.Set(variant, SpriteBank(patch, SpriteManagerStemOf(patchPath), variant));
            }
        }
    }
}

template <class Find>
SpriteKey SpriteManager::Search(std::string_view name, bool isAtlasOnly, std::string_view patchName, Find&& find) const
{
    const int32_t firstBank = isAtlasOnly ? SpriteKey::kAtlasBank : SpriteKey::kSpriteBank;
    for (int32_t bankId = firstBank; bankId <= SpriteKey::kAtlasBank && !name.empty(); ++bankId) {
        const Database& database = m_databases[bankId];
        const SpriteBank* patch = database.patches.Find(patchName);
        const std::string_view variant = m_curVariant ? std::string_view(*m_curVariant) : std::string_view();
        // Within a bank the patch comes before the main data, and the sprite bank is done before
        // the atlas bank starts, so its main data wins over an atlas patch. The current variant's
        // patch stands in only when the bank has no patch called `patchName`; if that patch exists
        // but lacks the sprite, main is next.
        for (const SpriteBank* bank : {patch != nullptr ? patch : database.patches.Find(variant), &database.main}) {
            if (const int32_t sheet = bank != nullptr ? find(*bank) : -1; sheet >= 0) {
                return {bankId, bank->patchName(), bank->sheetPath(sheet), std::string(name)};
            }
        }
    }
    return {};
}

SpriteKey SpriteManager::GetSprite(std::string_view name, std::string_view assetPathOrGroupName, int32_t bankId,
                                   std::string_view patchName) const
{
    if (name.empty()) {
        return {};
    }
    if (!m_curVariant) {
        m_curVariant = GlobalStatus::curAssetVariant();
        ULogFile::sharedInstance().Log("SpriteManager: update varient internally: '{0}'", *m_curVariant);
    }
    // A lone "@" is taken as a sheet path. For a group, neither `bankId` nor `patchName` has a
    // say.
    if (assetPathOrGroupName.size() > 1 && assetPathOrGroupName.starts_with('@')) {
        return FindSpriteFromGroup(name, assetPathOrGroupName.substr(1));
    }
    // An explicit `kSpriteBank` overrides the option and starts at the sprite bank; `kAnyBank`
    // follows it.
    const bool isAtlasOnly =
        bankId == SpriteKey::kAtlasBank || (bankId != SpriteKey::kSpriteBank && options().atlasSpriteEnabled);
    return Search(name, isAtlasOnly, patchName,
                  [&](const SpriteBank& bank) { return bank.FindOnSheet(name, assetPathOrGroupName); });
}

SpriteKey SpriteManager::FindSpriteFromGroup(std::string_view name, std::string_view groupName) const
{
    return Search(name, options().atlasSpriteEnabled, {},
                  [&](const SpriteBank& bank) { return bank.FindInGroup(name, groupName); });
}

SpriteKey SpriteManager::Resolve(const SpriteKey& key) const
{
    // One that is counted stays itself, though the variant may since have changed to one whose patch also has it.
    return m_spriteCache.ContainsKey(key) ? key : GetSprite(key.name, key.assetPath, key.bankType, key.patchName);
}

int32_t SpriteManager::Sprite_AddRef(const SpriteKey& key, Ref<Sprite> sprite)
{
    // The given key may name a group or any bank; the resolved one has the real sheet, bank and
    // patch.
    const SpriteKey resolved = Resolve(key);
    if (resolved.isEmpty()) {
        return -1;
    }
    // A new entry starts at zero, so the first call returns 1. Later calls replace the sprite held
    // with the one they bring.
    SpriteRef& counted = m_spriteCache.GetOrAdd(resolved);
    counted.sprite = sprite;
    return ++counted.refCount;
}

int32_t SpriteManager::Sprite_Release(const SpriteKey& key)
{
    const SpriteKey resolved = Resolve(key);
    if (resolved.isEmpty()) {
        return -1;
    }
    SpriteRef* counted = m_spriteCache.Find(resolved);
    // A release too many gives 0 and leaves the count alone, so it can't go negative.
    if (counted == nullptr || counted->refCount < 1) {
        return 0;
    }
    // The last release lets go of the sprite but leaves the entry, by which Resolve still knows
    // the key.
    if (--counted->refCount == 0) {
        counted->sprite = nullptr;
    }
    return counted->refCount;
}

void SpriteManager::ValidateAssets(int32_t bankId, bool report, bool asError, std::span<const std::string> whiteList)
{
    // Any number but `kSpriteBank` means the atlas bank, which keeps `kAnyBank`, -1, from being
    // used as an index.
    Database& database = m_databases[bankId == SpriteKey::kSpriteBank ? SpriteKey::kSpriteBank : SpriteKey::kAtlasBank];
    Validate(database.main, report, asError, whiteList);
    for (auto& [variant, patch] : database.patches) {
        Validate(patch, report, asError, whiteList);
    }
}

} // namespace OrvenKit
