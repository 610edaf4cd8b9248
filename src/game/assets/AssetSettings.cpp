/*
 * Applies configuration to the asset system: flags of bundles, settings of prefab pools, and the
 * sprites that atlas validation leaves out. Each of the three entry points takes a parsed `Value`
 * and passes over entries it cannot use. Bundle entries are found by GUID in the loaded manifest,
 * while pool entries name either a pool or a full asset path, from which the pool and its keys are
 * worked out. Immortality spreads from a bundle to its dependencies, so one entry can change many
 * bundles.
 */
#include "game/assets/AssetSettings.h"

#include "engine/core/Arithmetic.h"
#include "engine/core/Text.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/host/BuildPlatform.h"
#include "kit/base/runtime/text/StringUtils.h"
#include "kit/base/runtime/types/EnumInt32.h"
#include "kit/core/assets/bundles/ABMApi.h"
#include "kit/core/assets/bundles/AssetBundleManifest.h"
#include "kit/core/assets/loading/AssetHosts.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/paths/AssetReferencePath.h"
#include "kit/core/assets/spawning/SceneObjectPool.h"
#include "kit/core/assets/spawning/SpawnPool.h"
#include "kit/core/assets/sprites/SpriteManager.h"
#include "kit/core/locale/Locale.h"
#include "kit/core/locale/LocalizedAssetPathHelper.h"
#include "kit/core/presentation/VFXManager.h"
#include "kit/core/services/GlobalStatus.h"

