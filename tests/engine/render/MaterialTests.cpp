/*
 * Draws small squares with shaders written as text and compares pixels, or parsed fields, with
 * values worked out by hand. A text is parsed into a Shader, a Material holds values for the
 * properties it declares, and a renderer draws with that material, with its own property block and
 * ShaderGlobals as further sources of values. Reading a pixel draws with the latest values, so a
 * test changes one value and reads again. A loaded shader can be found by name, which ShowInStates
 * and the authoring test rely on. The tests of state names and property blocks need no screen and
 * use plain TEST.
 */
#include "RenderTest.h"

#include "engine/core/Service.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/types/Member.h"
#include "engine/platform/Json.h"
#include "engine/render/device/GlDevice.h"
#include "engine/render/materials/BuiltinShaders.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/PropertyBlock.h"
#include "engine/render/materials/RenderState.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/materials/ShaderGlobals.h"
#include "engine/render/materials/ShaderSource.h"
#include "engine/render/materials/ShaderVariantCollection.h"

#include <fmt/format.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace Engine;
using namespace Testing;
using MaterialTest = RenderTest;

namespace {

// By default this replaces what is on the screen with opaque red: source factor 1 and destination
// factor 0 blend nothing, and no depth is written. The array glow is a plain uniform rather than a
// @property, so it has no default here and is filled through SetVectorArray. GLOWING is the sole
// keyword, which makes it bit 0 of a material's keyword bits. Several tests depend on the name,
// the tag and these defaults.
const std::string kProbe = R"(@name Test/Probe
@property vec4 _Color 1 0 0 1
@property int _SrcBlend 1
@property int _DstBlend 0
@property int _ZWrite 0
@blend _SrcBlend _DstBlend
@depth-write _ZWrite
@keywords GLOWING
@tag RenderType Opaque
@fragment
uniform vec4 glow[2];
void main()
{
    outColor = _Color;
#ifdef GLOWING
    outColor += glow[1];
#endif
}
)";

/// Draws its colour in whatever states its material's values ask for.
const std::string kStates = R"(@name Test/States
@property vec4 _Color 1 1 1 1
@property int _SrcBlend 1
@property int _DstBlend 0
@property int _ZTest 0
@property int _ZWrite 0
@property int _Cull 0
@blend _SrcBlend _DstBlend
@depth-test _ZTest
@depth-write _ZWrite
@cull _Cull
@fragment
void main()
{
    outColor = _Color;
}
)";

// These ids are looked up once, at program start, from names that kStates declares, so a property
// renamed there must be renamed here too.
const PropertyId kSourceBlend = PropertyIdOf("_SrcBlend");
const PropertyId kDestinationBlend = PropertyIdOf("_DstBlend");
const PropertyId kDepthTest = PropertyIdOf("_ZTest");
const PropertyId kDepthWrite = PropertyIdOf("_ZWrite");
const PropertyId kCull = PropertyIdOf("_Cull");

/// A square of the states shader in `color`, at a depth.
Ref<SpriteRenderer> ShowInStates(Rect area, Color color, float depth = 0)
{
    const Ref<SpriteRenderer> renderer = Stage::Show(Stage::Solid(kWhite), area);
    // The text is parsed only when no shader of that name is loaded. The material is new for each
    // square, so the states of one can change without touching another.
    const Ref<Shader> loaded = Shader::FindLoaded("Test/States");
    renderer->SetSharedMaterial(Create<Material>(loaded ? loaded : Shader::FromText(kStates)));
    renderer->sharedMaterial()->SetColor(color);
    // Show has already placed the square for its area, so x and y are kept and only z is replaced.
    // A smaller z is nearer the camera.
    const Vector3 place = renderer->transform()->position();
    renderer->transform()->SetPosition({place.x, place.y, depth});
    return renderer;
}

