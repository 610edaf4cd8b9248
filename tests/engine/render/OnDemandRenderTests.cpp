/*
 * Draws sprites into a small one-channel texture through a switched-off camera and reads the
 * pixels back, to check what a replacement shader draws and what it leaves out. The sprites'
 * materials differ in their CastShadow tag, and single points of the texture show which of them
 * took part. The other tests cover the texture formats accepted, the name of a copied material,
 * and textures lent and given back. RequireDevice comes before the first drawing that is expected
 * to show.
 */
#include "RenderTest.h"

#include "engine/core/Service.h"

#include "engine/render/cameras/Camera.h"
#include "engine/render/materials/BuiltinShaders.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/render/textures/RenderTexture.h"

#include <stdexcept>

using namespace Engine;
using namespace Testing;
using OnDemandRenderTest = RenderTest;

namespace {

/// Black wherever the drawn sprite is, for the materials that say they cast.
constexpr std::string_view kCaster = R"(@name Test/Caster
@tag CastShadow Yes
@fragment
void main()
{
    outColor = vec4(0.0, 0.0, 0.0, 1.0);
}
)";

// Makes a new material on the shader of the built-in one, so that setting the tag leaves the
// shared built-in material as it was.
Ref<Material> PlainMaterial(std::string_view castShadow)
{
    const Ref<Material> material = Create<Material>(BuiltinMaterial(BuiltinShader::Plain)->shader());
    material->SetOverrideTag("CastShadow", castShadow);
    return material;
}

} // namespace

TEST_F(OnDemandRenderTest, ADisabledCameraDrawsIntoItsTextureWhenAskedWithTheReplacementForTaggedMaterialsOnly)
{
    const auto map = Create<RenderTexture>(64, 64, 0, RenderTextureFormat::R8);
    camera->SetTargetTexture(map);
    camera->SetBackgroundColor(Color::White());
    camera->SetEnabled(false);
    Show(Solid(Color::Red()), {0, 0, 32, 64})->SetSharedMaterial(PlainMaterial("Yes"));
    Show(Solid(Color::Green()), {32, 0, 32, 64})->SetSharedMaterial(PlainMaterial(""));

    // Without a device nothing is drawn.
    camera->RenderWithShader(Shader::FromText(std::string(kCaster)), "CastShadow");
    Service<Display>().RequireDevice();
    // A drawing would have cleared the texture to white, which reads as red here, so black shows
    // that the earlier call left it untouched.
    EXPECT_EQ(At(map->ReadPixels(), 48, 32), kBlack);

    // One channel: what it lacks reads as 0.
    camera->RenderWithShader(Shader::FromText(std::string(kCaster)), "CastShadow");
    Bitmap pixels = map->ReadPixels();
    EXPECT_EQ(At(pixels, 16, 32), kBlack);
    // The sprite with the empty tag was skipped and the white background stays: its red channel is
    // 1 and the others read as 0.
    EXPECT_EQ(At(pixels, 48, 32), kRed);

    // The sprites' own materials draw now and the two halves swap: red has 1 in the one channel,
    // green has 0 in it and reads as black.
    camera->Render();
    pixels = map->ReadPixels();
    EXPECT_EQ(At(pixels, 16, 32), kRed);
    EXPECT_EQ(At(pixels, 48, 32), kBlack);
}

TEST_F(OnDemandRenderTest, FormatsThatTheDeviceCannotDrawIntoAreRefused)
{
    EXPECT_TRUE(SupportsRenderTextureFormat(RenderTextureFormat::R8));
    EXPECT_TRUE(SupportsRenderTextureFormat(RenderTextureFormat::ARGB4444));
    EXPECT_FALSE(SupportsRenderTextureFormat(RenderTextureFormat::RHalf));
    EXPECT_THROW(Create<RenderTexture>(8, 8, 0, RenderTextureFormat::RHalf), std::invalid_argument);
}

TEST_F(OnDemandRenderTest, ACopyOfAMaterialIsNamedAsOne)
{
    const Ref<Material> material = PlainMaterial("");
    material->SetName("Ground");
    EXPECT_EQ(Clone(material)->name(), "Ground(Clone)");
}

TEST_F(OnDemandRenderTest, AReplacementIsEachShadersOwnAndTakesTheValuesOfItsMaterialAtEachRender)
{
    constexpr std::string_view kTinted = R"(@name Test/Tinted
@tag CastShadow Yes
@fragment
uniform vec4 tint;
void main()
{
    outColor = tint;
}
)";
    const Ref<Shader> tinted = Shader::FromText(std::string(kTinted));
    const Ref<Shader> caster = Shader::FromText(std::string(kCaster));
    const PropertyId tint = PropertyIdOf("tint");
    const auto map = Create<RenderTexture>(64, 64, 0, RenderTextureFormat::R8);
    camera->SetTargetTexture(map);
    camera->SetBackgroundColor(Color::White());
    camera->SetEnabled(false);
    const Ref<Material> casting = PlainMaterial("Yes");
    Show(Solid(Color::White()), {0, 0, 64, 64})->SetSharedMaterial(casting);
    // A material that says it casts otherwise is left out of the pass, whatever it holds.
    const Ref<Material> other = PlainMaterial("No");
    other->SetColor(tint, Color::Black());
    Show(Solid(Color::White()), {40, 0, 8, 8})->SetSharedMaterial(other);
    Service<Display>().RequireDevice();

    casting->SetColor(tint, Color::Red());
    camera->RenderWithShader(tinted, "CastShadow");
    EXPECT_EQ(At(map->ReadPixels(), 32, 32), kRed);
    EXPECT_EQ(At(map->ReadPixels(), 44, 4), kRed);

    // A replacement for this shader exists since the call above. If it kept the tint of that time,
    // this drawing would still come out red.
    casting->SetColor(tint, Color::Black());
    camera->RenderWithShader(tinted, "CastShadow");
    EXPECT_EQ(At(map->ReadPixels(), 32, 32), kBlack) << "the material's value as it is now";

    // The caster shader ignores the tint. Red here would mean that the replacement made for the
    // first shader was used again.
    casting->SetColor(tint, Color::Red());
    camera->RenderWithShader(caster, "CastShadow");
    EXPECT_EQ(At(map->ReadPixels(), 32, 32), kBlack) << "the other shader's copy";
}

TEST_F(OnDemandRenderTest, ABorrowedTextureIsOfTheSizeAndDepthAskedAndLentToOneAtATime)
{
    const Ref<RenderTexture> lent = RenderTexture::Borrow(16, 16, 24);
    RenderTexture::GiveBack(lent);
    RenderTexture::GiveBack(lent);
    // These two requests differ from the lent texture in one number, the height or the depth, so
    // neither may be answered with it; the third matches and gets it.
    EXPECT_NE(RenderTexture::Borrow(16, 32, 24), lent);
    EXPECT_NE(RenderTexture::Borrow(16, 16, 0), lent);
    EXPECT_EQ(RenderTexture::Borrow(16, 16, 24), lent);
    EXPECT_NE(RenderTexture::Borrow(16, 16, 24), lent) << "given back twice, it is still lent once";
    EXPECT_THROW(Create<RenderTexture>(Bitmap::kMaxSide + 1, 4), std::invalid_argument);
    EXPECT_THROW(Create<RenderTexture>(4, Bitmap::kMaxSide + 1), std::invalid_argument);
    lent->Allocate();
    lent->Release();
    EXPECT_FALSE(lent->hasPixels()) << "released";
}
