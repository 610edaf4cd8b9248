#include "pack/output/Publishing.h"

#include "engine/assets/format/BundleFormat.h"
#include "engine/core/Text.h"
#include "engine/platform/Json.h"
#include "engine/platform/Md5.h"
#include "engine/platform/Zip.h"

#include <algorithm>

#include <fmt/format.h>

namespace Pack {

using namespace Engine;

namespace {

constexpr std::string_view kPatchFolder = "Patches";
constexpr std::string_view kExpansionFolder = "Expansions";
constexpr std::string_view kLauncherExpansion = "pkg_launcher_ex";
/// The launcher's expansion is small, since the downloader builds that fetch it are for trying the fetch.
constexpr size_t kExpansionBundles = 2;

Bytes JsonFile(const Value& json)
{
    return ToBytes(Json::Write(json, Json::Style::Indented));
}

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
    return name.replace_filename(
        fmt::format("{}_{}{}", name.stem().string(), Md5::Hex(bytes), name.extension().string()));
}

/// The client asks by the set of languages that it has installed, so every set is answered.
std::vector<std::string> LanguageTags(const std::vector<std::string>& languages)
{
    std::vector<std::string> tags;
    for (const std::string& language : languages) {
        for (const std::string& shorter : std::vector(tags)) {
            tags.push_back(shorter + "-" + language);
        }
        tags.push_back(language);
    }
    return tags;
}

Value Announcement(const Release& release, const Settings& settings)
{
    const std::string url =
        fmt::format("{}/{}/$(PLATFORM)/$(APP_VERSION)", Text::TrimEnd(settings.contentUrl, "/"), kPatchFolder);
    const Value entry = Value::Map{{"name", fmt::format("{}.{}", settings.version, release.version)},
                                   {"appVersion", settings.version},
                                   {"resVersion", release.version},
                                   {"downloadURLs", Value::List{url}}};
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

} // namespace

Bytes MakePackage(const Release& release, const Settings& settings)
{
    ZipWriter package;
    package.Add(std::string(BundleFormat::kBuiltInEntry), release.builtIn, ZipMethod::Store);
    for (const auto& [name, bytes] : release.files) {
        package.Add("assets/" + name, bytes, name.ends_with(".ab") ? ZipMethod::Store : ZipMethod::Deflate);
    }
    // Last, because the client takes an unpacked copy of it to mean that everything is unpacked.
    package.Add("assets/AssetsVersion.json", JsonFile(VersionList(release, settings)));
    return package.Build();
}

namespace {

/// What the console of a downloader build fetches: the first bundles of the release, listed as the package lists its
/// own, one by one and as one archive with the entries under the package's name.
void AddLauncherExpansion(const Release& release, FileSet& files)
{
    const auto listed = release.files.find("AssetBundles/BundleInfo.json");
    if (listed == release.files.end()) {
        return;
    }
    const Value all = Json::Parse(AsText(listed->second));
    const size_t count = std::min(kExpansionBundles, all["files"].size());
    Value::List names;
    Value::List digests;
    Value::List sizes;
    size_t totalSize = 0;
    ZipWriter archive;
    const std::string folder = fmt::format("{}/{}/", kExpansionFolder, kLauncherExpansion);
    for (size_t i = 0; i < count; ++i) {
        const std::string& name = all["files"][i].AsString();
        const Bytes& bundle = release.files.at(fmt::format("AssetBundles/{}.ab", name));
        names.emplace_back(name);
        digests.emplace_back(Md5::Hex(bundle));
        sizes.emplace_back(bundle.size());
        totalSize += bundle.size();
        files[fmt::format("{}{}.ab", folder, name)] = bundle;
        archive.Add(fmt::format("{}/{}.ab", kLauncherExpansion, name), bundle, ZipMethod::Store);
    }
    files[folder + "BundleInfo.json"] = JsonFile(Value::Map{
        {"totalCount", count}, {"totalSize", totalSize}, {"files", names}, {"md5", digests}, {"size", sizes}});
    files[fmt::format("{}/{}.zip", kExpansionFolder, kLauncherExpansion)] = archive.Build();
}

} // namespace

FileSet MakeServerFolder(std::span<const Release> releases, const Settings& settings)
{
    const std::string folder = fmt::format("{}/{}/{}/", kPatchFolder, settings.platform, settings.version);
    FileSet files;
    for (const Release& release : releases) {
        files[fmt::format("{}AssetsVersion_{}.json", folder, release.version)] =
            JsonFile(VersionList(release, settings));
        for (const auto& [name, bytes] : release.files) {
            files.try_emplace(folder + NameOnServer(name, bytes), bytes);
        }
    }
    files[fmt::format("{}/RemoteVersioning.json", kPatchFolder)] = JsonFile(Announcement(releases.back(), settings));
    AddLauncherExpansion(releases.front(), files);
    return files;
}

} // namespace Pack