/// A pixel of the screen with the opacity it holds, which a screenshot leaves out.
Color32 StoredPixel(int32_t x, int32_t y)
{
    // The returned picture is dropped: the call is there to draw a frame with the current values
    // before the device's pixels are read.
    CaptureScreen();
    return Stage::At(Service<Display>().device()->ReadPixels(nullptr), x, y);
}

Ref<SpriteRenderer> ShowWith(Ref<Shader> shader)
{
    // The square covers the pixel (4, 4) that the tests read, and its material is its own, so
    // changes through sharedMaterial() stay with this renderer.
    const Ref<SpriteRenderer> renderer = Stage::Show(Stage::Solid(kWhite), {0, 0, 8, 8});
    renderer->SetSharedMaterial(Create<Material>(shader));
    return renderer;
}

} // namespace

// A text that cannot be read gives a null Ref and a logged complaint, so callers have to test the
// result before they use it.
TEST_F(MaterialTest, ABadShaderFileIsNullAndSaysWhere)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", "needs @name and @fragment"},
        {"@name A\nvoid main() {}", "line 2: code belongs after"},
        {"@name A\n\n@blend one", "line 3: wrong number of arguments"},
        {"@blend one _Undeclared", "'_Undeclared' is none of zero, one"},
        {"@property float _A x", "'x' is not a number"},
        {"@property float _A\n@property int _A", "declared twice"},
        {"@shine", "unknown directive @shine"},
        {"@name A\n@vertex\nvoid main() {}", "needs @name and @fragment"},
        {"@fragment\nvoid main() {}", "needs @name and @fragment"},
        {"@queue", "wrong number of arguments for @queue"},
        {"@queue 3000 1", "wrong number of arguments for @queue"},
        {"@property float _A 1x", "'1x' is not a number"},
        {"@keywords A B C D E F G H I J K L M N O P\n@keywords Q R S T U V W X Y Z a b c d e f g",
         "line 2: wrong number of arguments for @keywords"},
    };
    for (const auto& [text, complaint] : cases) {
        EXPECT_FALSE(Shader::FromText(text));
        // Exactly one entry must contain the complaint: one logged twice fails as much as one that
        // is missing.
        EXPECT_EQ(log.Take(complaint), 1) << complaint;
    }
}

TEST_F(MaterialTest, AShaderIsReadWhateverItsIndentAndLineEnds)
{
    // Mixes spaces, a tab and CRLF line ends. A carriage return left on a line would become part
    // of the name or of the last keyword and fail the comparisons below. The second @keywords line
    // adds to the first, in order, rather than replacing it.
    const Ref<Shader> shader =
        Shader::FromText("  @name Test/Spaced\r\n\t@queue 3100\r\n@keywords A B\r\n@keywords C\r\n"
                         "@fragment\r\nvoid main() {\r\n    outColor = vec4(0.0, 1.0, 0.0, 1.0);\r\n"
                         "}\r\n");
    ASSERT_TRUE(shader);
    EXPECT_EQ(shader->source().name, "Test/Spaced");
    EXPECT_EQ(shader->source().queue, 3100);
    EXPECT_EQ(shader->source().keywords, (std::vector<std::string>{"A", "B", "C"}));
    // Drawing shows that the code after @fragment survived the line ends too, since a shader that
    // does not compile draws magenta instead of green.
    ShowWith(shader);
    EXPECT_EQ(Pixel(4, 4), kGreen);
}

