/*
 * Assigns each asset to a bundle by the settings' rules, works out which bundles need which
 * others, and writes the bundles and the JSON lists that describe them. All steps share one map of
 * plans, keyed by bundle id, and their order matters: dependencies are closed before the manifests
 * read them, and the files are written before their sizes and digests are listed. The plan of
 * built-in assets leaves the map halfway, so it is returned to the caller and appears in no list.
 */
#include "pack/output/Bundling.h"

#include "engine/assets/format/BundleWriter.h"
#include "engine/platform/Json.h"
#include "engine/platform/Md5.h"
#include "pack/Build.h"
#include "pack/output/Settings.h"
#include "tables/compiler/ContentError.h"

#include <algorithm>

#include <fmt/format.h>

namespace Pack {

using namespace Engine;

namespace {

/// The manifest's flags that the packer sets.
namespace Flags {
constexpr int kImmortal = 4;
constexpr int kDefault = 16;
constexpr int kLeaf = 512;
constexpr int kNoUsers = 8192;
constexpr int kOneUser = 16384;
} // namespace Flags

/// The client reads an id as a 64-bit number.
constexpr size_t kIdDigits = 16;

/// It sorts before every real id.
const std::string kBuiltInId;

struct Plan {
    BundleRule rule;
    std::vector<const Asset*> assets;

