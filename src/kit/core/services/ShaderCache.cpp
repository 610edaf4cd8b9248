#include "kit/core/services/ShaderCache.h"

#include "engine/core/Service.h"
#include "engine/render/materials/Shader.h"
#include "kit/base/logging/LogFile.h"
#include "kit/core/native/NativeString.h"

namespace OrvenKit::ShaderCache {
namespace {

struct ShaderCacheLookup {
    Func_Find find;
};

} // namespace

const PropertyId PropId_MainTex = PropertyIdOf("_MainTex");
const PropertyId PropId_MainAlphaTex = PropertyIdOf("_MainAlphaTex");
const PropertyId PropId_XrayTex = PropertyIdOf("_XrayTex");
const PropertyId PropId_TintColor = PropertyIdOf("_TintColor");
const PropertyId PropId_Alpha = PropertyIdOf("_Alpha");
const PropertyId PropId_RimColor = PropertyIdOf("_RimColor");
const PropertyId PropId_DissolveTimeline = PropertyIdOf("_DissolveTimeline");
const PropertyId PropId_MatrixPalette = PropertyIdOf("_MatrixPalette");
const PropertyId PropId_StreamerColor1 = PropertyIdOf("_StreamerColor1");
const PropertyId PropId_StreamerColor2 = PropertyIdOf("_StreamerColor2");
const PropertyId PropId_StreamerSpeedX = PropertyIdOf("_StreamerSpeedX");
const PropertyId PropId_StreamerSpeedY = PropertyIdOf("_StreamerSpeedY");
const PropertyId PropId_StreamerTex = PropertyIdOf("_StreamerTex");
const PropertyId PropId_TexelSize = PropertyIdOf("_TexelSize");

const std::array<PropertyId, kMatrixPaletteSize>& PropId_MatrixPaletteIds()
{
    static const auto ids = [] {
        std::array<PropertyId, kMatrixPaletteSize> palette{};
        for (size_t i = 0; i < palette.size(); ++i) {
            palette[i] = PropertyIdOf("_MatrixPalette" + std::to_string(i));
        }
        return palette;
    }();
    return ids;
}

void SetImp_Find(Func_Find find)
{
    Service<ShaderCacheLookup>().find = std::move(find);
}

Ref<Shader> Find(std::string_view name)
{
    const Func_Find& find = Service<ShaderCacheLookup>().find;
    return find ? find(name) : Shader::Find(StringHack::DisNTString(name));
}

void Setup()
{
    ULogFile::sharedInstance().Log("ShaderCache.Setup");
}

} // namespace OrvenKit::ShaderCache
