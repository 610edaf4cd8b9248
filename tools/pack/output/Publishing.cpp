/*
 * Turns releases into what is shipped: the application package, a reduced release for downloader
 * builds, and the folder that a content server offers. The package and the server folder both
 * carry a version list made by VersionList. The reduced release and the launcher's expansion
 * complement each other: DownloaderRelease takes out the bundles of the expansion assets, and
 * MakeServerFolder offers those same bundles from its first release. Both find them through the
 * manifest that MakeBundles put among the release's files.
 */
#include "pack/output/Publishing.h"

#include "engine/assets/format/BundleFormat.h"
#include "engine/core/Text.h"
#include "engine/platform/Json.h"
#include "engine/platform/Md5.h"
#include "engine/platform/Zip.h"
#include "pack/output/Bundling.h"
#include "tables/compiler/ContentError.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

namespace Pack {

using namespace Engine;

namespace {

constexpr std::string_view kPatchFolder = "Patches";
constexpr std::string_view kExpansionFolder = "Expansions";
constexpr std::string_view kLauncherExpansion = "pkg_launcher_ex";
constexpr std::string_view kConfigFile = "Global.cfg";

Bytes JsonFile(const Value& json)
{
    return ToBytes(Json::Write(json, Json::Style::Indented));
}

// Adds the text only if it is new, so a table holds each folder or extension once and the entries
// refer to it by position. With the table [ab, json], "json" gives 1, while "bin" is appended and
// gives 2.
size_t IndexIn(Value::List& table, const Value& text)
{
    if (std::ranges::find(table, text) == table.end()) {
        table.push_back(text);
    }
    return std::ranges::find(table, text) - table.begin();
}

/// Every file of a release with its size and digest. It carries no build time, so that equal content gives equal bytes.
Value VersionList(const Release& release, const Settings& settings)
{
    Value::List folders;
    Value::List extensions;
    Value::List entries;
    size_t totalSize = 0;
    // Covers the release's files alone: the built-in bundle and the list itself are not in it.
    for (const auto& [name, bytes] : release.files) {
        const std::filesystem::path path(name);
        entries.emplace_back(Value::Map{{"name", path.stem().string()},
                                        {"size", bytes.size()},
                                        {"md5", Md5::Hex(bytes)},
                                        {"path", IndexIn(folders, path.parent_path().string())},
                                        {"ext", IndexIn(extensions, path.extension().string().substr(1))}});
        totalSize += bytes.size();
    }
    return Value::Map{{"version", release.version},
                      {"totalFileCount", entries.size()},
                      {"totalSize", totalSize},
                      {"buildTime", ""},
                      {"platform", settings.platform},
                      {"appendHash", false},
                      {"pathList", folders},
                      {"extList", extensions},
                      {"assets", entries}};
}

/// With its digest in its name, a file is shared by the releases that have it, and a stale cached copy cannot be
/// served.
std::string NameOnServer(std::filesystem::path name, ByteView bytes)
{
    // Only the last part of the path changes: "AssetBundles/x.ab" becomes
    // "AssetBundles/x_<digest>.ab". The version list holds the folder, stem, digest and extension
    // that make up this name.
    return name.replace_filename(
        fmt::format("{}_{}{}", name.stem().string(), Md5::Hex(bytes), name.extension().string()));
}

/// The client asks by the set of languages that it has installed, so every set is answered.
std::vector<std::string> LanguageTags(const std::vector<std::string>& languages)
{
    std::vector<std::string> tags;
    for (const std::string& language : languages) {
        // Iterates over a copy, because appending to the vector would invalidate its iterators.
        // Languages a, b and c give a, a-b, b, a-c, a-b-c, b-c and c: n languages make 2^n - 1
        // tags, each in the order of the settings.
        for (const std::string& shorter : std::vector(tags)) {
            tags.push_back(shorter + "-" + language);
        }
        tags.push_back(language);
    }
    return tags;
}

Value Announcement(const Release& release, const Settings& settings)
{
    // The two $(...) marks stay in the URL as text. The path has the same shape as the folder that
    // MakeServerFolder fills, so the two must change together. Trimming the slash avoids a double
    // one.
    const std::string url =
        fmt::format("{}/{}/$(PLATFORM)/$(APP_VERSION)", Text::TrimEnd(settings.contentUrl, "/"), kPatchFolder);
    const Value entry = Value::Map{{"name", fmt::format("{}.{}", settings.version, release.version)},
                                   {"appVersion", settings.version},
                                   {"resVersion", release.version},
                                   {"downloadURLs", Value::List{url}}};
    // Every language tag in every region leads to the same entry.
    Value byTag = Value::Map();
    for (const std::string& tag : LanguageTags(settings.languages)) {
        byTag.Set(tag, entry);
    }
    Value byRegion = Value::Map();
    for (const std::string& region : settings.regions) {
        byRegion.Set(region, byTag);
    }
    return Value::Map{{settings.platform, byRegion}};
}

Value ManifestOf(const Release& release)
{
    // Throws std::out_of_range if the release lacks the manifest.
    return Json::Parse(AsText(release.files.at("AssetBundles/AssetBundleManifest.json")));
}

/// The bundle that holds an asset. Throws ContentError when none does.
std::string BundleOf(const Value& manifest, const std::string& asset, std::string_view setting)
{
    const Value& id = manifest["assets"][asset];
    // An asset that the manifest does not list has no id text here.
    if (!id.isString()) {
        throw ContentError("package.lua", fmt::format("the {}'s '{}' is in no bundle", setting, asset));
    }
    return id.AsString();
}

/// The bundles of the assets that a setting names, in the order of their names, each once.
std::vector<std::string> BundlesOf(const Value& manifest, const std::vector<std::string>& assets,
                                   std::string_view setting)
{
    std::set<std::string> ids;
    for (const std::string& asset : assets) {
        ids.insert(BundleOf(manifest, asset, setting));
    }
    return {ids.begin(), ids.end()};
}

} // namespace

Bytes MakePackage(const Release& release, const Settings& settings)
{
    ZipWriter package;
    package.Add(std::string(BundleFormat::kBuiltInEntry), release.builtIn, ZipMethod::Store);
    // Bundles go in uncompressed, like the built-in one above; the other files are deflated.
    for (const auto& [name, bytes] : release.files) {
        package.Add("assets/" + name, bytes, name.ends_with(".ab") ? ZipMethod::Store : ZipMethod::Deflate);
    }
    // Last, because the client takes an unpacked copy of it to mean that everything is unpacked.
    package.Add("assets/AssetsVersion.json", JsonFile(VersionList(release, settings)));
    return package.Build();
}

Release DownloaderRelease(const Release& release, const Settings& settings)
{
    std::set<std::string> kept;
    // The default manifest already describes the dependencies of the launcher's bundles, so its
    // ids can be taken as they are.
    const Value launchers = Json::Parse(AsText(release.files.at(std::string(kDefaultManifestFile))));
    for (const Value::Entry& bundle : launchers["bundles"].AsMap()) {
        kept.insert(bundle.key);
    }
    // A bundle's dependencies are listed closed, so one step reaches all of them.
    const Value manifest = ManifestOf(release);
    for (const std::string& id : BundlesOf(manifest, settings.downloaderAssets, "downloader")) {
        kept.insert(id);
        // ManifestEntry leaves "deps" out for a bundle without dependencies, hence the check.
        if (const Value& dependencies = manifest["bundles"][id]["deps"]; dependencies.isList()) {
            for (const Value& dependency : dependencies.AsList()) {
                kept.insert(dependency.AsString());
            }
        }
    }
    // Comes after both additions, so an expansion bundle is left out even if the launcher or a
    // downloader asset needs it. Only the bundles that hold the expansion assets go; their
    // dependencies stay if something else brought them in.
    for (const std::string& id : BundlesOf(manifest, settings.expansionAssets, "expansion")) {
        kept.erase(id);
    }
    Release downloader{release.version, {}, release.builtIn};
    Value::List names;
    Value::List digests;
    Value::List sizes;
    size_t totalSize = 0;
    for (const auto& [name, bytes] : release.files) {
        const std::filesystem::path path(name);
        // Whatever is not a bundle directly in the bundle folder is carried over, including the
        // manifests. Bundles pass only if their id was kept, and only they enter the new lists.
        if (path.parent_path() != "AssetBundles" || path.extension() != ".ab") {
            downloader.files.emplace(name, bytes);
        } else if (const std::string id = path.stem().string(); kept.contains(id)) {
            downloader.files.emplace(name, bytes);
            names.emplace_back(id);
            digests.emplace_back(Md5::Hex(bytes));
            sizes.emplace_back(bytes.size());
            totalSize += bytes.size();
        }
    }
    if (const auto found = downloader.files.find(std::string(kConfigFile));
        found != downloader.files.end() && !settings.downloaderBeacon.empty()) {
        Value config = Json::Parse(AsText(found->second));
        // Starts from the beacons already configured, so that setting one does not lose the
        // others; a missing table starts empty.
        Value beacons = config["beacons"].isMap() ? config["beacons"] : Value(Value::Map());
        beacons.Set("internalURL", settings.downloaderBeacon);
        config.Set("beacons", std::move(beacons));
        found->second = JsonFile(config);
    }
    // Overwrites the full release's list, which was copied above and still names the bundles left
    // out. The fields are those that BundleInfo writes in Bundling.cpp.
    downloader.files[std::string(kBundleInfoFile)] = JsonFile(Value::Map{
        {"totalCount", names.size()}, {"totalSize", totalSize}, {"files", names}, {"md5", digests}, {"size", sizes}});
    return downloader;
}

namespace {

/// What the console of a downloader build fetches: the bundles of the settings' expansion assets, listed as the package
/// lists its own, one by one and as one archive with the entries under the package's name.
void AddLauncherExpansion(const Release& release, const Settings& settings, FileSet& files)
{
    if (settings.expansionAssets.empty()) {
        return;
    }
    // Takes only the bundles that hold the assets, not what those depend on.
    const std::vector<std::string> ids = BundlesOf(ManifestOf(release), settings.expansionAssets, "expansion");
    const size_t count = ids.size();
    Value::List names;
    Value::List digests;
    Value::List sizes;
    size_t totalSize = 0;
    ZipWriter archive;
    const std::string folder = fmt::format("{}/{}/", kExpansionFolder, kLauncherExpansion);
    for (size_t i = 0; i < count; ++i) {
        const std::string& name = ids[i];
        // Needs a full release: one from DownloaderRelease still names these bundles in its
        // manifest but no longer has their files, so at() would throw.
        const Bytes& bundle = release.files.at(fmt::format("AssetBundles/{}.ab", name));
        names.emplace_back(name);
        digests.emplace_back(Md5::Hex(bundle));
        sizes.emplace_back(bundle.size());
        totalSize += bundle.size();
        // Each bundle is offered twice, loose as "Expansions/pkg_launcher_ex/<id>.ab" and inside
        // the archive as "pkg_launcher_ex/<id>.ab". The list of bundles lies beside the loose
        // files and is not in the archive.
        files[fmt::format("{}{}.ab", folder, name)] = bundle;
        archive.Add(fmt::format("{}/{}.ab", kLauncherExpansion, name), bundle, ZipMethod::Store);
    }
    files[folder + "BundleInfo.json"] = JsonFile(Value::Map{
        {"totalCount", count}, {"totalSize", totalSize}, {"files", names}, {"md5", digests}, {"size", sizes}});
    files[fmt::format("{}/{}.zip", kExpansionFolder, kLauncherExpansion)] = archive.Build();
}

} // namespace

// There must be at least one release, since the first and the last are read without a check. The
// order counts: the last is announced, and the first supplies the expansion.
FileSet MakeServerFolder(std::span<const Release> releases, const Settings& settings)
{
    const std::string folder = fmt::format("{}/{}/{}/", kPatchFolder, settings.platform, settings.version);
    FileSet files;
    for (const Release& release : releases) {
        files[fmt::format("{}AssetsVersion_{}.json", folder, release.version)] =
            JsonFile(VersionList(release, settings));
        for (const auto& [name, bytes] : release.files) {
            // The name contains the digest, so a name already present stands for the same content
            // and the first copy is kept.
            files.try_emplace(folder + NameOnServer(name, bytes), bytes);
        }
    }
    files[fmt::format("{}/RemoteVersioning.json", kPatchFolder)] = JsonFile(Announcement(releases.back(), settings));
    AddLauncherExpansion(releases.front(), settings, files);
    return files;
}

} // namespace Pack