TEST_F(MaterialTest, EachBuiltInShaderDrawsAndBlendsAsItsNameSays)
{
    // A sprite tinted (0.8, 0.4, 0.2) at half its opacity, over (0.2, 0.6, 1) of opacity 0.4.
    camera->SetBackgroundColor(Color(0.2f, 0.6f, 1.0f, 0.4f));
    const Ref<SpriteRenderer> renderer = Show(Solid(kWhite), {0, 0, 8, 8});
    renderer->SetColor(Color(0.8f, 0.4f, 0.2f, 0.5f));
    struct Case {
        BuiltinShader shader;
        std::string_view name;
        Color32 expected;
        uint8_t opacity;
    };
    // For Plain, red is 0.8 * 0.5 + 0.2 * 0.5 = 0.5, or 128, and the opacity is 0.5 + 0.4 * 0.5 =
    // 0.7, or 179. Grey mixes the same way after turning the tint into a grey of about 0.5.
    // Additive keeps the whole background: red is 0.4 + 0.2 = 0.6, or 153, and blue, 0.1 + 1, is
    // cut off at 255. Copy stores the tint and its opacity untouched, and Error ignores the tint.
    const Case cases[] = {
        {BuiltinShader::Plain, "Builtin/Plain", {128, 128, 153}, 179},
        {BuiltinShader::Grey, "Builtin/Grey", {89, 140, 191}, 179},
        {BuiltinShader::Additive, "Builtin/Additive", {153, 204, 255}, 179},
        {BuiltinShader::Copy, "Builtin/Copy", {204, 102, 51}, 128},
        {BuiltinShader::Error, "Hidden/InternalErrorShader", {255, 0, 255}, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Found by its name before it was ever drawn with.
        const Ref<Shader> found = Shader::Find(c.name);
        const Ref<Material> material = BuiltinMaterial(c.shader);
        // The name and the enum value must lead to the same shader object, not to two of equal
        // text.
        EXPECT_EQ(found, material->shader());
        renderer->SetSharedMaterial(material);
        const Color32 stored = StoredPixel(4, 4);
        EXPECT_THAT(stored, IsAbout(c.expected));
        EXPECT_NEAR(stored.a, c.opacity, 2);
    }

    // One whose shader was destroyed is made again.
    DestroyNow(BuiltinMaterial(BuiltinShader::Plain)->shader());
    // The material has to be fetched again after its shader is gone; the one used in the loop is
    // not reused here.
    renderer->SetSharedMaterial(BuiltinMaterial(BuiltinShader::Plain));
    EXPECT_THAT(Pixel(4, 4), IsAbout(Color32(128, 128, 153)));
}

// Goes through ShaderSource::Parse alone, so only the reading of directives is tested and no
// shader is compiled or drawn.
TEST(ShaderSources, ReadEachStateAndKindOfPropertyByItsName)
{
    // Wraps the directives under test in the least a shader needs, placed before @fragment because
    // what follows it is code. The doubled braces are how fmt writes a single one.
    const auto parse = [](std::string_view lines) {
        return ShaderSource::Parse(fmt::format("@name Test/Named\n{}\n@fragment\nvoid main() {{}}\n", lines));
    };
    using enum BlendFactor;
    const std::pair<std::string_view, BlendFactor> factors[] = {
        {"zero", Zero},
        {"one", One},
        {"dst-color", DestinationColor},
        {"src-color", SourceColor},
        {"1-dst-color", OneMinusDestinationColor},
        {"src-alpha", SourceAlpha},
        {"1-src-color", OneMinusSourceColor},
        {"dst-alpha", DestinationAlpha},
        {"1-dst-alpha", OneMinusDestinationAlpha},
        {"src-alpha-saturate", SourceAlphaSaturate},
        {"1-src-alpha", OneMinusSourceAlpha},
    };
    for (const auto& [name, factor] : factors) {
        // Each name is tried on both sides of @blend, with "one" on the other side. A state is
        // stored as the number of its enum value, hence the casts.
        const ShaderSource source = parse(fmt::format("@blend {} one", name));
        EXPECT_EQ(source.blendSource.value, static_cast<int32_t>(factor)) << name;
        EXPECT_EQ(parse(fmt::format("@blend one {}", name)).blendDestination.value, static_cast<int32_t>(factor));
    }
    const std::pair<std::string_view, DepthTest> tests[] = {
        {"off", DepthTest::Off},
        {"never", DepthTest::Never},
        {"less", DepthTest::Less},
        {"equal", DepthTest::Equal},
        {"less-equal", DepthTest::LessOrEqual},
        {"greater", DepthTest::Greater},
        {"not-equal", DepthTest::NotEqual},
        {"greater-equal", DepthTest::GreaterOrEqual},
        {"always", DepthTest::Always},
    };
    for (const auto& [name, test] : tests) {
        EXPECT_EQ(parse(fmt::format("@depth-test {}", name)).depthTest.value, static_cast<int32_t>(test)) << name;
    }
    for (const auto& [name, mode] :
         {std::pair{"off", CullMode::Off}, {"front", CullMode::Front}, {"back", CullMode::Back}}) {
        EXPECT_EQ(parse(fmt::format("@cull {}", name)).cull.value, static_cast<int32_t>(mode)) << name;
    }
    EXPECT_EQ(parse("@depth-write on").depthWrite.value, 1);
    // As many keywords as a variant has bits.
    EXPECT_EQ(
        parse("@keywords A B C D E F G H I J K L M N O P\n@keywords Q R S T U V W X Y Z a b c d e f").keywords.size(),
        32u);
    const ShaderSource typed =
        parse("@property float _F\n@property int _I\n@property vec4 _V\n@property mat4 _M\n@property sampler2D _T");
    const std::vector<PropertyType> kinds{PropertyType::Float, PropertyType::Int, PropertyType::Vector,
                                          PropertyType::Matrix, PropertyType::Texture};
    // An assertion rather than an expectation, because the loop below indexes both lists by the
    // same i. Properties keep the order of their declaration, and all five are declared without a
    // default.
    ASSERT_EQ(typed.properties.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(typed.properties[i].type, kinds[i]) << i;
    }
}

TEST_F(MaterialTest, AShaderThatDoesNotCompileDrawsMagentaAndIsReportedOnce)
{
    const Ref<Shader> shader = Shader::FromText("@name Test/Broken\n@fragment\nvoid main() {\noutColor = nothing;\n}");
    ShowWith(shader);
    // The pixel is read first, so that the shader has been drawn with, and so compiled, by the
    // time IsSupported and the log are looked at.
    EXPECT_EQ(Pixel(4, 4), Color32(255, 0, 255));
    EXPECT_FALSE(shader->IsSupported());
    EXPECT_EQ(log.Take("Shader 'Test/Broken' does not compile: 0:4"), 1);

    // Of a driver's complaint of many lines, the first goes to the log.
    const Ref<Shader> twice =
        Shader::FromText("@name Test/BrokenTwice\n@fragment\nvoid main() {\noutColor = nothing;\noutColor = none;\n}");
    ShowWith(twice);
    EXPECT_EQ(Pixel(4, 4), Color32(255, 0, 255));
    // The first shader's message has been taken out of the log by now, so the one left must be
    // this shader's. The size is asserted because errors()[0] is read next.
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0].find('\n'), std::string::npos) << log.errors()[0];
    EXPECT_EQ(log.Take("Shader 'Test/BrokenTwice' does not compile: 0:4"), 1);
}

