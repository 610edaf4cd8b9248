/*
 * Works out from an asset's full path how it is loaded: the kind of path, the loader, and the text
 * that loader takes. CreateFromFullPath fills in the given fields and the locale, then
 * UpdateInternalProps strips the locale tags and classifies what is left. The folder decides
 * first; the asset's kind may then replace the loader and path for scenes, sounds and atlas
 * sprites. Sound effects and audio events also need the current sound host. Comparison and hashing
 * share KindKey and Texts, so they stay in step with each other.
 */
#include "kit/core/assets/paths/AssetReferencePath.h"

#include "engine/core/Text.h"
#include "engine/core/types/Register.h"
#include "kit/base/collections/KeyComparer.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/assets/loading/AssetHosts.h"
#include "kit/core/assets/loading/AssetPaths.h"
#include "kit/core/locale/LocalizedAssetPathHelper.h"

#include <algorithm>
#include <bit>
#include <filesystem>
#include <regex>

namespace OrvenKit {

namespace {

using Path = AssetReferencePath;

// Drops the folders and the last extension only: "a/b.c.png" gives "b.c".
std::string AssetReferencePathStemOf(std::string_view path)
{
    return std::filesystem::path(path).stem().string();
}

void ClassifyTemplate(Path& props, const std::string& plain)
{
    props.pathType = AssetPathType::ResourcesPrefab;
    // The folder tests use the path without locale tags, but the load path is cut from the full
    // one, so a localized template keeps its tags. Effects are the exception, as they replace this
    // with text made from the plain path.
    std::string working = props.fullPath;
    if (plain.starts_with(Path::AssetsPath_Resources_Prefab)) {
        props.loaderType = LoaderType::Prefab;
    } else if (plain.starts_with(Path::AssetsPath_Resources_VFX) ||
               plain.starts_with(Path::AssetsPath_Resources_LODVFX)) {
        // An effect and its cheaper copy share one load path.
        props.loaderType = LoaderType::VFX;
        // "Assets/Resources/LOD_VFX/fire/hit.prefab" first becomes
        // "Assets/Resources/VFX/fire/hit.prefab", then "fire/hit.prefab". Replacing before cutting
        // lets the one prefix length fit both folders.
        working =
            Text::Replace(plain, Path::PathTag_LODVFX, Path::PathTag_VFX).substr(Path::AssetsPath_Resources_VFX.size());
    } else if (plain.starts_with(Path::AssetsPath_Resources_UI)) {
        props.loaderType = LoaderType::UI;
    }
    // Without an extension the load path stays empty, as UpdateInternalProps left it.
    if (const int32_t dot = AssetLoader::GetAssetFileExtensionIndex(working); dot >= 0) {
        props.path = AssetLoader::RelateToResourcesPath(std::string_view(working).substr(0, dot)).second;
    }
}

// The file's name is the event's GUID, and the load path is that name in braces. Without a sound
// host, or for a GUID it does not know, subAssetName keeps its value.
void ClassifyAudioEvent(Path& props, const std::string& plain)
{
    props.loaderType = LoaderType::AudioMiddlewareEvent;
    props.path = "{" + AssetReferencePathStemOf(plain) + "}";
    if (const Shared<ISoundHost> sounds = AssetHosts::current().sounds) {
        props.subAssetName = sounds->GetEventNameByGUID(props.path).value_or(props.subAssetName);
    }
}

// The order of the tests matters: the Resources and StreamingAssets folders also start with
// "Assets/", so the root must come last or it would claim them as Project.
void ClassifyByFolder(Path& props, const std::string& plain)
{
    if (plain.starts_with(Path::AssetsPath_Resources)) {
        props.pathType = AssetPathType::Resources;
        props.isDefaultResource = plain.starts_with(Path::AssetsPath_DefaultResources);
        if (Text::EndsWithIgnoreCase(plain, ".prefab")) {
            ClassifyTemplate(props, plain);
        } else if (plain.starts_with(Path::AssetsPath_Resources_UITexture) ||
                   plain.starts_with(Path::AssetsPath_Resources_UITexture2)) {
            props.loaderType = LoaderType::UIAsset;
        }
    } else if (plain.starts_with(Path::AssetsPath_StreamingAssets)) {
        props.pathType = AssetPathType::StreamingAssets;
    } else if (plain.starts_with(Path::AssetsPath_ROOT)) {
        props.pathType = AssetPathType::Project;
        if (plain.starts_with(Path::AssetsPath_AudioMiddlewareEvents)) {
            ClassifyAudioEvent(props, plain);
        }
    }
}

void ClassifySound(Path& props, const std::string& plain)
{
    // At least one folder must follow Sound: "Assets/Resources/Sound/Combat/hit.wav" matches,
    // "Assets/Resources/Sound/hit.wav" does not and keeps what the folder pass set.
    static const std::regex pattern(R"(Assets/Resources/(Default/)?(Localized/(\w+/\w+/))?Sound/(\w+)/)");
    if (!std::regex_search(plain, pattern)) {
        return;
    }
    const std::string clip = AssetReferencePathStemOf(plain);
    const std::optional<std::string> effect = Path::GetSFXHandleName(clip);
    if (!effect) {
        ULogFile::sharedInstance().LogError("SFXHandle does not exists for AudioClip: {0}", clip);
    }
    // A clip that no effect uses still gets the SFX loader, with its own name standing in for the
    // effect's.
    props.path = effect.value_or(clip);
    props.subAssetName = clip;
    props.loaderType = LoaderType::SFX;
}

void ClassifyAtlasSprite(Path& props, const std::string& plain)
{
    // Groups count by opening bracket, so adding one to the pattern before the atlas name shifts
    // this number. "Assets/RawAssets/Shop/AtlasSprites/Icons/coin.png" gives "@Icons": the load
    // path names the atlas, not the sprite.
    constexpr size_t kAtlasNameGroup = 5;
    static const std::regex pattern(R"(Assets/(Localized/(\w+/\w+/))?RawAssets/((\w+)/)?AtlasSprites/(\w+)/)");
    if (std::smatch match; std::regex_search(plain, match, pattern)) {
        props.loaderType = LoaderType::AtlasSprite;
        props.path = "@" + match.str(kAtlasNameGroup);
    }
}

// Packs the five fields that are not text into one number. Resources (1) with UIAsset (5) gives
// 0x0501 in the low 16 bits. Nothing is masked, so each value must fit its eight bits, and
// language seven, as bit 31 holds isDefaultResource.
uint32_t KindKey(const Path& p)
{
    const auto byte = [](auto value) { return static_cast<uint32_t>(value); };
    return byte(p.pathType) | byte(p.loaderType) << 8U | byte(p.region) << 16U | byte(p.language) << 24U |
           byte(p.isDefaultResource) << 31U;
}

// Together with KindKey this covers every field of the struct. A new field must join one of them,
// or CompareTo could return 0 for references that operator== tells apart. The views point into
// `p`, which must outlive them.
std::array<std::string_view, 6> Texts(const Path& p)
{
    return {p.fullPath, p.path, p.subAssetName, p.assetType, p.guid, p.customLoaderArgs};
}

} // namespace

ENGINE_REGISTER(AssetReferencePath)
{
    type.Field("assetType", &Path::assetType);
    type.Field("pathType", &Path::pathType);
    type.Field("loaderType", &Path::loaderType);
    type.Field("region", &Path::region);
    type.Field("language", &Path::language);
    type.Field("fullPath", &Path::fullPath);
    type.Field("guid", &Path::guid);
    type.Field("path", &Path::path);
    type.Field("isDefaultResource", &Path::isDefaultResource);
    type.Field("subAssetName", &Path::subAssetName);
    type.Field("customLoaderArgs", &Path::customLoaderArgs);
}

AssetReferencePath AssetReferencePath::CreateFromFullPath(std::string_view assetPath, const Type* objectType,
                                                          std::string_view subAssetName)
{
    AssetReferencePath props;
    props.fullPath = assetPath;
    props.subAssetName = subAssetName;
    props.assetType = objectType != nullptr ? objectType->fullName() : "";
    LocalizedAssetPathHelper::DeLocalizedLanguageTags(assetPath, props.region, props.language);
    // Region and language count only as a pair; if either is missing, both are cleared.
    if (props.region == DistributionRegion::NotSet || props.language == Language::NotSet) {
        props.region = DistributionRegion::NotSet;
        props.language = Language::NotSet;
    }
    props.UpdateInternalProps();
    return props;
}

void AssetReferencePath::UpdateInternalProps()
{
    // These two are discarded: a repeated call leaves the reference's own region and language
    // alone.
    DistributionRegion pathRegion{};
    Language pathLanguage{};
    const std::string plain = LocalizedAssetPathHelper::DeLocalizedLanguageTags(fullPath, pathRegion, pathLanguage);
    if (plain.empty()) {
        return;
    }
    // The classifiers write only what they match, so results from an earlier fullPath must be
    // cleared first. An empty plain path returns before this and changes nothing.
    isDefaultResource = false;
    path.clear();
    loaderType = LoaderType::Default;
    // Must run before the checks by kind: the texture check reads the pathType set here, and the
    // later steps overwrite its loader and path.
    ClassifyByFolder(*this, plain);

    const AssetType kind = AssetLoader::ClassifyAsset(plain);
    if (kind == AssetType::Level && plain.starts_with(AssetsPath_Resources_Scene)) {
        loaderType = LoaderType::Scene;
        path = AssetReferencePathStemOf(plain);
    } else if (kind == AssetType::AudioClip) {
        ClassifySound(*this, plain);
    } else if (kind == AssetType::Texture && pathType == AssetPathType::Project) {
        ClassifyAtlasSprite(*this, plain);
    }
}

const Type* AssetReferencePath::GetAssetType(std::string_view typeName)
{
    // Not every type that an extension stands for is registered by name.
    for (const EnumEntry& kind : EnumEntries<AssetType>()) {
        const Type& type = AssetLoader::GetTypeFromAssetType(static_cast<AssetType>(kind.value));
        if (type.fullName() == typeName) {
            return &type;
        }
    }
    return Types::Find(typeName);
}

std::optional<std::string> AssetReferencePath::GetSFXHandleName(std::string_view audioClipAssetName)
{
    const Shared<ISoundHost> sounds = AssetHosts::current().sounds;
    if (!sounds) {
        return std::nullopt;
    }
    // Samples are matched by file name without folder or extension, so clip "hit" is found in
    // "Combat/hit.wav".
    const auto usesClip = [&](std::string_view effect) {
        return std::ranges::any_of(sounds->GetSamples(effect, ISoundHost::Prefetch::No), [&](const auto& sample) {
            return AssetReferencePathStemOf(sample.dataPath) == audioClipAssetName;
        });
    };
    // An effect named like its clip is tried first, which spares the search through every effect.
    // Otherwise the first effect in the host's list that uses the clip wins.
    if (usesClip(audioClipAssetName)) {
        return std::string(audioClipAssetName);
    }
    const std::vector<std::string> effects = sounds->GetAllHandleName();
    const auto found = std::ranges::find_if(effects, usesClip);
    return found != effects.end() ? std::optional(*found) : std::nullopt;
}

int32_t AssetReferencePath::CompareTo(const AssetReferencePath& other) const
{
    // The packed kind is compared before the texts, so references sort by kind first and by
    // fullPath within one kind.
    const auto order = std::pair(KindKey(*this), Texts(*this)) <=> std::pair(KindKey(other), Texts(other));
    return (order > 0) - (order < 0);
}

int32_t AssetReferencePath::GetHashCode() const
{
    uint32_t hash = KindKey(*this);
    for (const std::string_view text : Texts(*this)) {
        // Mixing in the running value makes the order of the texts count, so the same words in
        // path and subAssetName swapped generally hash differently.
        hash = HashOf(text) ^ (hash + std::rotl(hash, 5));
    }
    return static_cast<int32_t>(hash);
}

std::string AssetReferencePath::ToString() const
{
    std::string text;
    const auto line = [&text]<class T>(std::string_view name, const T& value) {
        // A field equal to its type's zero value is left out, so pathType Project and loaderType
        // Default never appear, and a wholly empty reference can give an empty text.
        text += value != T{} ? StringUtils::Format("{0} = {1}\n", name, value) : "";
    };
    line("fullPath", fullPath);
    line("path", path);
    line("subAssetName", subAssetName);
    line("assetType", assetType);
    line("pathType", pathType);
    line("loaderType", loaderType);
    line("region", region);
    line("language", language);
    line("guid", guid);
    line("isDefaultResource", isDefaultResource);
    line("extraLoaderArgs", customLoaderArgs);
    return text;
}

} // namespace OrvenKit
