/*
 * Reads the application and bundle declarations into Settings, refusing values that later steps
 * could not use. Settings::Read insists on a single application, takes its required entries first
 * and its optional asset lists next, and then turns each bundle declaration into a rule. Asset
 * names and prefixes go through FullPath, so that they can be compared with the paths of the
 * build's assets.
 */
#include "pack/output/Settings.h"

#include "engine/platform/Files.h"
#include "pack/Build.h"
#include "tables/compiler/ContentError.h"

namespace Pack {
namespace {

constexpr int kMaxResourceVersion = 1'000'000'000;

/// Every combination of the languages is listed for the client, so they must be few.
constexpr size_t kMaxLanguages = 8;

std::vector<std::string> Texts(const Recipe& list)
{
    std::vector<std::string> texts;
    std::ranges::transform(list.Items(), std::back_inserter(texts), &Recipe::Text);
    return texts;
}

std::string FolderName(const Recipe& name)
{
    // The version and platform become parts of the server folder's path, so a text that is not a
    // safe relative name is refused.
    if (!Engine::Files::IsSafeRelativeName(name.Text())) {
        name.Fail("'" + name.Text() + "' cannot be the name of a folder");
    }
    return name.Text();
}

std::vector<std::string> FolderNames(const Recipe& list)
{
    std::vector<std::string> names;
    std::ranges::transform(list.Items(), std::back_inserter(names), FolderName);
    return names;
}

BundleRule ReadRule(const Declaration& bundle)
{
    const Recipe& recipe = bundle.recipe;
    recipe.Allow({"builtIn", "default", "immortal"});
    // Filled by position: the three flags must follow the order of BundleRule's fields, and since
    // all are bool, a swap would still compile.
    BundleRule rule{bundle.name, Texts(recipe), recipe.FlagOr("builtIn", false), recipe.FlagOr("default", false),
                    recipe.FlagOr("immortal", false)};
    std::ranges::transform(rule.prefixes, rule.prefixes.begin(), FullPath);
    return rule;
}

} // namespace

Settings Settings::Read(const Build& build)
{
    const std::vector<const Declaration*> applications = build.Declared("application");
    // Checked before front(), which needs an element. Two applications are refused just like none.
    if (applications.size() != 1) {
        throw ContentError("package.lua", "there must be exactly one application(...)");
    }
    const Recipe& recipe = applications.front()->recipe;
    recipe.Allow(
        {"version", "resourceVersion", "platform", "contentUrl", "regions", "languages", "downloader", "expansion"});
    // Also filled by position, in the order in which Settings declares its first six fields.
    Settings settings{FolderName(recipe["version"]),  recipe["resourceVersion"].Integer(1, kMaxResourceVersion),
                      FolderName(recipe["platform"]), recipe["contentUrl"].Text(),
                      FolderNames(recipe["regions"]), Texts(recipe["languages"])};
    // LanguageTags doubles its list with each language: eight make 255 tags, a ninth would make
    // 511.
    if (settings.languages.size() > kMaxLanguages) {
        recipe.Fail("there are too many languages");
    }
    // The pointers let one loop fill both fields. A key that is absent leaves its list empty, and
    // without expansion assets no expansion is made.
    for (auto [key, assets] :
         {std::pair{"downloader", &settings.downloaderAssets}, std::pair{"expansion", &settings.expansionAssets}}) {
        if (const Recipe* list = recipe.Find(key)) {
            *assets = Texts(*list);
            std::ranges::transform(*assets, assets->begin(), FullPath);
        }
    }
    // The recipe serves twice: its items are the assets read above, and its only named entry is
    // the beacon.
    if (const Recipe* downloader = recipe.Find("downloader")) {
        downloader->Allow({"beacon"});
        settings.downloaderBeacon = downloader->TextOr("beacon", "");
    }
    for (const Declaration* bundle : build.Declared("bundle")) {
        // Keeps the order in which the build returns the declarations, since RuleFor takes the
        // first rule that matches.
        settings.bundleRules.push_back(ReadRule(*bundle));
    }
    return settings;
}

} // namespace Pack