TEST_F(MaterialTest, ValuesComeFromTheBlockTheMaterialAndTheGlobals)
{
    const Ref<SpriteRenderer> renderer = ShowWith(Shader::FromText(kProbe));
    // Nothing has been set yet, so this is the default from the @property line. Each later value
    // covers the one before it: the material's green covers the default, and the block's blue
    // covers the material's green.
    EXPECT_EQ(Pixel(4, 4), kRed);
    renderer->sharedMaterial()->SetColor(Color::Green());
    EXPECT_EQ(Pixel(4, 4), kGreen);
    renderer->properties().SetColor(kColorProperty, Color::Blue());
    // Three elements are given to an array of two, and the shader still reads its glow[1] as (1,
    // 1, 0, 0). The picture stays blue because glow is read only under GLOWING.
    ShaderGlobals::Get().SetVectorArray(PropertyIdOf("glow"), std::array{Vector4(), Vector4(1, 1, 0, 0), Vector4()});
    EXPECT_EQ(Pixel(4, 4), kBlue);

    // The keyword counts when either the material or the globals enable it. Each is switched off
    // before the other is tried, so neither can hide a failure of the other. With it on, blue (0,
    // 0, 1) plus glow[1] (1, 1, 0) gives white.
    for (KeywordSet* keywords : std::array<KeywordSet*, 2>{renderer->sharedMaterial().get(), &ShaderGlobals::Get()}) {
        keywords->EnableKeyword("GLOWING");
        EXPECT_EQ(Pixel(4, 4), kWhite);
        keywords->DisableKeyword("GLOWING");
        EXPECT_EQ(Pixel(4, 4), kBlue);
    }
}