namespace OrvenKit::AssetSettings {

namespace {

constexpr int32_t kLowestEffectQuality = 1;
constexpr int32_t kHighestEffectQuality = 3;

/// A web player has too little memory to keep textures for good.
void MakeTexturesMortal(const AssetBundleManifest& manifest)
{
    std::string changed;
    for (const Shared<BundleInfo>& bundle : manifest.bundles()) {
        if (bundle->immortal() && HasFlag(bundle->flags, BundleFlags::Ref_0) &&
            bundle->assetType == AssetType::Texture) {
            bundle->flags &= ~BundleFlags::Immortal;
            changed += bundle->path().empty() ? bundle->id + "\n"
                                              : StringUtils::Format("{0} : {1}\n", bundle->id, bundle->path());
        }
    }
    // Logged even when no bundle changed; the list is then empty.
    ULogFile::sharedInstance().Log("Remove AssetBundle immortal flag:\n{0}", changed);
}

// Walks the dependencies depth first and flags every one it reaches, but not `bundle` itself,
// whose flags the caller sets. `visited` holds bundle indexes and ends the walk on cycles and
// shared dependencies. A dependency that is already immortal is still walked through, since those
// below it may not be.
void MakeDependenciesImmortal(const BundleInfo& bundle, HashSet<int32_t>& visited)
{
    visited.Add(bundle.index);
    for (const Weak<BundleInfo>& link : bundle.deps) {
        const Shared<BundleInfo> dependency = link.Lock();
        if (visited.Contains(dependency->index)) {
            continue;
        }
        const bool wasImmortal = dependency->immortal();
        dependency->flags |= BundleFlags::Immortal;
        if (!wasImmortal && UDebug::enabled()) {
            ULogFile::sharedInstance().Log("ABMApi.SetAssetBundleMetaFlags( id : <'{0}'>, flags : '{1}'",
                                           dependency->nameId(), StringUtils::EnumFlagsToString(dependency->flags));
        }
        MakeDependenciesImmortal(*dependency, visited);
    }
}

// Works out the flags for `bundle` without storing them, though asking for immortality flags its
// dependencies at once. Taking immortality away works only on a bundle with `Ref_0`; otherwise the
// flags come back as they were, with a warning if they include `Immortal`.
BundleFlags WithImmortality(const BundleInfo& bundle, BundleFlags flags, bool immortal, std::string_view name)
{
    if (immortal) {
        HashSet<int32_t> visited;
        MakeDependenciesImmortal(bundle, visited);
        return flags | BundleFlags::Immortal;
    }
    if (HasFlag(bundle.flags, BundleFlags::Ref_0)) {
        return flags & ~BundleFlags::Immortal;
    }
    if (HasFlag(flags, BundleFlags::Immortal) && UDebug::enabled()) {
        ULogFile::sharedInstance().LogWarning("ABMApi.SetAssetBundleMetaFlags( id : <'{0}','{1}'> ) fail to remove "
                                              "immortal flag due to the dependencies.",
                                              bundle.id, name);
    }
    return flags;
}

void ApplyBundleSettings(const BundleInfo& bundle, const Value& entry, bool mayChangeImmortal)
{
    const std::string name = entry["name"].StringOr("");
    const auto initGCGen = static_cast<int32_t>(entry["init_gc_gen"].IntegerOr(-1));
    const BundleFlags current = ABMApi::GetAssetBundleMetaFlagsWithName(bundle.guid).first;
    // Null both when the entry has no such key and when changes are not allowed; the current flags
    // are then kept.
    const Value* immortal = mayChangeImmortal ? entry.Find("immortal") : nullptr;
    const BundleFlags wanted = immortal ? WithImmortality(bundle, current, immortal->BoolOr(false), name) : current;
    // An `init_gc_gen` of 0 or less counts as not given. An entry with only `init_gc_gen` 2 goes
    // on, with its flags unchanged.
    if (wanted == current && initGCGen <= 0) {
        return;
    }

    LogFile& log = ULogFile::sharedInstance();
    if (!ABMApi::SetAssetBundleMetaFlags(bundle.guid, wanted, initGCGen)) {
        const ULogFile::EnableStackTraceScope noStackTraces(0);
        log.LogError("ABMApi.SetAssetBundleMetaFlags( id : <'{0}','{1}'> ) failed.", bundle.id, name);
        return;
    }
    // After a request for immortality, the walk in `WithImmortality` has already flagged these.
    // The loop matters when the entry says false but the flag had to stay: direct dependencies
    // that have none of their own then become immortal too.
    for (const Weak<BundleInfo>& dependency : bundle.deps) {
        if (immortal && HasFlag(wanted, BundleFlags::Immortal) && dependency->deps.empty()) {
            dependency->flags |= BundleFlags::Immortal;
        }
    }
    if (UDebug::enabled()) {
        log.Log("ABMApi.SetAssetBundleMetaFlags( id : <'{0}','{1}'>, flags : '{2}', init_gc_gen : {3}", bundle.id, name,
                StringUtils::EnumFlagsToString(wanted), initGCGen);
    }
}

/// Nothing when the entry sets none of them.
std::optional<PrefabPool::Settings> ReadPoolSettings(const Value& entry)
{
    bool isAnySet = false;
    // Notes in passing whether the key holds a number, so `isAnySet` is final only once `settings`
    // is built. One number is enough: an entry with just `num` 5 gives a preload amount of 5 and 0
    // for the other values.
    const auto number = [&](std::string_view key) {
        isAnySet = isAnySet || entry[key].isNumber();
        return static_cast<float>(entry[key].RealOr(0));
    };
    const PrefabPool::Settings settings{.globalReadonly = true,
                                        .preloadAmount = ToInt32(number("num")),
                                        .preloadFrames = ToInt32(number("step")),
                                        .preloadDelay = number("delay"),
                                        .sweepIntervalMS = ToInt32(number("interval") * 1000),
                                        .waterLevelHigh = ToInt32(number("max")),
                                        .waterLevelAvg = ToInt32(number("avg"))};
    return isAnySet ? std::optional(settings) : std::nullopt;
}

void Configure(PoolName pool, std::string_view key, const PrefabPool::Settings& settings)
{
    SceneObjectPool::sharedInstance()->GetPool(pool)->SetPrefabPoolSettings(key, settings);
}

std::vector<std::string> AssetVariantsToTry()
{
    std::vector<std::string> variants{""};
    const DistributionRegion region = Locale::curRegion();
    for (const std::string& language : Locale::GetValidLanguageNames()) {
        // Leaves out `zh` in the Universal region only. With `zh` and `en` as the valid languages,
        // that region gets two variants and any other gets three, counting the one the list starts
        // with.
        if (region != DistributionRegion::Universal || language != "zh") {
            const std::string format = LocalizedAssetPathHelper::Format_LocalizedAssetPathVariant();
            variants.push_back(StringUtils::Format(format, region, language));
        }
    }
    return variants;
}

/// What the effect's path becomes at each quality level and in each language.
std::vector<std::string> EffectPaths(IEffectHost& effects, std::string_view path)
{
    // `FixPath` depends on the global quality level and asset variant, so both are changed while
    // the paths are collected. The destructor puts them back on every way out, including an
    // exception.
    struct Restorer {
        ~Restorer()
        {
            effects.SetQualityLevel(level);
            GlobalStatus::SetCurAssetVariant(variant);
        }

        IEffectHost& effects;
        int32_t level;
        std::string variant;
    };
    // `SetQualityLevel` returns the level to go back to, so it has to be called here, before the
    // loop sets others.
    const Restorer restorer{effects, effects.SetQualityLevel(kLowestEffectQuality), GlobalStatus::curAssetVariant()};

    std::vector<std::string> paths;
    for (int32_t level = kLowestEffectQuality; level <= kHighestEffectQuality; ++level) {
        effects.SetQualityLevel(level);
        for (const std::string& variant : AssetVariantsToTry()) {
            GlobalStatus::SetCurAssetVariant(variant);
            // Three levels and three variants make nine paths. Equal ones are kept, which only
            // sets the same settings again.
            paths.push_back(effects.FixPath(path, true));
        }
    }
    return paths;
}

void ConfigureByPath(const std::string& fullPath, const PrefabPool::Settings& settings)
{
    const AssetReferencePath reference = AssetReferencePath::CreateFromFullPath(fullPath, &TypeOf<SceneObject>());
    VFXManager::sharedInstance();
    const Shared<IEffectHost> effects = AssetHosts::current().effects;
    std::vector<std::string> keys{reference.path};
    PoolName pool = PoolName::Default;
    // A VFX path without an effect host matches none of the branches that choose a pool, and so
    // ends at the `return` below without a log entry.
    if (reference.loaderType == LoaderType::VFX && effects) {
        pool = PoolName::VFX;
        keys = EffectPaths(*effects, reference.path);
    } else if (reference.loaderType == LoaderType::UI) {
        pool = PoolName::UI;
    } else if (reference.loaderType != LoaderType::Prefab) {
        return;
    }

    // Many combinations of level and variant may have no file. Those are dropped quietly, and the
    // error below is logged only when not one key is left.
    std::erase_if(keys, [](const std::string& key) { return !AssetLoader::Exists(key, &TypeOf<SceneObject>()); });
    for (const std::string& key : keys) {
        Configure(pool, key, settings);
    }
    if (keys.empty()) {
        ULogFile::sharedInstance().LogError("Failed to add prefab pool settings because the file does not exist: {0}",
                                            fullPath);
    }
}

} // namespace

void InitPersistentBundleFlags(const Value& settings, bool mayChangeImmortal)
{
    const Shared<AssetBundleManifest> manifest = ABMApi::loaded() ? ABMApi::GetAssetBundleManifest() : nullptr;
    // Comes before the check of `settings`, so it happens even without a usable map. It also comes
    // before the entries, so one that asks for immortality can give a texture bundle its flag
    // back.
    if (manifest && EngineUtils::buildPlatformGroup() == BuildPlatformGroup::WebGL) {
        MakeTexturesMortal(*manifest);
    }
    if (!manifest || !settings.isMap()) {
        return;
    }
    for (const auto& [id, entry] : settings.AsMap()) {
        if (const Shared<BundleInfo> bundle = manifest->FindByGuid(StringUtils::ParseGUID(id));
            bundle && entry.isMap()) {
            ApplyBundleSettings(*bundle, entry, mayChangeImmortal);
        }
    }
}

void InitPrefabPoolSettings(const Value& settings)
{
    if (!settings.isMap()) {
        return;
    }
    for (const auto& [key, entry] : settings.AsMap()) {
        const std::optional<PrefabPool::Settings> read = ReadPoolSettings(entry);
        // Skips entries without any pool number, and keys that are empty or start with `<`.
        if (!read || key.empty() || key.starts_with('<')) {
            continue;
        }
        const std::string poolName = entry["pool"].StringOr("");
        // Without a pool name the key is a full asset path. With one, the key goes to that pool as
        // it stands, with no check that the asset exists.
        if (poolName.empty()) {
            ConfigureByPath(key, *read);
        }
        // The case of the name does not matter. An empty or unknown name matches no pool, so
        // nothing is set here.
        for (const PoolName pool : {PoolName::Audio, PoolName::UI, PoolName::Default, PoolName::VFX}) {
            if (Text::EqualsIgnoreCase(poolName, EnumName(pool))) {
                Configure(pool, key, *read);
            }
        }
    }
}

void ValidateAtlasSprites(const Value& config)
{
    if (!SpriteManager::valid()) {
        return;
    }
    constexpr std::string_view kKey = "atlassprite_ignores";
    // A list for the current region and language replaces the general one; the two are not merged.
    const Value* local =
        config.Find(StringUtils::Format("{0}/{1}/{2}", kKey, Locale::curRegion(), Locale::curLanguagesTag()));
    const Value& listed = local != nullptr ? *local : config[kKey];

    std::vector<std::string> ignored;
    // Anything but a list leaves `ignored` empty, and the sprites are still validated. Entries
    // that are not text or are empty are passed over.
    for (size_t i = 0; listed.isList() && i < listed.size(); ++i) {
        if (std::string prefix = listed[i].StringOr(""); !prefix.empty()) {
            ignored.push_back(std::move(prefix));
        }
    }
    SpriteManager::sharedInstance().ValidateAssets(SpriteKey::kAtlasBank, true, false, ignored);
}

} // namespace OrvenKit::AssetSettings