    /// Direct and indirect ones: the client does not follow them further.
    std::set<std::string> dependencies;
    size_t userCount = 0;
    Bytes file;
};

using Plans = std::map<std::string, Plan>;

// The first matching rule wins, so the order of the rules is their priority. A scene passes over
// every rule that is not built in, even if its prefix fits, and ends up in a bundle named after
// its own path, as does an asset that no rule matches.
BundleRule RuleFor(const Asset& asset, const Settings& settings)
{
    const auto matches = [&](const std::string& prefix) { return Text::StartsWithIgnoreCase(asset.path, prefix); };
    for (const BundleRule& rule : settings.bundleRules) {
        // The client takes a bundle to hold either a scene or assets.
        if (std::ranges::any_of(rule.prefixes, matches) && (rule.isBuiltIn || asset.kind != AssetKind::Scene)) {
            return rule;
        }
    }
    return {.name = asset.path};
}

std::string IdOf(const BundleRule& rule)
{
    // Lowercasing first gives names that differ only in case the same id. The 16 hexadecimal
    // digits kept are the first half of the MD5 digest.
    return rule.isBuiltIn ? kBuiltInId : Md5::Hex(Text::ToLower(rule.name)).substr(0, kIdDigits);
}

Plans SortIntoBundles(Build& build, const Settings& settings)
{
    // The built-in plan is made up front, since MakeBundles extracts it even when no asset is
    // built in.
    Plans plans{{kBuiltInId, {.rule = {.name = "built-in"}}}};
    std::map<std::string, std::string> idOfAsset;
    for (const auto& [path, asset] : build.assets()) {
        const BundleRule rule = RuleFor(asset, settings);
        idOfAsset[path] = IdOf(rule);
        // An id that is already present keeps its plan and the rule it was made with; the asset is
        // only appended. Each plan made here gets its first asset at once, which ManifestEntry
        // relies on.
        plans.try_emplace(IdOf(rule), Plan{rule}).first->second.assets.push_back(&asset);
    }
    // A second pass, because a reference may point to an asset that comes later in the map and its
    // bundle must be known by then.
    for (const auto& [path, asset] : build.assets()) {
        const std::string& id = idOfAsset[path];
        for (const std::string& target : asset.references) {
            build.Attempt([&] {
                if (id == kBuiltInId && idOfAsset[target] != kBuiltInId) {
                    throw ContentError(asset.where, fmt::format("'{}' is built in, so '{}' must be too", path, target));
                }
            });
            // Built-in assets are left out of the dependencies, so the built-in plan can be taken
            // from the map without leaving an id that leads nowhere. A reference within one bundle
            // does add the bundle's own id, which CloseDependencies erases.
            if (idOfAsset[target] != kBuiltInId) {
                plans[id].dependencies.insert(idOfAsset[target]);
            }
        }
    }
    return plans;
}

void CloseDependencies(Plans& plans)
{
    for (auto& [id, plan] : plans) {
        std::vector<std::string> unvisited(plan.dependencies.begin(), plan.dependencies.end());
        while (!unvisited.empty()) {
            const Plan& next = plans.at(unvisited.back());
            unvisited.pop_back();
            // The insertion doubles as the test: only an id that is new to the set is queued, so
            // bundles that depend on each other in a circle do not loop forever. If A needs B and
            // B needs C, A starts with {B}, visits B and ends with {B, C}.
            std::ranges::copy_if(next.dependencies, std::back_inserter(unvisited),
                                 [&](const std::string& further) { return plan.dependencies.insert(further).second; });
        }
        plan.dependencies.erase(id);
        for (const std::string& dependency : plan.dependencies) {
            // Counts indirect users as well: with A needing B and B needing C, the counts are 0
            // for A, 1 for B and 2 for C.
            ++plans.at(dependency).userCount;
        }
    }
}

Bytes WriteBundle(const Plan& plan)
{
    BundleWriter writer(plan.rule.name);
    for (const Asset* asset : plan.assets) {
        BundleFormat::StoredAsset stored;
        for (const Asset::Object& object : asset->objects) {
            // Null fields become an empty text rather than written JSON.
            const std::string fields = object.fields.isNull() ? "" : Json::Write(object.fields);
            stored.push_back({object.type->fullName(), object.name, fields, object.payload, object.isInBlocks});
        }
        writer.Add(asset->path, stored);
    }
    return writer.Finish();
}

Value ManifestEntry(const Plan& plan)
{
    // A bundle with no dependencies, one user and no flag from its rule gets 512 + 16384 = 16896.
    const int flags = (plan.rule.isImmortal ? Flags::kImmortal : 0) | (plan.rule.isDefault ? Flags::kDefault : 0) |
                      (plan.dependencies.empty() ? Flags::kLeaf : 0) | (plan.userCount == 0 ? Flags::kNoUsers : 0) |
                      (plan.userCount == 1 ? Flags::kOneUser : 0);
    AssetKind kind = plan.assets.front()->kind;
    int kindMask = 0;
    for (const Asset* asset : plan.assets) {
        // Once two kinds differ the result is Mix, and it stays Mix for the remaining assets. The
        // mask still tells which kinds there are: kinds numbered 1 and 3 give 2 + 8 = 10.
        kind = asset->kind == kind ? kind : AssetKind::Mix;
        kindMask |= 1 << static_cast<int>(asset->kind);
    }
    Value entry =
        Value::Map{{"path", plan.rule.name}, {"flags", flags}, {"etype", static_cast<int>(kind)}, {"tmask", kindMask}};
    if (!plan.dependencies.empty()) {
        entry.Set("deps", Value::List(plan.dependencies.begin(), plan.dependencies.end()));
    }
    return entry;
}

/// Lists the assets of the chosen bundles, and describes those bundles and all that they depend on.
Value Manifest(const Plans& plans, const Settings& settings, bool (*isChosen)(const Plan&))
{
    Value::Map assets;
    std::set<std::string> ids;
    for (const auto& [id, plan] : plans) {
        if (isChosen(plan)) {
            ids.insert(id);
            // The dependencies are already closed, so no further search is needed. Their bundles
            // are described, but their assets are listed only if they are chosen themselves.
            ids.insert(plan.dependencies.begin(), plan.dependencies.end());
            for (const Asset* asset : plan.assets) {
                assets.push_back({asset->path, id});
            }
        }
    }
    // The assets were gathered bundle by bundle, in the order of ids, so they still have to be
    // sorted by path.
    std::ranges::sort(assets, {}, &Value::Entry::key);
    Value::Map bundles;
    for (const std::string& id : ids) {
        bundles.push_back({id, ManifestEntry(plans.at(id))});
    }
    return Value::Map{{"header", Value::Map{{"target", settings.platform}}}, {"assets", assets}, {"bundles", bundles}};
}

// The three lists run in parallel: the same position in each belongs to the same bundle.
Value BundleInfo(const Plans& plans)
{
    Value::List ids;
    Value::List digests;
    Value::List sizes;
    size_t totalSize = 0;
    for (const auto& [id, plan] : plans) {
        ids.emplace_back(id);
        digests.emplace_back(Md5::Hex(plan.file));
        sizes.emplace_back(plan.file.size());
        totalSize += plan.file.size();
    }
    return Value::Map{
        {"totalCount", plans.size()}, {"totalSize", totalSize}, {"files", ids}, {"md5", digests}, {"size", sizes}};
}

} // namespace

Bytes MakeBundles(Build& build, const Settings& settings)
{
    Plans plans = SortIntoBundles(build, settings);
    build.StopAtFaults();
    CloseDependencies(plans);

    std::vector<Plan*> work;
    for (auto& [id, plan] : plans) {
        work.push_back(&plan);
    }
    // Each task writes only its own plan's file, and the pointers stay valid because the map does
    // not change meanwhile.
    build.AttemptInParallel(work.size(), [&](size_t index) { work[index]->file = WriteBundle(*work[index]); });
    Bytes builtIn = std::move(plans.extract(kBuiltInId).mapped().file);

    build.AddJson("AssetBundles/AssetBundleManifest.json", Manifest(plans, settings, [](const Plan&) { return true; }));
    build.AddJson(std::string(kDefaultManifestFile),
                  Manifest(plans, settings, [](const Plan& plan) { return plan.rule.isDefault; }));
    build.AddJson(std::string(kBundleInfoFile), BundleInfo(plans));
    // Comes last, because moving the files out empties what BundleInfo measures.
    for (auto& [id, plan] : plans) {
        build.AddFile(fmt::format("AssetBundles/{}.ab", id), std::move(plan.file), plan.rule.name);
    }
    return builtIn;
}

} // namespace Pack