TEST_F(MaterialTest, PropertiesSetTheBlendAndTheDepth)
{
    camera->SetBackgroundColor(Color::Blue());
    const Ref<SpriteRenderer> near = ShowWith(Shader::FromText(kProbe));
    // The source factor stays 1, so a destination factor of 1 adds red (1, 0, 0) to the blue
    // background (0, 0, 1) and gives magenta.
    near->sharedMaterial()->SetInt(PropertyIdOf("_DstBlend"), 1);
    EXPECT_EQ(Pixel(4, 4), Color32(255, 0, 255));

    const Ref<SpriteRenderer> far = Show(Solid(kGreen), {0, 0, 16, 16});
    far->transform()->SetPosition({0, 0, 5});
    // The higher order makes the farther square draw second. It covers the near one as long as
    // that one leaves no depth behind.
    far->SetSortingOrder(1);
    EXPECT_EQ(Pixel(4, 4), kGreen);
    // The property is declared int and set here as a float, and it must still switch depth writing
    // on. The green square then fails its depth test over the near one, while at (12, 12), outside
    // the near one's 8 pixels, it still shows.
    near->sharedMaterial()->SetFloat(PropertyIdOf("_ZWrite"), 1);
    EXPECT_EQ(Pixel(4, 4), Color32(255, 0, 255));
    EXPECT_EQ(Pixel(12, 12), kGreen);
}

TEST_F(MaterialTest, EachBlendFactorWeighsItsOwnSide)
{
    using enum BlendFactor;
    // Over (0.2, 0.6, 1) of opacity 0.4, the colour (0.8, 0.4, 0.2) of its opacity. The opacity that is left is the
    // source's over the rest whatever the factors of the colour, but for the source alone, which blends nothing.
    camera->SetBackgroundColor(Color(0.2f, 0.6f, 1.0f, 0.4f));
    struct Case {
        BlendFactor source, destination;
        float opacity;
        Color32 expected;
    };
    // With DestinationColor and Zero, red is 0.8 * 0.2 = 0.16, or 41. With Zero and SourceColor
    // the product is the same, so those rows agree. SourceAlphaSaturate takes the smaller of the
    // source's opacity and 1 - 0.4 = 0.6: at 0.8 it weighs red by 0.6, giving 0.48 or 122, and at
    // 0.5 by 0.5, giving 0.4 or 102.
    const Case cases[] = {
        {One, Zero, 0.8f, {204, 102, 51}},
        {Zero, One, 0.8f, {51, 153, 255}},
        {DestinationColor, Zero, 0.8f, {41, 61, 51}},
        {SourceColor, Zero, 0.8f, {163, 41, 10}},
        {OneMinusDestinationColor, Zero, 0.8f, {163, 41, 0}},
        {SourceAlpha, Zero, 0.8f, {163, 82, 41}},
        {OneMinusSourceColor, Zero, 0.8f, {41, 61, 41}},
        {DestinationAlpha, Zero, 0.8f, {82, 41, 20}},
        {OneMinusDestinationAlpha, Zero, 0.8f, {122, 61, 31}},
        // The smaller of the source's opacity and what the destination's leaves, once each way.
        {SourceAlphaSaturate, Zero, 0.8f, {122, 61, 31}},
        {SourceAlphaSaturate, Zero, 0.5f, {102, 51, 26}},
        {OneMinusSourceAlpha, Zero, 0.8f, {41, 20, 10}},
        {Zero, DestinationColor, 0.8f, {10, 92, 255}},
        {Zero, SourceColor, 0.8f, {41, 61, 51}},
        {Zero, OneMinusSourceAlpha, 0.8f, {10, 31, 51}},
        {SourceAlpha, OneMinusSourceAlpha, 0.8f, {173, 112, 92}},
        {SourceAlpha, One, 0.5f, {153, 204, 255}},
    };
    const Ref<SpriteRenderer> probe = ShowInStates({0, 0, 8, 8}, Color::White());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.source) << " " << static_cast<int>(c.destination));
        probe->sharedMaterial()->SetColor(Color(0.8f, 0.4f, 0.2f, c.opacity));
        probe->sharedMaterial()->SetInt(kSourceBlend, static_cast<int32_t>(c.source));
        probe->sharedMaterial()->SetInt(kDestinationBlend, static_cast<int32_t>(c.destination));
        const Color32 stored = StoredPixel(4, 4);
        EXPECT_THAT(stored, IsAbout(c.expected));
        // One and Zero together store the source's opacity as it is, 0.8 or 204. Any other pair
        // leaves 0.8 + 0.4 * 0.2 = 0.88, or 224, even Zero and One, where the source's colour has
        // no weight.
        const bool blends = c.source != One || c.destination != Zero;
        EXPECT_NEAR(stored.a, (blends ? c.opacity + 0.4f * (1 - c.opacity) : c.opacity) * 255, 2);
    }
}

