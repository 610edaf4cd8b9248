#include "RenderTest.h"

#include "engine/core/types/Member.h"
#include "engine/platform/Json.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/PropertyBlock.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/materials/ShaderGlobals.h"

using namespace Engine;
using namespace Testing;
using MaterialTest = RenderTest;

namespace {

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

Ref<SpriteRenderer> ShowWith(Ref<Shader> shader)
{
    const Ref<SpriteRenderer> renderer = Stage::Show(Stage::Solid(kWhite), {0, 0, 8, 8});
    renderer->SetSharedMaterial(Create<Material>(shader));
    return renderer;
}

} // namespace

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
    };
    for (const auto& [text, complaint] : cases) {
        EXPECT_FALSE(Shader::FromText(text));
        EXPECT_EQ(log.Take(complaint), 1) << complaint;
    }
}

TEST_F(MaterialTest, AShaderThatDoesNotCompileDrawsMagentaAndIsReportedOnce)
{
    const Ref<Shader> shader = Shader::FromText("@name Test/Broken\n@fragment\nvoid main() {\noutColor = nothing;\n}");
    ShowWith(shader);
    EXPECT_EQ(Pixel(4, 4), Color32(255, 0, 255));
    EXPECT_FALSE(shader->IsSupported());
    EXPECT_EQ(log.Take("Shader 'Test/Broken' does not compile: 0:4"), 1);
}

TEST_F(MaterialTest, ValuesComeFromTheBlockTheMaterialAndTheGlobals)
{
    const Ref<SpriteRenderer> renderer = ShowWith(Shader::FromText(kProbe));
    EXPECT_EQ(Pixel(4, 4), kRed);
    renderer->sharedMaterial()->SetColor(Color::Green());
    EXPECT_EQ(Pixel(4, 4), kGreen);
    renderer->properties().SetColor(kColorProperty, Color::Blue());
    ShaderGlobals::Get().SetVectorArray(PropertyIdOf("glow"), std::array{Vector4(), Vector4(1, 1, 0, 0), Vector4()});
    EXPECT_EQ(Pixel(4, 4), kBlue);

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
    near->sharedMaterial()->SetInt(PropertyIdOf("_DstBlend"), 1);
    EXPECT_EQ(Pixel(4, 4), Color32(255, 0, 255));

    const Ref<SpriteRenderer> far = Show(Solid(kGreen), {0, 0, 16, 16});
    far->transform()->SetPosition({0, 0, 5});
    far->SetSortingOrder(1);
    EXPECT_EQ(Pixel(4, 4), kGreen);
    near->sharedMaterial()->SetFloat(PropertyIdOf("_ZWrite"), 1);
    EXPECT_EQ(Pixel(4, 4), Color32(255, 0, 255));
    EXPECT_EQ(Pixel(12, 12), kGreen);
}

TEST_F(MaterialTest, IsAuthoredByNameAndKeepsItsValuesAcrossShaders)
{
    Shader::FromText(kProbe);
    const Ref<Material> authored = Create<Material>();
    WriteFields(*authored, Json::Parse(R"({"colors": {"_Color": "#00ff00"}, "shaderName": "Test/Probe",
                                           "keywords": ["GLOWING"], "floats": {"_DstBlend": 10}})"));
    authored->OnFieldsLoaded();
    const Ref<Material> material = Clone(authored);
    EXPECT_EQ(material->renderState().destination, BlendFactor::OneMinusSourceAlpha);
    EXPECT_EQ(material->keywordBits(), 1u);
    EXPECT_EQ(material->GetTag("RenderType"), "Opaque");

    material->SetOverrideTag("RenderType", "Transparent");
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
    const Ref<Material> own = renderer->material();
    own->SetColor(Color::Green());
    EXPECT_EQ(renderer->material(), own);
    EXPECT_EQ(shared->color(), Color::Red());

    const Ref<SpriteRenderer> twin = Clone(renderer);
    Destroy(renderer->sceneObject());
    RunFrames();
    EXPECT_FALSE(own);
    EXPECT_TRUE(shared);
    EXPECT_EQ(twin->sharedMaterial()->color(), Color::Green());
}

TEST(PropertyBlocks, FindOnlyTheirOwnValuesAndHoldOneOfEach)
{
    PropertyBlock block;
    block.SetFloat(10, 1);
    block.SetFloat(30, 3);
    block.SetFloat(10, 2);
    block.SetInt(40, 7);
    EXPECT_EQ(block.entries().size(), 3u);
    EXPECT_EQ(block.GetFloat(10), 2);
    EXPECT_EQ(block.Find(20), nullptr);
    EXPECT_EQ(block.GetFloat(20), 0);
    EXPECT_EQ(block.GetFloat(40), 7) << "an integer read as a number";
}
