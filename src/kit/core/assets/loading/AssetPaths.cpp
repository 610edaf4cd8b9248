/*
 * Asset paths are turned into types, extensions and the project or resource paths under which a
 * variant is looked up. LoadParams splits a requested path once, filling in a missing type or
 * extension, and then composes the paths from the parts. The current variant and a store of
 * reusable strings live in one shared PathState, from which VariantGuard and LoadParams borrow
 * their texts and to which they return them.
 */
#include "kit/core/assets/loading/AssetPaths.h"

#include "engine/animation/AnimationClip.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Service.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/materials/ShaderVariantCollection.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/textures/RenderTexture.h"
#include "engine/render/textures/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/ui/text/Font.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/assets/records/NTStringComparer.h"
#include "kit/core/native/NativeString.h"

namespace OrvenKit::AssetLoader {

namespace {

// Counts the dot. The longest extension known to ClassifyAssetByExt, ".shadervariants", takes 15,
// so a longer one needs a higher limit.
constexpr int32_t kMaxExtensionLength = 16;
constexpr std::string_view kDefaultResourcesFolder = "Assets/Resources/Default/";
constexpr std::string_view kPrefabExtension = ".prefab";

struct PathState {
    std::string variant;
    /// Texts that have been used, kept for their storage.
    std::vector<std::string> spare;
};

std::string BorrowText()
{
    std::vector<std::string>& spare = Service<PathState>().spare;
    if (spare.empty()) {
        return {};
    }
    std::string text = std::move(spare.back());
    spare.pop_back();
    // Clearing drops the characters but keeps the capacity, which is what makes a used text worth
    // storing.
    text.clear();
    return text;
}

void ReturnText(std::string& text)
{
    // The text is moved away, so its owner must not read it afterwards.
    Service<PathState>().spare.push_back(std::move(text));
}

/// Empty when the type has none.
std::string_view ExtensionFor(const Type& type, std::string_view path)
{
    if (type == TypeOf<SceneObject>() || type.IsA(TypeOf<Component>())) {
        return kPrefabExtension;
    }
    if (type == TypeOf<Sprite>() || type == TypeOf<Texture>()) {
        // The type alone cannot tell ".png" from ".tga" or ".jpg", so the extension returned is a
        // guess and the path is logged.
        ULogFile::sharedInstance().LogError("No file extension specified for {0} asset: {1}", type.name(), path);
        return ".png";
    }
    const std::pair<const Type&, std::string_view> exactTypes[] = {
        {TypeOf<AnimationClip>(), ".anim"},
        {TypeOf<Shader>(), ".shader"},
        {TypeOf<Material>(), ".mat"},
        {TypeOf<Font>(), ".ttf"},
        {TypeOf<Level>(), kSceneExtension},
        {TypeOf<TextAsset>(), ".bytes"},
        {TypeOf<ShaderVariantCollection>(), ".shadervariants"},
        {TypeOf<RenderTexture>(), ".renderTexture"},
    };
    // Only the exact type matches here. A type derived from one of these falls through and gets an
    // extension only if it is a DataAsset.
    for (const auto& [exactType, extension] : exactTypes) {
        if (type == exactType) {
            return extension;
        }
    }
    return type.IsA(TypeOf<DataAsset>()) ? ".asset" : "";
}

} // namespace

// Finds the dot where the extension starts, or returns -1. The scan runs backwards and goes on
// past ".asset" to catch double extensions: in "a/rock.mesh.asset" it notes the dot at 11, moves
// on to the one at 6, stops there and returns 6, so the extension is ".mesh.asset". With no
// earlier dot in reach, the one of ".asset" stands.
int32_t GetAssetFileExtensionIndex(std::string_view fullPath, int32_t length)
{
    const std::string_view path = StringHack::DisNTString(fullPath).substr(0, static_cast<size_t>(length));
    const auto size = static_cast<int32_t>(path.size());
    int32_t dot = -1;
    // Index 0 is left out, so ".lua" alone has no extension. Stopping at a separator keeps dots in
    // folder names from counting.
    for (int32_t i = size - 1; i >= std::max(1, size - kMaxExtensionLength); --i) {
        if (path[i] == '/' || path[i] == '\\') {
            break;
        }
        if (path[i] == '.') {
            dot = i;
            if (!NTStringComparerIgnoreCase::Equals(path.substr(i), ".asset")) {
                break;
            }
        }
    }
    return dot;
}

// Expects the dot in ext and ignores case, so ".PNG" gives Texture. An extension not in the table
// gives Generic, while ClassifyAsset keeps Unknown for paths without any extension.
AssetType ClassifyAssetByExt(std::string_view ext)
{
    using enum AssetType;
    static const Dictionary<std::string, AssetType, NTStringComparerIgnoreCase> types{
        {".png", Texture},
        {".tga", Texture},
        {".jpg", Texture},
        {".bmp", Texture},
        {".psd", Texture},
        {".dds", Texture},
        {".exr", Texture},
        {".hdr", Texture},
        {".mesh.asset", Mesh},
        {".fbx", Model},
        {".obj", Model},
        {".shader", Shader},
        {".cginc", Shader},
        {".mp3", AudioClip},
        {".ogg", AudioClip},
        {".wav", AudioClip},
        {".anim", AnimationClip},
        {".ttf", Font},
        {".otf", Font},
        {".fontsettings", Font},
        {".controller", Controller},
        {".mat", Material},
        {".lua", Text},
        {".txt", Text},
        {".xml", Text},
        {".json", Text},
        {".bytes", Bin},
        {".prefab", Prefab},
        {std::string(kSceneExtension), Level},
        {".cs", Script},
        {".js", Script},
        {".dll", Script},
        {".mp4", Video},
        {".asset", Generic},
        {".mixer", AudioMixer},
        {".playable", Playable},
        {".shadervariants", ShaderVariants},
        {".mask", AvatarMask},
        {".compute", ComputeShader},
        {".shadergraph", ShaderGraph},
        {".rendertexture", RenderTexture},
    };
    return types.GetValueOrDefault(ext, Generic);
}

AssetType ClassifyAsset(std::string_view filePath)
{
    const int32_t dot = GetAssetFileExtensionIndex(filePath);
    return dot < 0 ? AssetType::Unknown : ClassifyAssetByExt(filePath.substr(dot));
}

const Type& GetTypeFromAssetType(AssetType type)
{
    switch (type) {
    case AssetType::Texture:
        return TypeOf<Texture>();
    case AssetType::Mesh:
        return TypeOf<Mesh>();
    case AssetType::Model:
    case AssetType::Prefab:
        return TypeOf<SceneObject>();
    case AssetType::Shader:
    case AssetType::ShaderGraph:
        return TypeOf<Shader>();
    case AssetType::AudioClip:
        return TypeOf<AudioClip>();
    case AssetType::AnimationClip:
        return TypeOf<AnimationClip>();
    case AssetType::Font:
        return TypeOf<Font>();
    case AssetType::Material:
        return TypeOf<Material>();
    case AssetType::Text:
        return TypeOf<TextAsset>();
    case AssetType::Level:
        return TypeOf<Level>();
    case AssetType::AudioMixer:
        return TypeOf<AudioMixer>();
    case AssetType::ShaderVariants:
        return TypeOf<ShaderVariantCollection>();
    // Kinds with no type of their own here, such as Bin or Video, are treated as plain objects.
    default:
        return TypeOf<Object>();
    }
}

std::string_view GetRuntimePlatformAssetGroup(Platform platform)
{
    switch (platform) {
    case Platform::Windows:
    case Platform::MacOS:
    case Platform::Linux:
        return "Standalone";
    case Platform::IOS:
        return "iOS";
    case Platform::Android:
        return "Android";
    default:
        return "Default";
    }
}

// The bool tells whether the returned path is relative to the resources folder. A path inside that
// folder is cut, one elsewhere under the assets folder is refused and returned whole, and any
// other is taken as relative already.
std::pair<bool, std::string_view> RelateToResourcesPath(std::string_view path)
{
    if (path.starts_with(kResourcesFolder)) {
        return {true, path.substr(kResourcesFolder.size())};
    }
    return {!path.starts_with(kAssetsFolder), path};
}

// Returns the live string, so a later VariantGuard changes what the reference shows. Copy it to
// keep the value.
const std::string& currentVariant()
{
    return Service<PathState>().variant;
}

VariantGuard::VariantGuard(std::string_view variant) : m_outer(BorrowText())
{
    // The new variant is copied in before the swap, so it may even be a view of the current text.
    // With "sd" current and "hd" given, the swap makes "hd" current and leaves "sd" in m_outer.
    m_outer = variant;
    std::swap(m_outer, Service<PathState>().variant);
}

VariantGuard::~VariantGuard()
{
    // Puts back the variant found at construction, so guards must end in the reverse order of
    // their making.
    std::swap(m_outer, Service<PathState>().variant);
    ReturnText(m_outer);
}

// A requested type wins over the one the extension suggests. With neither, the type is
// SceneObject, so "ui/Button" gets the full path "ui/Button.prefab" and keeps "ui/Button" as the
// path without extension.
LoadParams::LoadParams(std::string_view filePath, const Type* requested)
    : fullPath(BorrowText()), fullPathWithoutExt(BorrowText()), type(requested), m_composed(BorrowText())
{
    const std::string_view path = StringHack::DisNTString(filePath);
    if (const int32_t dot = GetAssetFileExtensionIndex(path); dot >= 0) {
        fullPath = path;
        fullPathWithoutExt = path.substr(0, dot);
        type = requested != nullptr ? requested : &GetTypeFromAssetType(ClassifyAssetByExt(path.substr(dot)));
        return;
    }
    type = requested != nullptr ? requested : &TypeOf<SceneObject>();
    fullPathWithoutExt = path;
    // For a type without a known extension fullPath stays empty, and ProjectPath then returns it
    // empty.
    if (const std::string_view extension = ExtensionFor(*type, path); !extension.empty()) {
        fullPath.append(path).append(extension);
    }
}

LoadParams::~LoadParams()
{
    ReturnText(m_composed);
    ReturnText(fullPathWithoutExt);
    ReturnText(fullPath);
}

std::string_view LoadParams::ProjectPath(std::string_view variant)
{
    // A path already under the assets folder is returned without the variant, which VariantPath is
    // there to insert.
    if (fullPath.empty() || fullPath.starts_with(kAssetsFolder)) {
        return fullPath;
    }
    return Compose(kResourcesFolder, variant, fullPath);
}

std::string_view LoadParams::VariantPath(std::string_view variant)
{
    // The most specific folder comes first. "Assets/Resources/Default/ui/a.prefab" with the
    // variant "hd" becomes "Assets/Resources/Default/hd/ui/a.prefab"; if a shorter matching folder
    // were tried first, the variant would land ahead of "Default/".
    for (const std::string_view folder : {kDefaultResourcesFolder, kResourcesFolder, kAssetsFolder}) {
        if (fullPath.starts_with(folder)) {
            return Compose(folder, variant, std::string_view(fullPath).substr(folder.size()));
        }
    }
    return ProjectPath(variant);
}

std::string_view LoadParams::ResourcePath(std::string_view variant)
{
    const auto [isResource, path] = RelateToResourcesPath(fullPathWithoutExt);
    // Empty for a path under the assets folder but outside the resources folder.
    return isResource ? Compose({}, variant, path) : std::string_view();
}

// The result is a view of m_composed, which the next call overwrites, so use or copy it before
// asking for another path. The head must bring its own closing slash, as none is added after it.
std::string_view LoadParams::Compose(std::string_view head, std::string_view variant, std::string_view tail)
{
    m_composed = head;
    if (!variant.empty()) {
        m_composed.append(variant).append("/");
    }
    return m_composed.append(tail);
}

} // namespace OrvenKit::AssetLoader
