/*
 * Turns declared templates, scenes and data assets into build assets that hold one object each.
 * Nothing evaluates the object's fields here: it carries a pointer to the recipe, so the
 * declarations have to live as long as anything reads `authored`. Templates and scenes differ in
 * path and kind alone, while a data asset names its own type.
 */
#include "engine/assets/format/BundleFormat.h"
#include "engine/render/materials/Material.h"
#include "engine/scene/Component.h"
#include "pack/Build.h"
#include "pack/objects/Hierarchy.h"
#include "pack/stages/Stages.h"

#include <fmt/format.h>

namespace Pack {

using namespace Engine;

namespace {

void AddHierarchy(Build& build, const Declaration& declaration, const std::string& path, AssetKind kind)
{
    const Asset::Object root{.type = &TypeOf<SceneObject>(), .name = StemOf(path), .authored = &declaration.recipe};
    build.AddAsset({path, kind, declaration.where, {root}});
}

void AddDataAsset(Build& build, const Declaration& declaration)
{
    const Recipe& recipe = declaration.recipe;
    const Type& type = ReadType(recipe["type"]);
    if (type.IsA(TypeOf<Component>()) || type.IsA(TypeOf<SceneObject>())) {
        recipe.Fail("a " + type.name() + " belongs in a template");
    }
    const AssetKind kind = type.IsA(TypeOf<Material>()) ? AssetKind::Material : AssetKind::Generic;
    // Hands on the `fields` table alone, since `type` has been read already; a hierarchy hands on
    // its whole recipe.
    const Asset::Object object{.type = &type, .name = StemOf(declaration.name), .authored = &recipe["fields"]};
    build.AddAsset({FullPath(declaration.name), kind, declaration.where, {object}});
}

} // namespace

void MakeObjects(Build& build)
{
    build.ForEach("template", [&](const Declaration& each) {
        AddHierarchy(build, each, FullPath(each.name) + std::string(BundleFormat::kTemplateExtension),
                     AssetKind::Template);
    });
    build.ForEach("scene", [&](const Declaration& each) {
        // The table stage looks scenes up by this same pattern, so both must change together.
        const std::string path = fmt::format("Assets/Scenes/output/{}{}", each.name, BundleFormat::kSceneExtension);
        AddHierarchy(build, each, path, AssetKind::Scene);
    });
    build.ForEach("asset", [&](const Declaration& each) { AddDataAsset(build, each); });
}

} // namespace Pack
