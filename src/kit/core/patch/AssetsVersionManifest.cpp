#include "kit/core/patch/AssetsVersionManifest.h"

#include "engine/core/Text.h"
#include "engine/core/types/Codec.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/files/FileUtils.h"
#include "kit/base/runtime/files/ProjectPath.h"
#include "kit/base/runtime/text/PathText.h"
#include "kit/base/runtime/text/StringUtils.h"
#include "kit/base/runtime/time/DateTime.h"
#include "kit/core/native/NativeAPI.h"

#include <algorithm>
#include <array>

namespace OrvenKit {
namespace {

using Asset = AssetsVersionManifest::Asset;
using StringUtils::CombinePath;

constexpr size_t kHashLength = 32;

/// What lies among the content but is none. Scripts and datasets are content: patches replace and withdraw them.
constexpr std::string_view kIgnoredPatterns[] = {
    "EditorPrefs*.cfg",
    "LocalVersion*.xml",
    "meta-logo*.png",
    "meta*.mp4",
    "*.meta",
    "*.vscode/*",
    "Audio/GeneratedSoundBanks/*",
    "Database/LocalizeCache/*",
    "RemoteConsole/*",
    "PreloadBundles/*.ab",
};
constexpr std::string_view kBundlePattern = "AssetBundles/*.ab";

bool IsHash(std::string_view text)
{
    return text.size() == kHashLength && text.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

std::string JoinPath(const Asset& asset, std::string_view hash)
{
    const auto after = [](std::string_view mark, std::string_view part) {
        return part.empty() ? std::string() : std::string(mark).append(part);
    };
    const std::string folder = asset.basePath.empty() ? std::string() : asset.basePath + "/";
    return folder + asset.name + after("_", hash) + after(".", asset.extension);
}

/// Joining the parts gives the path again, whatever it is.
Asset SplitPath(std::string_view path)
{
    Asset asset;
    if (const size_t slash = path.rfind('/'); slash != std::string_view::npos) {
        asset.basePath = path.substr(0, slash);
        path.remove_prefix(slash + 1);
    }
    if (const size_t dot = path.rfind('.'); dot != std::string_view::npos && dot + 1 < path.size()) {
        asset.extension = path.substr(dot + 1);
        path = path.substr(0, dot);
    }
    asset.name = path;
    return asset;
}

/// A missing member keeps its default; one of the wrong kind throws.
template <class T>
T MemberOf(const Value& object, std::string_view key)
{
    return object[key].isNull() ? T() : FromValue<T>(object[key]);
}

std::string TableEntry(const std::vector<std::string>& table, const Value& entry, std::string_view key)
{
    const auto index = MemberOf<int16_t>(entry, key);
    return table.empty() && index == 0 ? std::string() : table.at(static_cast<size_t>(index));
}

/// Each file must have one spelling, or two entries could fight over it.
bool IsPlainRelativePath(std::string_view path)
{
    const auto isOdd = [](const std::string& part) { return part.empty() || part == "."; };
    return Files::IsSafeRelativeName(path) && !Text::Contains(path, "\\") &&
           std::ranges::none_of(Text::Split(path, '/'), isOdd);
}

void AssetsVersionManifestCheck(const Asset& asset)
{
    const bool isSound = asset.size >= 0 && (asset.md5.empty() || IsHash(asset.md5)) &&
                         IsPlainRelativePath(asset.plainPath()) && IsPlainRelativePath(asset.ToString());
    if (!isSound) {
        throw ValueError("The manifest has a bad entry: " + StringUtils::EncodeEscape(asset.ToString()));
    }
}

/// The distinct values of one part of the paths, the most frequent first.
class StringTable {
public:
    StringTable(const std::vector<Asset>& assets, std::string Asset::* part)
    {
        std::unordered_map<std::string, int32_t> counts;
        for (const Asset& asset : assets) {
            if (counts[asset.*part]++ == 0) {
                m_texts.push_back(asset.*part);
            }
        }
        std::ranges::stable_sort(m_texts, std::greater(), [&](const std::string& text) { return counts[text]; });
    }

    Value ToJson() const { return ToValue(m_texts); }
    int64_t IndexOf(const std::string& text) const { return std::ranges::find(m_texts, text) - m_texts.begin(); }

private:
    std::vector<std::string> m_texts;
};

/// Where a file is there both with a hash in its name and without, the plain one is the newer.
void DeleteSupersededFiles(const std::string& folder, std::vector<std::string>& paths)
{
    std::erase_if(paths, [&](const std::string& path) {
        Asset plain = SplitPath(path);
        plain.name = std::string(AssetsVersionManifest::DetachSuffixHash32(plain.name));
        if (plain.plainPath() == path || !NativeAPI::IsFile(CombinePath(folder, plain.plainPath()))) {
            return false;
        }
        const std::string file = CombinePath(folder, path);
        ULogFile::sharedInstance().LogWarning("[AssetsVersionManifest] Delete old version asset: '{0}'", file);
        return NativeAPI::DeleteFile(file);
    });
}

} // namespace

std::string Asset::plainPath() const
{
    return JoinPath(*this, {});
}

std::string Asset::ToString() const
{
    return JoinPath(*this, md5);
}

AssetsVersionManifest AssetsVersionManifest::FromJson(std::string_view text)
{
    const Value json = Json::Parse(text);
    if (!json.isMap()) {
        throw ValueError("A manifest is a JSON object.");
    }
    AssetsVersionManifest manifest;
    manifest.version = MemberOf<int32_t>(json, "version");
    manifest.buildTime = MemberOf<std::string>(json, "buildTime");
    manifest.platform = MemberOf<std::string>(json, "platform");
    manifest.m_appendHash = MemberOf<bool>(json, "appendHash");

    const auto folders = MemberOf<std::vector<std::string>>(json, "pathList");
    const auto extensions = MemberOf<std::vector<std::string>>(json, "extList");
    const auto entries = MemberOf<Value::List>(json, "assets");
    if (entries.size() > kMaxFiles) {
        throw ValueError(StringUtils::Format(
            "The manifest lists {0} files, more than the {1} that a manifest may list.", entries.size(), kMaxFiles));
    }
    int64_t totalBytes = 0;
    for (const Value& entry : entries) {
        Asset asset{.basePath = TableEntry(folders, entry, "path"),
                    .name = MemberOf<std::string>(entry, "name"),
                    .extension = TableEntry(extensions, entry, "ext"),
                    .size = MemberOf<int32_t>(entry, "size"),
                    .md5 = MemberOf<std::string>(entry, "md5")};
        AssetsVersionManifestCheck(asset);
        totalBytes += asset.size;
        manifest.Add(std::move(asset));
    }
    if (totalBytes > kMaxTotalBytes) {
        throw ValueError(
            StringUtils::Format("The manifest's files come to {0} bytes, more than the {1} that a manifest "
                                "may list.",
                                totalBytes, kMaxTotalBytes));
    }
    return manifest;
}

std::string AssetsVersionManifest::ToJson() const
{
    const StringTable folders(m_assets, &Asset::basePath);
    const StringTable extensions(m_assets, &Asset::extension);
    Value::List entries;
    for (const Asset& asset : m_assets) {
        entries.emplace_back(Value::Map{{"name", asset.name},
                                        {"size", asset.size},
                                        {"md5", asset.md5},
                                        {"path", folders.IndexOf(asset.basePath)},
                                        {"ext", extensions.IndexOf(asset.extension)}});
    }
    const Value json = Value::Map{{"version", version},           {"totalFileCount", totalFileCount()},
                                  {"totalSize", totalSize()},     {"buildTime", buildTime},
                                  {"platform", platform},         {"appendHash", m_appendHash},
                                  {"pathList", folders.ToJson()}, {"extList", extensions.ToJson()},
                                  {"assets", std::move(entries)}};
    return Json::Write(json, Json::Style::Indented);
}

std::optional<AssetsVersionManifest> AssetsVersionManifest::Scan(std::string folder, const ScanOptions& options)
{
    LogFile& log = ULogFile::sharedInstance();
    if (folder.empty()) {
        folder = ProjectPath::persistentDataPath_StreamingAssets();
    }
    if (!NativeCore::IOUtil::IsDirectory(folder)) {
        log.LogError("[AssetsVersionManifest] localStorageAssetPath does not exist: '{0}'", folder);
        return std::nullopt;
    }
    std::vector<std::string> paths = CollectLocalAssets(folder, false, true);
    if (paths.empty()) {
        log.LogWarning("[AssetsVersionManifest] Empty directory: '{0}'", folder);
        return std::nullopt;
    }

    AssetsVersionManifest manifest;
    manifest.version = options.version;
    manifest.buildTime = Utils::GetFormatedLocalTime();
    manifest.m_appendHash = options.computeFileHash && options.appendFileHash;
    if (manifest.m_appendHash) {
        DeleteSupersededFiles(folder, paths);
    }
    for (const std::string& path : paths) {
        const std::string file = CombinePath(folder, path);
        Asset asset = SplitPath(path);
        asset.size = NativeAPI::GetFileSize(file);
        asset.md5 = options.computeFileHash ? NativeAPI::HashFileMD5(file) : std::string();
        if (manifest.m_appendHash) {
            asset.name = std::string(DetachSuffixHash32(asset.name));
            std::filesystem::rename(file, CombinePath(folder, asset.ToString()));
        }
        manifest.Add(std::move(asset));
    }
    return manifest;
}

std::vector<std::string> AssetsVersionManifest::CollectLocalAssets(const std::string& folder, bool withVersionFile,
                                                                   bool withAssetBundles)
{
    std::vector<std::string> paths;
    for (const std::string& file : FileUtils::GetFileList(folder, {}, true)) {
        std::string path = std::filesystem::path(file).lexically_relative(folder);
        const auto matches = [&](std::string_view pattern) { return StringUtils::MatchWildcard(path, pattern, true); };
        const bool isIgnored = std::ranges::any_of(kIgnoredPatterns, matches) ||
                               (!withVersionFile && path == FileName) || (!withAssetBundles && matches(kBundlePattern));
        if (!isIgnored) {
            paths.push_back(std::move(path));
        }
    }
    return paths;
}

std::string_view AssetsVersionManifest::DetachSuffixHash32(std::string_view name)
{
    const size_t mark = name.rfind('_');
    const bool hasHash = mark != std::string_view::npos && mark > 0 && IsHash(name.substr(mark + 1));
    return hasHash ? name.substr(0, mark) : name;
}

int64_t AssetsVersionManifest::totalSize() const
{
    int64_t total = 0;
    for (const Asset& asset : m_assets) {
        total += asset.size;
    }
    return total;
}

const Asset* AssetsVersionManifest::Find(const std::string& plainPath) const
{
    const auto found = m_indexByPath.find(plainPath);
    return found != m_indexByPath.end() ? &m_assets[found->second] : nullptr;
}

std::vector<AssetsVersionManifest::Difference> AssetsVersionManifest::Diff(const AssetsVersionManifest& other,
                                                                           const HashFile& hashFile) const
{
    std::vector<Difference> result;
    for (const Asset& ours : m_assets) {
        const std::string path = ours.plainPath();
        const auto ourHash = [&] { return ours.md5.empty() && hashFile ? hashFile(FullPathOf(ours)) : ours.md5; };
        const Asset* theirs = other.Find(path);
        if (theirs == nullptr) {
            result.push_back({DiffStatus::Delete, ours});
            continue;
        }
        UDebug::Ensure(!theirs->md5.empty());
        const bool isEqual = ours.size == theirs->size && Text::EqualsIgnoreCase(ourHash(), theirs->md5);
        result.push_back(isEqual ? Difference{DiffStatus::Equal, ours} : Difference{DiffStatus::NotEqual, *theirs});
    }
    for (const Asset& theirs : other.m_assets) {
        if (Find(theirs.plainPath()) == nullptr) {
            result.push_back({DiffStatus::New, theirs});
        }
    }
    return result;
}

void AssetsVersionManifest::DumpDiffResult(const std::vector<Difference>& result, std::string_view title,
                                           int32_t diffMask)
{
    constexpr std::array<std::pair<std::string_view, ColorIndex>, 4> kStyles{{{"Equal", ColorIndex::Grey},
                                                                              {"NotEqual", ColorIndex::Yellow},
                                                                              {"New", ColorIndex::Red},
                                                                              {"Delete", ColorIndex::Magenta}}};
    const auto green = UDebug::ChangeColor(ColorIndex::Green);
    if (!title.empty()) {
        UDebug::Print("[AssetsVersionManifest] dump diff '{0}'.", title);
    }
    if (result.empty()) {
        UDebug::Print("[AssetsVersionManifest] there is no differences between two manifests.");
    }
    for (const auto& [status, asset] : result) {
        const auto index = static_cast<size_t>(status);
        if ((diffMask >> index & 1) != 0) {
            const auto color = UDebug::ChangeColor(kStyles[index].second);
            UDebug::Print("[{0}]: '{1}'", kStyles[index].first, asset.plainPath());
        }
    }
}

bool AssetsVersionManifest::UpdateAssetInfo(const std::string& path, std::string_view hash, int32_t size)
{
    const auto [entry, isNew] = m_indexByPath.try_emplace(path, m_assets.size());
    Asset& asset = isNew ? m_assets.emplace_back(SplitPath(path)) : m_assets[entry->second];
    if (!asset.md5.empty() && asset.md5 == hash && asset.size == size) {
        return false;
    }
    asset.md5 = hash;
    asset.size = size;
    return true;
}

void AssetsVersionManifest::Add(Asset asset)
{
    const std::string path = asset.plainPath();
    if (!m_indexByPath.try_emplace(path, m_assets.size()).second) {
        throw ValueError("The manifest lists a file twice: " + path);
    }
    m_assets.push_back(std::move(asset));
}

} // namespace OrvenKit
