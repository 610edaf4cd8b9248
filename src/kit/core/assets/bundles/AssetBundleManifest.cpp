/*
 * Reads a JSON bundle manifest into tables that lead from asset paths, ids and guids to shared
 * BundleInfo objects. LoadFromText fills a separate manifest through Read, which creates the
 * bundles, filters their dependencies and builds the guid table, and moves it into place only when
 * all of it has succeeded. Reload does the same from the remembered path. The name table and the
 * sorted lists are built on first use and last until the manifest is replaced.
 */
#include "kit/core/assets/bundles/AssetBundleManifest.h"

#include "engine/core/Service.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/logging/UDebug.h"
#include "kit/base/runtime/text/StringUtils.h"

#include <algorithm>
#include <stdexcept>

namespace OrvenKit {

namespace {

// Each hex digit holds 4 bits, so 128 bits take 32 digits.
constexpr size_t kHashDigits = 32;

// Shared by all manifests and kept outside them, so Clear and Reload do not lose the settings. A
// change to the filter shows only in manifests read afterwards.
struct ManifestOptions {
    bool ignoreDeprecatedDependencies = false;
    AssetBundleManifest::PostProcessor postProcessor;
};

int32_t Int32Or(const Value& value, int32_t fallback)
{
    return static_cast<int32_t>(value.IntegerOr(fallback));
}

/// It becomes part of a file name, so anything else is refused.
std::string ReadHash(const Value& value)
{
    const std::string hash = value.StringOr("");
    const bool isHex = hash.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    // An empty hash counts as absent and passes. One of 31 digits throws, which makes LoadFromText
    // refuse the whole manifest.
    if (!hash.empty() && (hash.size() != kHashDigits || !isHex)) {
        throw std::invalid_argument(StringUtils::Format("'{0}' is not a 128-bit hash.", hash));
    }
    return hash;
}

BundleInfo::DebugInfo ReadDebugInfo(const Value& entry)
{
    return {.crc = static_cast<uint32_t>(entry["crc"].IntegerOr(0)),
            .path = entry["path"].StringOr(""),
            .md5 = entry["md5"].StringOr(""),
            .type = entry["type"].StringOr(""),
            .assetFileVersion = Int32Or(entry["fileVersion"], 0),
            .assetFileHash = ReadHash(entry["fileHash"]),
            .typeTreeVersion = Int32Or(entry["typeVersion"], 0),
            .typeTreeHash = ReadHash(entry["typeHash"])};
}

// InternAssetPathString needs this order for its binary search.
std::vector<std::string> SortedKeys(const auto& table)
{
    std::vector<std::string> keys = table.Keys().ToArray();
    std::ranges::sort(keys);
    return keys;
}

} // namespace

void AssetBundleManifest::SetIgnoreDeprecatedDependencies(bool ignore)
{
    Service<ManifestOptions>().ignoreDeprecatedDependencies = ignore;
}

AssetBundleManifest::PostProcessor AssetBundleManifest::SetPostProcessor(PostProcessor processor)
{
    return std::exchange(Service<ManifestOptions>().postProcessor, std::move(processor));
}

// Clears first, so a missing file leaves an empty manifest. For the same reason filePath must not
// refer to this object's own m_filePath; Reload loads into another object.
bool AssetBundleManifest::Load(const std::string& filePath, bool removeDefaultBundleDependencies, bool debugInfo)
{
    Clear();
    return Files::Exists(filePath) &&
           LoadFromText(Files::ReadText(filePath), filePath, removeDefaultBundleDependencies, debugInfo);
}

bool AssetBundleManifest::LoadFromText(std::string_view source, std::string_view sourceFilePath,
                                       bool removeDefaultBundleDependencies, bool debugInfo)
{
    AssetBundleManifest read;
    read.m_filePath = sourceFilePath;
    read.m_removeDefaultBundleDependencies = removeDefaultBundleDependencies;
    try {
        read.Read(Json::Parse(source, Json::Duplicates::Keep), debugInfo);
    } catch (const std::exception& error) {
        ULogFile::sharedInstance().LogException(error);
        // Refused whole: a half-read manifest would answer for some of the file's bundles and not for others.
        Clear();
        return false;
    }
    *this = std::move(read);

    // Runs after the move, when this object's guid table is filled. The processor is copied first,
    // so it may replace itself through SetPostProcessor while it runs.
    if (const PostProcessor processor = Service<ManifestOptions>().postProcessor) {
        Utils::PCall([&] { processor(m_guid2bundleLut.Values()); });
    }
    return true;
}

void AssetBundleManifest::Read(const Value& root, bool debugInfo)
{
    const Value* bundles = root.Find(BundleListTag);
    if (bundles == nullptr) {
        throw std::invalid_argument("The bundle manifest has no list of bundles.");
    }
    m_target = root[HeaderTag]["target"].StringOr("");

    if (const Value& assets = root[AssetListTag]; assets.isMap()) {
        for (const auto& [path, id] : assets.AsMap()) {
            if (id.isString()) {
                m_asset2bundleLut.Add(path, FindOrAddBundle(id.AsString()));
            }
        }
    }
    if (bundles->isMap()) {
        for (const auto& [id, entry] : bundles->AsMap()) {
            const Shared<BundleInfo> bundle = FindOrAddBundle(id);
            if (entry.isMap()) {
                ReadBundle(*bundle, entry, debugInfo);
            }
        }
    }

    // Has to wait until every entry is read, because a dependency may be listed before the entry
    // that gives its flags. The guid table comes after it and so leaves out the bundles it
    // removes.
    FilterDependencies();
    for (const auto& [id, bundle] : m_bundles) {
        m_guid2bundleLut.Add(bundle->guid, bundle);
    }
}

// Bundles are created at their first mention, be it by an asset, an entry or a dependency list.
// The index is taken before the push and therefore equals the position in m_bundleArray: 0 for the
// first, 1 for the second.
Shared<BundleInfo> AssetBundleManifest::FindOrAddBundle(std::string_view id)
{
    if (Shared<BundleInfo> known = FindById(id)) {
        return known;
    }
    if (!Files::IsSafeRelativeName(id)) {
        throw std::invalid_argument(StringUtils::Format("'{0}' cannot be the id of a bundle.", id));
    }
    const auto bundle = MakeShared<BundleInfo>();
    bundle->id = id;
    bundle->guid = StringUtils::ParseGUID(id);
    bundle->index = static_cast<int32_t>(m_bundleArray.size());
    m_bundleArray.push_back(bundle);
    return m_bundles.Add(id, bundle);
}

void AssetBundleManifest::ReadBundle(BundleInfo& bundle, const Value& entry, bool debugInfo)
{
    bundle.flags = static_cast<Flags>(Int32Or(entry[FlagsTag], 0));
    // Without a type the bundle counts as Mix, and without a mask it gets the bit of its type, so
    // the type must be read first.
    bundle.assetType = static_cast<AssetType>(Int32Or(entry[AssetTypeTag], BitsOf(AssetType::Mix)));
    bundle.assetTypeMask =
        static_cast<AssetTypeMask>(Int32Or(entry[AssetTypeMaskTag], BitsOf(MaskOf(bundle.assetType))));
    if (bundle.withFileHash()) {
        bundle.fileHash = ReadHash(entry["fileHash"]);
    }
    if (debugInfo) {
        bundle.debugInfo = ReadDebugInfo(entry);
        // Reload passes this on as its debugInfo argument.
        m_debug = m_debug || entry.Find("path") != nullptr;
    }
    if (const Value& dependencies = entry[DependenciesTag]; dependencies.isList()) {
        // If an id is read twice, both entries fill the same BundleInfo, and the later list
        // replaces the earlier one.
        bundle.deps.clear();
        for (const Value& id : dependencies.AsList()) {
            bundle.deps.emplace_back(FindOrAddBundle(id.AsString()));
        }
    }
}

void AssetBundleManifest::FilterDependencies()
{
    Flags unwanted = Service<ManifestOptions>().ignoreDeprecatedDependencies ? Flags::Deprecated : Flags::None;
    if (m_removeDefaultBundleDependencies) {
        unwanted |= Flags::DefaultBundle;
        // Walks the asset table so that m_bundles can shrink meanwhile. The removed bundles stay
        // in the asset table and in m_bundleArray, so asset lookups still find them and the
        // indices still match.
        for (const auto& [path, bundle] : m_asset2bundleLut) {
            if (bundle->isDefault()) {
                m_bundles.Remove(bundle->id);
            }
        }
    }
    for (const auto& [id, bundle] : m_bundles) {
        std::erase_if(bundle->deps, [&](const Weak<BundleInfo>& other) { return HasFlag(other->flags, unwanted); });
    }
    // Comes after the filter so that depGuids agrees with deps. It appends, so it must run only
    // once for each set of bundles.
    for (const Shared<BundleInfo>& bundle : m_bundleArray) {
        for (const Weak<BundleInfo>& dependency : bundle->deps) {
            bundle->depGuids.push_back(dependency->guid);
        }
    }
}

// Works on a second manifest, so a failed reload leaves this one as it was. After a successful
// one, BundleInfo pointers obtained earlier still refer to the old objects.
bool AssetBundleManifest::Reload()
{
    LogFile& log = ULogFile::sharedInstance();
    if (m_filePath.empty()) {
        log.LogError("AssetBundleManifest reload failed: no file path specified!");
        return false;
    }
    if (!Files::Exists(m_filePath)) {
        log.LogError("AssetBundleManifest reload failed: file does not exist!\n{0}", m_filePath);
        return false;
    }
    AssetBundleManifest fresh;
    if (!fresh.Load(m_filePath, m_removeDefaultBundleDependencies, m_debug)) {
        return false;
    }
    UDebug::Ensure(fresh.m_target == m_target, "The manifest's target has changed to '{0}'.", fresh.m_target);
    fresh.m_target = m_target;
    *this = std::move(fresh);
    return true;
}

// The file path goes too, so Reload fails after a Clear or a refused load.
void AssetBundleManifest::Clear()
{
    *this = {};
}

// Keys are what follows the last slash: "ui/a.png" gives "a.png". Without a slash, rfind gives
// npos, and npos + 1 wraps to 0, which keeps the whole path. The first call fills the table
// although the method is const, so threads must not race for it.
Shared<BundleInfo> AssetBundleManifest::FindByName(std::string_view assetName) const
{
    if (m_assetName2bundleLut.empty()) {
        for (const auto& [path, bundle] : m_asset2bundleLut) {
            m_assetName2bundleLut.Set(std::string_view(path).substr(path.rfind('/') + 1), bundle);
        }
    }
    return m_assetName2bundleLut.GetValueOrDefault(assetName);
}

const std::vector<std::string>& AssetBundleManifest::allAssets() const
{
    if (m_allAssets.empty()) {
        m_allAssets = SortedKeys(m_asset2bundleLut);
    }
    return m_allAssets;
}

// Default bundles that FilterDependencies removed are missing here, while allAssets still lists
// their assets.
const std::vector<std::string>& AssetBundleManifest::allBundles() const
{
    if (m_allBundles.empty()) {
        m_allBundles = SortedKeys(m_bundles);
    }
    return m_allBundles;
}

// The search gives the first path not less than the one asked for, hence the comparison: "b" among
// "a" and "c" lands on "c" and yields an empty view. A found view points into m_allAssets and must
// not outlive a reload or Clear.
std::string_view AssetBundleManifest::InternAssetPathString(std::string_view assetPath) const
{
    const auto found = std::lower_bound(allAssets().begin(), allAssets().end(), assetPath);
    return found != allAssets().end() && *found == assetPath ? std::string_view(*found) : std::string_view();
}

} // namespace OrvenKit