TEST_F(MaterialTest, EachDepthTestLetsThroughWhatItSays)
{
    using enum DepthTest;
    // A floor that writes its depth, and a square nearer than it, as near and farther.
    ShowInStates({0, 0, 24, 8}, Color::Green())->sharedMaterial()->SetInt(kDepthWrite, 1);
    const std::array<float, 3> depths{-1, 0, 1};
    std::vector<Ref<SpriteRenderer>> probes;
    for (size_t i = 0; i < depths.size(); ++i) {
        // The probes stand side by side, 8 pixels apart, over a floor 24 pixels wide, so one
        // picture shows all three depths.
        probes.push_back(ShowInStates({8.0f * static_cast<float>(i), 0, 8, 8}, Color::Red(), depths[i]));
        // The probes must draw after the floor, or there would be no floor depth to test against.
        probes.back()->SetSortingOrder(1);
    }
    struct Case {
        DepthTest test;
        std::array<bool, 3> shown;
    };
    // The three flags follow the order of depths: nearer than the floor, level with it, farther.
    // Less, for example, shows only the probe at -1, since -1 < 0 while 0 and 1 are not.
    const Case cases[] = {
        {Off, {true, true, true}},       {Never, {false, false, false}},        {Less, {true, false, false}},
        {Equal, {false, true, false}},   {LessOrEqual, {true, true, false}},    {Greater, {false, false, true}},
        {NotEqual, {true, false, true}}, {GreaterOrEqual, {false, true, true}}, {Always, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.test));
        for (const Ref<SpriteRenderer>& probe : probes) {
            probe->sharedMaterial()->SetInt(kDepthTest, static_cast<int32_t>(c.test));
        }
        const Bitmap picture = CaptureScreen();
        for (size_t i = 0; i < depths.size(); ++i) {
            EXPECT_EQ(At(picture, 8 * static_cast<int32_t>(i) + 4, 4), c.shown.at(i) ? kRed : kGreen) << depths[i];
        }
    }

    // What writes no depth leaves the floor's behind it, so that a square drawn later between the two shows over it.
    probes[0]->sharedMaterial()->SetInt(kDepthTest, static_cast<int32_t>(Always));
    // At -0.5 this square lies behind the probe at -1 and in front of the floor at 0. Had the
    // probe written its depth, LessOrEqual would reject the square and red would stay.
    const Ref<SpriteRenderer> later = ShowInStates({0, 0, 8, 8}, Color::Blue(), -0.5f);
    later->sharedMaterial()->SetInt(kDepthTest, static_cast<int32_t>(LessOrEqual));
    later->SetSortingOrder(2);
    EXPECT_EQ(Pixel(4, 4), kBlue);
}

