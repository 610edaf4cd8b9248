/*
 * Puts files, texts and shaders into the build with their content unchanged. Sources come from the
 * config and shader folders, or from the "file" and "textAsset" verbs of scripts.
 */
#include "engine/assets/TextAsset.h"
#include "engine/render/materials/Shader.h"
#include "pack/Build.h"
#include "pack/stages/Stages.h"
#include "tables/compiler/ContentError.h"

namespace Pack {

using namespace Engine;

namespace {

constexpr std::string_view kConfigFolder = "config/";
constexpr std::string_view kShaderFolder = "shaders/";

void AddShader(Build& build, const std::string& file)
{
    const std::string text = build.sources().ReadText(file);
    try {
        // The result is dropped: parsing here just brings a shader's errors up during the build,
        // and they are thrown again with the file's name. The asset receives the original text.
        ShaderSource::Parse(text);
    } catch (const std::runtime_error& error) {
        throw ContentError(file, error.what());
    }
    // The source folder gives way to the asset folder: shaders/Water.shader becomes
    // Assets/Shaders/Water.shader.
    const std::string path = "Assets/Shaders/" + file.substr(kShaderFolder.size());
    build.AddAsset({path, AssetKind::Shader, file, {{&TypeOf<Shader>(), StemOf(path), Value::Map{{"text", text}}}}});
}

} // namespace

void MakeFiles(Build& build)
{
    for (const std::string& file : build.sources().List(kConfigFolder)) {
        // One Attempt per file rather than one around the loop, as with the shaders below.
        build.Attempt([&] { build.AddFile(file.substr(kConfigFolder.size()), build.sources().Read(file), file); });
    }
    build.ForEach("file",
                  [&](const Declaration& file) { build.AddFile(file.name, ToBytes(file.recipe.Text()), file.where); });
    build.ForEach("textAsset", [&](const Declaration& text) {
        const Asset::Object object{&TypeOf<TextAsset>(), StemOf(text.name), {}, ToBytes(text.recipe.Text())};
        build.AddAsset({FullPath(text.name), AssetKind::Text, text.where, {object}});
    });
}

void MakeShaders(Build& build)
{
    for (const std::string& file : build.sources().List(kShaderFolder, ".shader")) {
        build.Attempt([&] { AddShader(build, file); });
    }
}

} // namespace Pack