TEST_F(MaterialTest, EachCullModeLeavesOutItsOwnSide)
{
    using enum CullMode;
    // A sprite faces the camera; one mirrored, over the next eight pixels, turns its back.
    const Ref<SpriteRenderer> facing = ShowInStates({0, 0, 8, 8}, Color::Red());
    const Ref<SpriteRenderer> turned = ShowInStates({0, 0, 8, 8}, Color::Red());
    // A width of -8 from x = 16 runs left to x = 8, so the mirrored square covers pixels 8 to 15,
    // and mirroring reverses the winding of its triangles, which is what culling goes by.
    turned->transform()->SetLocalPlacement({16, 0, 0}, {}, {-8, 8, 1});
    const std::pair<CullMode, std::array<bool, 2>> cases[] = {
        {Off, {true, true}}, {Front, {false, true}}, {Back, {true, false}}};
    for (const auto& [mode, shown] : cases) {
        SCOPED_TRACE(static_cast<int>(mode));
        facing->sharedMaterial()->SetInt(kCull, static_cast<int32_t>(mode));
        turned->sharedMaterial()->SetInt(kCull, static_cast<int32_t>(mode));
        const Bitmap picture = CaptureScreen();
        // A culled square leaves the black background, so each mode is checked both for what it
        // drops and for what it keeps.
        EXPECT_EQ(At(picture, 4, 4), shown[0] ? kRed : kBlack);
        EXPECT_EQ(At(picture, 12, 4), shown[1] ? kRed : kBlack);
    }
}

TEST_F(MaterialTest, EachKindOfValueReachesTheShader)
{
    // Each channel carries other values, so a wrong pixel points to the kind that failed: red the
    // float, green the int, blue the matrix and the array together. The array tints is a plain
    // uniform and needs no @property line.
    const Ref<Material> material = ShowWith(Shader::FromText(R"(@name Test/Kinds
@property float _Level 0
@property int _Steps 0
@property mat4 _Turn
@fragment
uniform vec4 tints[2];
void main()
{
    outColor = vec4(_Level, float(_Steps) / 4.0, (_Turn * vec4(0.0, 0.0, 0.0, 1.0)).x + tints[1].b, 1.0);
}
)"))
                                       ->sharedMaterial();
    material->SetFloat(PropertyIdOf("_Level"), 0.25f);
    material->SetInt(PropertyIdOf("_Steps"), 2);
    // Multiplying the origin by this matrix gives its translation, whose x is 0.5. A transposed
    // matrix would give 0 there and leave blue at 64.
    material->SetMatrix(PropertyIdOf("_Turn"), Matrix4x4::Translate({0.5f, 0.25f, 0}));
    // Every element of an array as long as the shader's.
    material->SetVectorArray(PropertyIdOf("tints"), std::array{Vector4(1, 1, 1, 1), Vector4(0, 0, 0.25f, 0)});
    // Red is 0.25, or 64; green is 2 / 4 = 0.5, or 128; blue is 0.5 + 0.25 = 0.75, or 191.
    EXPECT_THAT(Pixel(4, 4), IsAbout(Color32(64, 128, 191)));
}

TEST_F(MaterialTest, IsAuthoredByNameAndKeepsItsValuesAcrossShaders)
{
    // The result is dropped on purpose: loading is enough for the material to find the shader by
    // its name later.
    Shader::FromText(kProbe);
    const Ref<Material> authored = Create<Material>();
    WriteFields(*authored, Json::Parse(R"({"colors": {"_Color": "#00ff00"}, "shaderName": "Test/Probe",
                                           "keywords": ["GLOWING"], "floats": {"_DstBlend": 10}})"));
    // Called by hand once the fields are written, and before Clone, so that the copy starts from a
    // material that has taken them in.
    authored->OnFieldsLoaded();
    const Ref<Material> material = Clone(authored);
    // The blend factor was authored among the floats, as 10, and is read back as an enum value, so
    // the number has to match that of BlendFactor.
    EXPECT_EQ(material->renderState().destination, BlendFactor::OneMinusSourceAlpha);
    EXPECT_EQ(material->keywordBits(), 1u);
    EXPECT_EQ(material->GetTag("RenderType"), "Opaque");

    material->SetOverrideTag("RenderType", "Transparent");
    // Values that were set stay with the material when its shader changes, as does the override
    // tag. What the new shader does not declare, such as _DstBlend, no longer counts as a property
    // of the material.
    material->SetShader(Shader::Find("Builtin/Additive"));
    EXPECT_EQ(material->color(), Color::Green());
    EXPECT_EQ(material->GetTag("RenderType"), "Transparent");
    EXPECT_FALSE(material->HasProperty(PropertyIdOf("_DstBlend")));
    EXPECT_FALSE(Shader::Find("Test/Missing"));
}

TEST_F(MaterialTest, ARenderersOwnCopyIsMadeOnceAndEndsWithIt)
{
    const Ref<SpriteRenderer> renderer = ShowWith(Shader::FromText(kProbe));
    const Ref<Material> shared = renderer->sharedMaterial();
    // The first call to material() makes the copy and later calls return the same one, so setting
    // its colour leaves the shared material red.
    const Ref<Material> own = renderer->material();
    own->SetColor(Color::Green());
    EXPECT_EQ(renderer->material(), own);
    EXPECT_EQ(shared->color(), Color::Red());

    const Ref<SpriteRenderer> twin = Clone(renderer);
    Destroy(renderer->sceneObject());
    // Destroy needs frames to run before its effect can be seen. A Ref to a destroyed object then
    // tests false even though the variable still exists.
    RunFrames();
    EXPECT_FALSE(own);
    EXPECT_TRUE(shared);
    // The twin keeps the green of the copy but not the copy itself, which has just ended with the
    // first renderer.
    EXPECT_EQ(twin->sharedMaterial()->color(), Color::Green());
}

TEST(PropertyBlocks, FindOnlyTheirOwnValuesAndHoldOneOfEach)
{
    PropertyBlock block;
    block.SetFloat(10, 1);
    block.SetFloat(30, 3);
    // Setting id 10 again replaces its value, so the ids 10, 30 and 40 make three entries. Id 20,
    // asked for below, lies between two stored ids and must match neither: Find gives null and
    // GetFloat gives 0.
    block.SetFloat(10, 2);
    block.SetInt(40, 7);
    EXPECT_EQ(block.entries().size(), 3u);
    EXPECT_EQ(block.GetFloat(10), 2);
    EXPECT_EQ(block.Find(20), nullptr);
    EXPECT_EQ(block.GetFloat(20), 0);
    EXPECT_EQ(block.GetFloat(40), 7) << "an integer read as a number";
}

TEST_F(MaterialTest, AVariantCollectionCompilesEachOfItsVariantsAheadAndLeavesNothingBehind)
{
    const Ref<Shader> shader = Shader::FromText(kProbe);
    GlDevice& device = Service<Display>().RequireDevice();
    // Empties the device first, so that the number returned by the last call counts only what
    // WarmUp compiled: one variant without keywords and one with GLOWING.
    device.DropCompiledShaders();
    const Ref<ShaderVariantCollection> collection = Create<ShaderVariantCollection>();
    WriteFields(
        *collection,
        Value::Map{{"variants", Value::List{Value::Map{{"shader", shader}, {"keywords", Value::List{}}},
                                            Value::Map{{"shader", shader}, {"keywords", Value::List{"GLOWING"}}}}}});
    // Counted after the collection and its fields exist, so that a difference could come only from
    // objects that WarmUp made and did not destroy.
    const size_t live = Objects::liveCount();
    collection->WarmUp();
    EXPECT_EQ(Objects::liveCount(), live);
    EXPECT_EQ(device.DropCompiledShaders(), 2u);
}
