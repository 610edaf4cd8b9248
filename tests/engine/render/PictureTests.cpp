#include "RenderTest.h"

#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/platform/Files.h"
#include "engine/render/Screen.h"
#include "engine/render/device/GlDevice.h"
#include "engine/render/drawing/Drawing.h"
#include "engine/render/drawing/RenderLoop.h"
#include "engine/render/materials/BuiltinShaders.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/materials/ShaderGlobals.h"
#include "engine/render/meshes/GpuBuffer.h"
#include "engine/render/meshes/Mesh.h"
#include "engine/render/textures/RenderTexture.h"
#include "engine/render/textures/Texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_video.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace Engine;
using namespace Testing;
using PictureTest = RenderTest;

namespace {

/// Green over the whole screen, clipped, through a matrix that doubles it.
class Curtain final : public OverlayDrawing {
public:
    void Draw(DrawList& list, const DrawView&) override
    {
        list.AddQuads({.clip = Rect(4, 4, 4, 8)}, MakeQuad({0, 0, 32, 32}, {}, kGreen), Matrix4x4::Scale({2, 2, 1}));
    }
};

Ref<Material> SheetMaterial(const std::string& name, Ref<Texture> texture)
{
    const Bytes text = Files::Read(BRIGHTMOOR_SOURCE_DIR "/content/shaders/" + name + ".shader");
    const Ref<Material> material = Create<Material>(Shader::FromText(std::string(AsText(text))));
    material->SetMainTexture(texture);
    return material;
}

template <class T>
Ref<GpuBuffer> BufferOf(const std::vector<T>& items)
{
    const Ref<GpuBuffer> buffer = Create<GpuBuffer>(static_cast<int32_t>(items.size()), int32_t{sizeof(T)});
    buffer->SetData(std::span(items));
    return buffer;
}

Ref<Mesh> Strip()
{
    std::vector<Vertex> vertices;
    for (const float v : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        vertices.push_back({{-0.5f, 2 * v - 1}, kWhite, {0, v}});
        vertices.push_back({{0.5f, 2 * v - 1}, kWhite, {1, v}});
    }
    const Ref<Mesh> mesh = Create<Mesh>();
    mesh->SetVertices(vertices);
    mesh->SetIndices(std::array<uint32_t, 24>{0, 2, 1, 2, 3, 1, 2, 4, 3, 4, 5, 3, 4, 6, 5, 6, 7, 5, 6, 8, 7, 8, 9, 7});
    return mesh;
}

} // namespace

TEST_F(PictureTest, ASpriteIsUprightFlippedAndTinted)
{
    const Ref<SpriteRenderer> renderer = Show(FourColors(), {32, 0, 32, 32});
    EXPECT_EQ(Pixel(36, 28), kRed);
    EXPECT_EQ(Pixel(60, 4), kWhite);
    renderer->SetFlipX(true);
    renderer->SetColor({1, 1, 0, 0.5f});
    EXPECT_THAT(Pixel(28, 28), IsAbout(Color32(128, 0, 0)));
    EXPECT_THAT(Pixel(4, 4), IsAbout(Color32(128, 128, 0)));
}

TEST_F(PictureTest, AFrameKeptTrimmedDrawsAsTheWholeFrameDoes)
{
    // The whole frame is the four colours amid a clear ring; the trimmed one keeps the colours alone, and its frame
    // reaches a pixel beyond its texture on every side.
    Bitmap ringed(4, 4, Color32(0, 0, 0, 0));
    ringed.Paste(1, 1, FourColors()->bitmap());
    const Ref<Texture> whole = Texture::FromBitmap(ringed);
    whole->SetFilter(TextureFilter::Point);
    const auto show = [](Ref<Texture> texture, Rect frame, Rect visible, Vector2 pivot) {
        const Ref<Sprite> sprite = Create<Sprite>(texture, frame, pivot, 1 / 16.0f);
        sprite->SetVisibleRect(visible);
        const Ref<SpriteRenderer> renderer = SceneObject::Create("Frame")->AddComponent<SpriteRenderer>();
        renderer->SetSprite(sprite);
        return renderer;
    };
    struct Case {
        Vector2 pivot, position;
        bool flipped;
    };
    for (const Case c : {Case{{0.5f, 0.5f}, {32, 32}, false}, Case{{0.25f, 0.75f}, {16, 48}, false},
                         Case{{0.25f, 0.75f}, {48, 48}, true}}) {
        SCOPED_TRACE(c.position.x);
        const Ref<SpriteRenderer> kept = show(whole, {0, 0, 4, 4}, {}, c.pivot);
        const Ref<SpriteRenderer> trimmed = show(FourColors(), {-1, -1, 4, 4}, {0, 0, 2, 2}, c.pivot);
        for (const Ref<SpriteRenderer> renderer : {kept, trimmed}) {
            renderer->transform()->SetPosition({c.position.x, c.position.y, 0});
            renderer->SetFlipX(c.flipped);
        }
        trimmed->sceneObject()->SetActive(false);
        const Bitmap expected = CaptureScreen();
        EXPECT_THAT(expected.pixels(), testing::Contains(kRed));
        kept->sceneObject()->SetActive(false);
        trimmed->sceneObject()->SetActive(true);
        EXPECT_TRUE(std::ranges::equal(CaptureScreen().pixels(), expected.pixels()));
        DestroyNow(kept->sceneObject());
        DestroyNow(trimmed->sceneObject());
    }
}

TEST_F(PictureTest, ChangesToATextureReachTheDevice)
{
    const Ref<Texture> texture = FourColors();
    texture->SetReadable(true);
    Show(texture, {0, 0, 64, 64});
    CaptureScreen();
    texture->SetPixels(1, 0, Bitmap(1, 1, kBlue));
    EXPECT_EQ(Pixel(60, 60), kBlue);
    EXPECT_EQ(Pixel(60, 4), kWhite);

    // Shown at a quarter of its size, one white column in four averages out only in the smallest copy.
    Bitmap stripes(256, 256, kBlack);
    for (size_t i = 0; i < stripes.pixels().size(); i += 4) {
        stripes.pixels()[i] = kWhite;
    }
    texture->SetBitmap(stripes);
    texture->SetMipmaps(true);
    Show(texture, {0, 0, 64, 64});
    EXPECT_THAT(Pixel(30, 30), IsAbout(Color32(64, 64, 64)));
}

TEST_F(PictureTest, ATextureOfCoverageDrawsWhiteWithItsBytesAsOpacity)
{
    const Ref<Texture> page = Texture::OfCoverage(2, 2);
    page->SetReadable(true);
    page->SetFilter(TextureFilter::Point);
    page->SetCoverage(0, 0, 2, std::array<uint8_t, 4>{255, 0, 128, 0});
    Show(page, {0, 0, 64, 64});
    EXPECT_EQ(Pixel(16, 48), kWhite);
    EXPECT_THAT(Pixel(16, 16), IsAbout(Color32(128, 128, 128)));
    EXPECT_EQ(Pixel(48, 48), kBlack);

    // Changed after it was first drawn, as a page of glyphs is, it keeps its bytes: a quarter of a page in colour.
    page->SetCoverage(1, 0, 1, std::array<uint8_t, 2>{255, 255});
    EXPECT_EQ(Pixel(48, 16), kWhite);
    EXPECT_EQ(Pixel(48, 48), kWhite);
    EXPECT_EQ(page->pixelBytes(), 4u);
    EXPECT_THROW(page->SetCoverage(1, 1, 2, std::array<uint8_t, 2>{1, 1}), std::out_of_range);
    EXPECT_THROW(page->SetMipmaps(true), std::logic_error);
    EXPECT_THROW(FourColors()->SetCoverage(0, 0, 1, std::array<uint8_t, 1>{1}), std::logic_error);

    const Ref<Texture> released = Texture::OfCoverage(2, 2);
    Show(released, {0, 0, 8, 8});
    CaptureScreen();
    EXPECT_TRUE(released->pixelsReleased());
    EXPECT_EQ(released->pixelBytes(), 0u);
    EXPECT_THROW(released->SetCoverage(0, 0, 1, std::array<uint8_t, 1>{1}), std::logic_error);
}

TEST_F(PictureTest, AChangeToRowsInTheMiddleOfATextureOfCoverageReachesTheDeviceInPlace)
{
    const Ref<Texture> page = Texture::OfCoverage(1, 4);
    page->SetReadable(true);
    page->SetFilter(TextureFilter::Point);
    Show(page, {0, 0, 64, 64});
    EXPECT_EQ(Pixel(8, 40), kBlack);
    // The second row from the top, which is drawn from 32 to 48 up the screen.
    page->SetCoverage(0, 1, 1, std::array<uint8_t, 1>{255});
    const Bitmap picture = CaptureScreen();
    EXPECT_EQ(At(picture, 8, 40), kWhite);
    EXPECT_EQ(At(picture, 8, 24), kBlack);
    EXPECT_EQ(At(picture, 8, 56), kBlack);
}

TEST_F(PictureTest, ATextureLetsItsPixelsGoOnceDrawnUnlessReadable)
{
    const Ref<Texture> kept = FourColors();
    kept->SetReadable(true);
    const Ref<Texture> released = FourColors();
    Show(kept, {0, 0, 32, 64});
    Show(released, {32, 0, 32, 64});
    EXPECT_EQ(Pixel(4, 60), kRed);
    EXPECT_EQ(kept->bitmap().width(), 2);
    EXPECT_FALSE(kept->pixelsReleased());

    // The device draws from its own copy, and the texture keeps its size.
    EXPECT_TRUE(released->bitmap().empty());
    EXPECT_TRUE(released->pixelsReleased());
    EXPECT_EQ(released->width(), 2);
    EXPECT_TRUE(released->hasPixels());
    EXPECT_EQ(Pixel(36, 60), kRed);
    EXPECT_EQ(Pixel(60, 4), kWhite);

    // What would need the pixels says so, and new pixels make it whole again.
    EXPECT_THROW(released->SetPixels(0, 0, Bitmap(1, 1, kBlue)), std::logic_error);
    EXPECT_THROW(released->SetMipmaps(true), std::logic_error);
    EXPECT_THROW(Clone(released), std::logic_error);
    released->SetBitmap(Bitmap(2, 2, kBlue));
    EXPECT_EQ(Pixel(36, 60), kBlue);
}

TEST_F(PictureTest, TheOverlayIsClippedAndLiesOverTheCameras)
{
    const Curtain curtain;
    Show(Solid(kRed), {0, 0, 64, 64})->SetSortingOrder(100);
    const Bitmap picture = CaptureScreen();
    EXPECT_EQ(At(picture, 8, 8), kGreen);
    EXPECT_EQ(At(picture, 15, 23), kGreen);
    EXPECT_EQ(At(picture, 7, 8), kRed);
    EXPECT_EQ(At(picture, 15, 24), kRed);
}

TEST_F(PictureTest, BothSheetShadersDrawASpriteAboveItsShadow)
{
    camera->SetBackgroundColor(Color::White());
    const auto expectFigure = [] {
        const Bitmap picture = CaptureScreen();
        EXPECT_THAT(At(picture, 16, 44), IsAbout(kRed));
        EXPECT_THAT(At(picture, 16, 30), IsAbout(Color32(175, 175, 175)));
        EXPECT_EQ(At(picture, 16, 22), kWhite);
        EXPECT_EQ(At(picture, 48, 32), kWhite);
    };

    // The frame is the red texel. The second slot is free; the first is lifted by half its height.
    const Ref<Material> instanced = SheetMaterial("Instanced/SpriteSheet", FourColors());
    instanced->SetBuffer(PropertyIdOf("uvBuffer"), BufferOf<Vector4>({{0.5f, 0.5f, 0, 0.5f}}));
    instanced->SetBuffer(PropertyIdOf("partBuffer"), BufferOf<Vector4>({{0, 0, 1, 1}}));
    instanced->SetBuffer(PropertyIdOf("indexBuffer"), BufferOf<int32_t>({0, -1}));
    instanced->SetBuffer(PropertyIdOf("matrixBuffer"), BufferOf<Vector4>({{16, 32, 0, 1}, {48, 32, 0, 1}}));
    instanced->SetBuffer(PropertyIdOf("scaleBuffer"), BufferOf<Vector4>({{16, 16, 100.5f, 0.5f}, {16, 16, 0, -1}}));
    instanced->SetBuffer(PropertyIdOf("colorsBuffer"), BufferOf<Vector4>({Vector4::One(), Vector4::One()}));
    Drawing::DrawInstances(Strip(), instanced, {{32, 32, 0}, {1, 1, 0}}, BufferOf<IndirectArguments>({{24, 2}}));
    expectFigure();

    // A frame that its sheet keeps trimmed reaches beyond the red texel, and only its part over the texel is drawn.
    RunFrames();
    instanced->SetBuffer(PropertyIdOf("uvBuffer"), BufferOf<Vector4>({{1, 1, -0.25f, 0.25f}}));
    instanced->SetBuffer(PropertyIdOf("partBuffer"), BufferOf<Vector4>({{0.25f, 0.25f, 0.5f, 0.5f}}));
    instanced->SetBuffer(PropertyIdOf("scaleBuffer"), BufferOf<Vector4>({{32, 32, 0, -1}, {16, 16, 0, -1}}));
    Drawing::DrawInstances(Strip(), instanced, {{32, 32, 0}, {1, 1, 0}}, BufferOf<IndirectArguments>({{24, 2}}));
    const Bitmap trimmed = CaptureScreen();
    EXPECT_EQ(At(trimmed, 16, 32), kRed);
    EXPECT_EQ(At(trimmed, 4, 32), kWhite);
    EXPECT_EQ(At(trimmed, 16, 44), kWhite);

    // Quads built on the CPU draw their shadows apart, with the plain material, before the sheet.
    RunFrames();
    const Ref<Mesh> shadows = Create<Mesh>();
    shadows->SetVertexCount(4);
    shadows->WriteVertices(0, MakeQuad({8, 24, 16, 8}, {0, 0, 1, 1}, {0, 0, 0, 80}));
    shadows->SetIndices(std::array<uint32_t, 6>{0, 1, 2, 0, 2, 3});
    Drawing::DrawMesh(shadows, {}, BuiltinMaterial(BuiltinShader::Plain));
    const Ref<Mesh> quads = Create<Mesh>();
    quads->SetVertexCount(1000);
    quads->WriteVertices(0, MakeQuad({8, 32, 16, 16}, {0, 0.5f, 0.5f, 0.5f}, {64, 64, 64, 64}));
    quads->SetIndices(std::array<uint32_t, 6>{0, 1, 2, 0, 2, 3});
    Drawing::DrawMesh(quads, {}, SheetMaterial("Instanced/SpriteSheet_CPUBatching", FourColors()));
    expectFigure();

    quads->WriteVertices(0, MakeQuad({8, 32, 16, 16}, {0.5f, 0.5f, 0.5f, 0.5f}, {64, 64, 64, 64}));
    EXPECT_THAT(Pixel(16, 44), IsAbout(kGreen));
}

TEST_F(PictureTest, OnlyAnOpenDisplayDrawsFramesAndOnlyWhenAsked)
{
    const DrawStats& stats = Service<RenderLoop>().stats();
    CaptureScreen();
    Show(Solid(kRed), {16, 0, 8, 8});
    runtime->RunFrame(Draw::Yes);
    EXPECT_EQ(stats.drawCalls, 0);

    Service<Display>().Open({.size = {48, 64}, .offscreen = true});
    Show(Solid(kRed), {32, 0, 8, 8});
    runtime->RunFrame(Draw::No);
    EXPECT_EQ(stats.drawCalls, 0);
    // The camera's pass and the overlay's, and the same again for the next picture.
    for (int32_t picture = 0; picture < 2; ++picture) {
        runtime->RunFrame(Draw::Yes);
        EXPECT_EQ(stats.drawCalls, 2);
        EXPECT_EQ(stats.passes, 2);
    }
    EXPECT_EQ(CaptureScreen().width(), 48);
    EXPECT_EQ(Service<Display>().ToScreen(0, 0), Vector2(0.5f, 63.5f));
}

TEST_F(PictureTest, AScreenshotIsOfTheScreensSizeWhicheverSideChanges)
{
    for (const PixelSize size : {PixelSize{64, 64}, PixelSize{64, 40}, PixelSize{30, 40}}) {
        Screen::SetSize(size.width, size.height);
        const Bitmap picture = CaptureScreen();
        EXPECT_EQ(picture.width(), size.width);
        EXPECT_EQ(picture.height(), size.height);
    }
}

TEST_F(PictureTest, TheDeviceLetsGoOfTheShadersOfWhatIsGoneByTheNextFrame)
{
    const auto showWith = [&](Ref<Shader> shader, Rect area) {
        const Ref<SpriteRenderer> renderer = Show(Solid(kWhite), area);
        renderer->SetSharedMaterial(Create<Material>(shader));
        return renderer;
    };
    const Ref<Shader> gone = Shader::FromText("@name Test/Gone\n@fragment\nvoid main() {\noutColor = color;\n}");
    const Ref<Shader> kept = Shader::FromText(
        "@name Test/Kept\n@keywords BRIGHT\n@fragment\nvoid main() {\noutColor = color;\n#ifdef BRIGHT\noutColor = "
        "vec4(1.0);\n#endif\n}");
    const Ref<SpriteRenderer> first = showWith(gone, {0, 0, 8, 8});
    showWith(kept, {8, 0, 8, 8});
    showWith(kept, {16, 0, 8, 8})->sharedMaterial()->EnableKeyword("BRIGHT");
    CaptureScreen();
    DestroyNow(first->sceneObject());
    DestroyNow(gone);
    runtime->RunFrame(Draw::No);
    // Each of the kept shader's two variants, and nothing of the one that is gone.
    GlDevice& device = *Service<Display>().device();
    EXPECT_EQ(device.DropCompiledShaders(), 2u);
    CaptureScreen();
    EXPECT_EQ(device.DropCompiledShaders(), 2u);
}

TEST_F(PictureTest, ATextureWithoutPixelsDrawsWhiteAndABlocksTextureTakesTheSpritesPlace)
{
    const Ref<Mesh> square = Create<Mesh>();
    square->SetVertexCount(4);
    square->WriteVertices(0, MakeQuad({0, 0, 8, 8}, {0, 0, 1, 1}, kGreen));
    square->SetIndices(std::array<uint32_t, 6>{0, 1, 2, 0, 2, 3});
    const Ref<Texture> emptied = Solid(kRed);
    emptied->SetBitmap(Bitmap());
    const std::array<Ref<Texture>, 2> withoutPixels{emptied, Create<RenderTexture>(4, 4)};
    for (size_t i = 0; i < withoutPixels.size(); ++i) {
        const Ref<Material> material = Create<Material>(BuiltinMaterial(BuiltinShader::Plain)->shader());
        material->SetMainTexture(withoutPixels.at(i));
        Drawing::DrawMesh(square, Matrix4x4::Translate({8.0f * static_cast<float>(i), 0, 0}), material);
    }
    const Ref<SpriteRenderer> blocked = Show(Solid(kRed), {16, 0, 8, 8});
    blocked->properties().SetTexture(kMainTextureProperty, Solid(kBlue));
    const Bitmap picture = CaptureScreen();
    EXPECT_EQ(At(picture, 4, 4), kGreen);
    EXPECT_EQ(At(picture, 12, 4), kGreen);
    EXPECT_EQ(At(picture, 20, 4), kBlue);
}

TEST_F(PictureTest, EachWrapRepeatsMirrorsOrHoldsTheEdgeAcrossAndUp)
{
    // The four colours twice over each way, eight pixels a texel: blue and white along the bottom, red above blue.
    const Ref<Mesh> mesh = Create<Mesh>();
    mesh->SetVertexCount(4);
    mesh->WriteVertices(0, MakeQuad({0, 0, 32, 32}, {0, 0, 2, 2}, kWhite));
    mesh->SetIndices(std::array<uint32_t, 6>{0, 1, 2, 0, 2, 3});
    const Ref<Texture> texture = FourColors();
    const Ref<Material> material = Create<Material>(BuiltinMaterial(BuiltinShader::Plain)->shader());
    material->SetMainTexture(texture);
    struct Case {
        TextureWrap wrap;
        std::array<Color32, 4> across, up;
    };
    const Case cases[] = {
        {TextureWrap::Repeat, {kBlue, kWhite, kBlue, kWhite}, {kBlue, kRed, kBlue, kRed}},
        {TextureWrap::Mirror, {kBlue, kWhite, kWhite, kBlue}, {kBlue, kRed, kRed, kBlue}},
        {TextureWrap::Clamp, {kBlue, kWhite, kWhite, kWhite}, {kBlue, kRed, kRed, kRed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.wrap));
        texture->SetWrap(c.wrap);
        Drawing::DrawMesh(mesh, {}, material);
        const Bitmap picture = CaptureScreen();
        for (int32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(At(picture, 8 * i + 4, 4), c.across.at(static_cast<size_t>(i))) << i;
            EXPECT_EQ(At(picture, 4, 8 * i + 4), c.up.at(static_cast<size_t>(i))) << i;
        }
        RunFrames();
    }
}

TEST_F(PictureTest, ATextureWithSmallerCopiesIsDrawnSmallFromThemAsItsFilterSays)
{
    // Black and white stripes two texels wide: the half copy's stripes are one texel, which an unfiltered texture
    // shows as they are, and a filtered one blends where a pixel falls between them.
    Bitmap stripes(8, 8);
    for (int32_t y = 0; y < 8; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            stripes.At(x, y) = x / 2 % 2 == 0 ? kBlack : kWhite;
        }
    }
    const Ref<Texture> striped = Texture::FromBitmap(stripes);
    striped->SetMipmaps(true);
    Show(striped, {0, 0, 3, 3});
    striped->SetFilter(TextureFilter::Point);
    EXPECT_EQ(Pixel(0, 1), kBlack);
    striped->SetFilter(TextureFilter::Bilinear);
    EXPECT_THAT(Pixel(0, 1), IsAbout(Color32(42, 42, 42)));

    // Green, then red in the middle half, then green: the quarter copy is the smallest, so that one pixel of it
    // still comes from the middle and never from the sides around it.
    Bitmap bands(16, 16);
    for (int32_t y = 0; y < 16; ++y) {
        for (int32_t x = 0; x < 16; ++x) {
            bands.At(x, y) = x >= 4 && x < 12 ? kRed : kGreen;
        }
    }
    const Ref<Texture> banded = Texture::FromBitmap(bands);
    banded->SetMipmaps(true);
    Show(banded, {8, 0, 1, 1});
    EXPECT_EQ(Pixel(8, 0), kRed);

    // Red beside clear: in a smaller copy the clear pixels take the colour beside them, so that a pixel that falls
    // between the two is red at half its opacity, not a darker red.
    Bitmap edge(8, 8, Color32(0, 0, 0, 0));
    edge.Paste(0, 0, Bitmap(4, 8, kRed));
    const Ref<Texture> edged = Texture::FromBitmap(edge);
    edged->SetMipmaps(true);
    Show(edged, {16, 0, 3, 3});
    EXPECT_THAT(Pixel(17, 1), IsAbout(Color32(128, 0, 0)));
}

TEST_F(PictureTest, ARenderTextureStartsClearKeepsItsDepthAndIsDrawnIntoAgainOnceReleased)
{
    // Even where the device has just let go of another's pixels.
    Service<Display>().RequireDevice();
    const Ref<RenderTexture> before = Create<RenderTexture>(16, 16, 16);
    Drawing::Copy(Solid(kRed), before);
    EXPECT_EQ(before->ReadPixels().At(4, 4), kRed);
    DestroyNow(before);
    RunFrames();
    const Ref<RenderTexture> target = Create<RenderTexture>(16, 16, 16);
    EXPECT_EQ(target->ReadPixels().At(4, 4), Color32(0, 0, 0, 0));

    // A camera draws the world's layer 1 into it at a quarter of the size, and the screen shows it as it is. The
    // nearer square is drawn first, and the farther one after it is hidden where they meet.
    const Ref<Camera> spy = Clone(camera);
    spy->SetDepth(-1);
    spy->SetTargetTexture(target);
    spy->SetCullingMask(1 << 1);
    camera->SetCullingMask(1);
    const Ref<Shader> deep = Shader::FromText("@name Test/Deep\n@depth-write on\n@fragment\nvoid main() {\noutColor = "
                                              "color;\n}");
    for (const auto& [color, depth] : {std::pair{kRed, 1}, std::pair{kGreen, 2}}) {
        const Ref<SpriteRenderer> square = Show(Solid(kWhite), {0, 0, 32, 32});
        square->SetColor(color);
        square->sceneObject()->SetLayer(1);
        square->SetSharedMaterial(Create<Material>(deep));
        square->transform()->SetPosition({16.0f * static_cast<float>(depth - 1), 0, static_cast<float>(depth)});
        square->SetSortingOrder(depth);
    }
    Show(target, {32, 0, 16, 16});
    const Bitmap drawn = CaptureScreen();
    EXPECT_EQ(At(drawn, 38, 4), kRed);
    EXPECT_EQ(At(drawn, 42, 4), kGreen);

    target->Release();
    spy->SetBackgroundColor(Color::Blue());
    EXPECT_EQ(Pixel(46, 14), kBlue);
}

TEST_F(PictureTest, AMeshsIndicesAndABuffersBytesReachTheDeviceWhenTheyAloneChange)
{
    // Too many vertices to be merged with others: the device keeps its own copy. Its top quad alone is drawn next.
    const Ref<Mesh> strip = Create<Mesh>();
    strip->SetVertexCount(300);
    strip->WriteVertices(0, MakeQuad({16, 0, 32, 16}, {0, 0, 1, 1}, kWhite));
    strip->WriteVertices(4, MakeQuad({16, 48, 32, 16}, {0, 0, 1, 1}, kWhite));
    strip->SetIndices(std::array<uint32_t, 6>{0, 1, 2, 0, 2, 3});
    Drawing::DrawMesh(strip, {}, BuiltinMaterial(BuiltinShader::Plain));
    EXPECT_EQ(Pixel(32, 8), kWhite);
    strip->SetIndices(std::array<uint32_t, 6>{4, 5, 6, 4, 6, 7});
    Drawing::DrawMesh(strip, {}, BuiltinMaterial(BuiltinShader::Plain));
    const Bitmap topOnly = CaptureScreen();
    EXPECT_EQ(At(topOnly, 32, 8), kBlack);
    EXPECT_EQ(At(topOnly, 32, 56), kWhite);
    RunFrames();

    // A shader that takes its colour from a buffer; a second square, whose material lacks the buffer, is not drawn.
    const Ref<Shader> stored = Shader::FromText(R"(@name Test/Stored
@vertex
layout(std430, binding = 0) readonly buffer tintBuffer { vec4 tints[]; };
void main()
{
    gl_Position = worldToClip * (objectToWorld * vec4(inPosition, 1.0));
    color = tints[0];
    uv = inUv;
}
@fragment
void main()
{
    outColor = color;
}
)");
    const Ref<GpuBuffer> tints = BufferOf<Vector4>({{1, 0, 0, 1}});
    const Ref<SpriteRenderer> tinted = Show(Solid(kWhite), {0, 0, 8, 8});
    tinted->SetSharedMaterial(Create<Material>(stored));
    tinted->sharedMaterial()->SetBuffer(PropertyIdOf("tintBuffer"), tints);
    const Ref<SpriteRenderer> lacking = Show(Solid(kWhite), {8, 0, 8, 8});
    lacking->SetSharedMaterial(Create<Material>(stored));
    lacking->SetSortingOrder(1);
    EXPECT_EQ(Pixel(4, 4), kRed);
    tints->SetData(std::span<const Vector4>(std::array{Vector4(0, 1, 0, 1)}));
    const Bitmap changed = CaptureScreen();
    EXPECT_EQ(At(changed, 4, 4), kGreen);
    EXPECT_EQ(At(changed, 12, 4), kBlack);
}

using DisplayTest = Testing::EngineTest;

TEST_F(DisplayTest, AnOpenDisplayDrawsEveryFrameEvenWithoutACamera)
{
    Service<Display>().Open({.size = {48, 64}, .offscreen = true});
    runtime->RunFrame(Draw::Yes);
    runtime->RunFrame(Draw::No);
    runtime->RunFrame(Draw::Yes);
    EXPECT_EQ(Service<RenderLoop>().shownPictures(), 2);
}

/// Sets an environment variable for as long as it lives, and then puts back what was there.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : m_name(name)
    {
        if (const char* was = std::getenv(name)) {
            m_was = was;
        }
        setenv(name, value, 1);
    }
    ~ScopedVariable()
    {
        if (m_was) {
            setenv(m_name, m_was->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_was;
};

/// A window of the offscreen video driver, since without a window every picture is drawn. It takes its own size. The
/// driver is asked for here, as the test presets ask for it, so that a run by hand needs no display either.
class WindowPictureTest : public PictureTest {
protected:
    WindowPictureTest() { Service<Display>().Open(); }

    /// How many pictures the window is given over so many frames, in each of which the sprite may change colour.
    int64_t PicturesOver(int32_t frames, bool changes)
    {
        const int64_t before = Service<RenderLoop>().shownPictures();
        for (int32_t frame = 0; frame < frames; ++frame) {
            if (changes) {
                // Three colours, so that pictures a few frames apart still differ.
                sprite->SetColor(std::array{kRed, kGreen, kBlue}.at(++m_changes % 3));
            }
            runtime->RunFrame(Draw::Yes);
        }
        return Service<RenderLoop>().shownPictures() - before;
    }

    ScopedVariable m_driver{"SDL_VIDEODRIVER", "offscreen"};
    // White, so that each colour it is given shows as itself: a texture's colour and the sprite's multiply.
    Ref<SpriteRenderer> sprite = Show(Solid(kWhite), {24, 24, 16, 16});

private:
    size_t m_changes = 0;
};

TEST_F(WindowPictureTest, TheWindowIsGivenAPictureOnlyWhenItChanges)
{
    PicturesOver(3, false);
    EXPECT_EQ(PicturesOver(2, false), 0);
    // A single step is drawn once, a change at every frame each time.
    EXPECT_EQ(PicturesOver(1, true), 1);
    EXPECT_EQ(PicturesOver(3, false), 0);
    EXPECT_EQ(PicturesOver(4, true), 4);
}

TEST_F(WindowPictureTest, WhileAScreenAsksForSparsePicturesOnlyOneFrameInSoManyIsDrawn)
{
    PicturesOver(3, false);
    SparsePictures loading;
    SparsePictures other;
    loading.Ask(true);
    loading.Ask(true);
    other.Ask(true);
    EXPECT_EQ(PicturesOver(2 * RenderLoop::kSparseInterval, true), 2);
    // A window that was uncovered is given a picture at once all the same.
    SDL_Event uncovered{};
    uncovered.type = SDL_WINDOWEVENT;
    uncovered.window.event = SDL_WINDOWEVENT_EXPOSED;
    uncovered.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    SDL_PushEvent(&uncovered);
    EXPECT_EQ(PicturesOver(1, false), 1);
    loading.Ask(false);
    EXPECT_EQ(PicturesOver(RenderLoop::kSparseInterval, true), 1);
    other.Ask(false);
    EXPECT_EQ(PicturesOver(2, true), 2);
}

/// How many pixels differ; all of them when the sizes do.
size_t Differences(const Bitmap& a, const Bitmap& b)
{
    if (a.width() != b.width() || a.height() != b.height()) {
        return std::max(a.pixels().size(), b.pixels().size());
    }
    size_t count = 0;
    for (size_t i = 0; i < a.pixels().size(); ++i) {
        count += a.pixels()[i] != b.pixels()[i] ? 1 : 0;
    }
    return count;
}

/// What the window was last given, which the device keeps, or what the window holds once that is shown there.
Bitmap WindowPicture(bool kept)
{
    GlDevice& device = *Service<Display>().device();
    device.KeepScreen(kept);
    if (!kept) {
        device.ShowKept();
    }
    Bitmap picture = device.ReadPixels(nullptr);
    device.KeepScreen(false);
    for (Color32& pixel : picture.pixels()) {
        pixel.a = 255;
    }
    return picture;
}

TEST_F(WindowPictureTest, APictureDrawnWhereItChangedIsTheWholePicture)
{
    const RenderLoop& loop = Service<RenderLoop>();
    bool isResized = false;
    const auto expectWhole = [&](std::string_view step, int64_t inPlaces) {
        const int64_t before = loop.picturesInPlaces();
        runtime->RunFrame(Draw::Yes);
        EXPECT_EQ(loop.picturesInPlaces() - before, inPlaces) << step;
        const Bitmap kept = WindowPicture(true);
        EXPECT_EQ(kept.width(), Screen::width()) << step;
        const Bitmap whole = CaptureScreen();
        EXPECT_EQ(Differences(kept, whole), 0) << step;
        // The offscreen window keeps the size it was made with.
        if (!isResized) {
            EXPECT_EQ(Differences(WindowPicture(false), whole), 0) << step;
        }
        PicturesOver(2, false);
    };
    const Ref<SpriteRenderer> other = Show(Solid(kBlue), {28, 8, 4, 4});
    PicturesOver(3, false);

    // The first change after pictures drawn straight to the window draws the kept picture whole.
    sprite->SetColor(kGreen);
    expectWhole("a colour", 0);
    sprite->SetColor(kBlue);
    expectWhole("a colour again", 1);
    sprite->transform()->SetLocalPlacement({36, 20, 0}, {}, {16, 16, 1});
    expectWhole("a move", 1);
    const Ref<SpriteRenderer> shown = Show(Solid(kWhite), {20, 50, 6, 6});
    expectWhole("a sprite shown", 1);
    // What is destroyed goes at the end of the frame, and so from the next picture.
    Destroy(shown->sceneObject());
    runtime->RunFrame(Draw::No);
    expectWhole("a sprite gone", 1);
    other->SetEnabled(false);
    expectWhole("a sprite hidden", 1);

    // A window over all of the screen changes too much to be drawn in places, as it opens and as it closes.
    const Ref<SpriteRenderer> window = Show(Solid(kWhite), {0, 0, 4000, 4000});
    expectWhole("a window opened", 0);
    Destroy(window->sceneObject());
    runtime->RunFrame(Draw::No);
    expectWhole("a window closed", 0);
    sprite->SetColor(kRed);
    expectWhole("a colour after it", 1);

    // A global value that a shader reads changes the picture where no area changed.
    const PropertyId wind = PropertyIdOf("wind");
    ShaderGlobals::Get().SetFloat(wind, 0.25f);
    const Ref<SpriteRenderer> blown = Show(Solid(kWhite), {28, 4, 8, 8});
    blown->SetSharedMaterial(Create<Material>(Shader::FromText(R"(@name Test/Blown
@fragment
uniform float wind;
void main()
{
    outColor = vec4(wind, 0.0, 0.0, 1.0);
}
)")));
    expectWhole("a shader that reads a global value", 0);
    const Bitmap blownSoftly = CaptureScreen();
    ShaderGlobals::Get().SetFloat(wind, 0.75f);
    EXPECT_NE(Differences(CaptureScreen(), blownSoftly), 0) << "the shader is seen to read the value";
    expectWhole("that value changed", 0);
    sprite->SetColor(kBlue);
    expectWhole("a colour while a shader reads it", 1);
    DestroyNow(blown->sceneObject());

    // A window that was resized, or has a new context, is drawn straight to, and then the kept picture whole.
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), Screen::width() - 10, Screen::height() + 10);
    isResized = true;
    PicturesOver(3, false);
    sprite->SetColor(kGreen);
    expectWhole("a resized window", 0);
    sprite->SetColor(kBlue);
    expectWhole("a colour in the resized window", 1);
    Service<Display>().Open();
    PicturesOver(3, false);
    sprite->SetColor(kRed);
    expectWhole("a new context", 0);
    sprite->SetColor(kGreen);
    expectWhole("a colour in the new context", 1);
}

TEST_F(WindowPictureTest, APictureThatChangesEverywhereGoesStraightToTheWindow)
{
    const Ref<SpriteRenderer> floor = Show(Solid(kWhite), {0, 0, 4000, 4000});
    floor->SetSortingOrder(-1);
    PicturesOver(3, false);
    const int64_t before = Service<RenderLoop>().picturesInPlaces();
    for (const Color32 color : {kRed, kGreen, kBlue, kRed}) {
        floor->SetColor(color);
        runtime->RunFrame(Draw::Yes);
    }
    EXPECT_EQ(Service<RenderLoop>().picturesInPlaces(), before);
}

TEST_F(WindowPictureTest, ACameraThatDrawsIntoATextureLeavesTheWindowsPictureToTheScreensCameras)
{
    // A camera after the main one, seeing the stage's 64 units square into a texture of 16 pixels, where the sprite
    // from 24 to 40 covers the pixels from 6 to 10.
    const Ref<RenderTexture> target = Create<RenderTexture>(16, 16);
    const Ref<Camera> eye = SceneObject::Create("eye")->AddComponent<Camera>();
    eye->transform()->SetPosition(camera->transform()->position());
    eye->SetOrthographicSize(camera->orthographicSize());
    eye->SetTargetTexture(target);
    eye->SetBackgroundColor(Color::White());
    eye->SetDepth(camera->depth() + 1);
    PicturesOver(3, false);
    const auto expectTexture = [&](Color32 square, std::string_view step) {
        const Bitmap pixels = target->ReadPixels();
        EXPECT_EQ(At(pixels, 8, 8), square) << step;
        EXPECT_EQ(At(pixels, 6, 9), square) << step;
        EXPECT_EQ(At(pixels, 5, 8), kWhite) << step;
        EXPECT_EQ(At(pixels, 10, 8), kWhite) << step;
    };

    sprite->SetColor(kGreen);
    runtime->RunFrame(Draw::Yes);
    expectTexture(kGreen, "drawn in the frame");
    EXPECT_EQ(Differences(WindowPicture(false), CaptureScreen()), 0)
        << "the window shows what the screen's cameras see";

    // A texture drawn into lets every picture go to the window; once it is not, a still screen is given none again.
    EXPECT_EQ(PicturesOver(2, false), 2);
    eye->SetEnabled(false);
    EXPECT_EQ(PicturesOver(2, false), 0);
    // Disabled, it draws only when asked.
    sprite->SetColor(kBlue);
    runtime->RunFrame(Draw::Yes);
    expectTexture(kGreen, "disabled");
    eye->Render();
    expectTexture(kBlue, "asked");
}

/// Half-clear green over the screen's top right corner, clipped to it, over everything.
class Veil final : public OverlayDrawing {
public:
    void Draw(DrawList& list, const DrawView&) override
    {
        const Rect corner(static_cast<float>(Screen::width() - 24), static_cast<float>(Screen::height() - 24), 16, 16);
        list.AddQuads({.clip = corner}, MakeQuad({0, 0, 4000, 4000}, {}, Color32(0, 255, 0, 128)), {});
    }
};

TEST_F(WindowPictureTest, AClippedOverlayIsDrawnOnceOverAPictureDrawnWhereItChangedAndTheWholeIsShown)
{
    const Veil veil;
    PicturesOver(3, false);
    const auto expectShownWhole = [](std::string_view step) {
        const Bitmap kept = WindowPicture(true);
        const Bitmap shown = WindowPicture(false);
        const Bitmap whole = CaptureScreen();
        EXPECT_EQ(At(whole, Screen::width() - 16, Screen::height() - 16), Color32(0, 128, 0)) << step;
        EXPECT_EQ(Differences(kept, whole), 0) << step;
        EXPECT_EQ(Differences(shown, whole), 0) << step;
    };
    // The first change after pictures drawn straight to the window draws the kept picture whole, the next in places.
    const RenderLoop& loop = Service<RenderLoop>();
    for (const auto& [color, inPlaces] : {std::pair{kGreen, 0}, std::pair{kBlue, 1}}) {
        const int64_t before = loop.picturesInPlaces();
        sprite->SetColor(color);
        runtime->RunFrame(Draw::Yes);
        EXPECT_EQ(loop.picturesInPlaces() - before, inPlaces);
        expectShownWhole(inPlaces == 0 ? "whole" : "in places");
        PicturesOver(2, false);
    }
}

TEST_F(WindowPictureTest, TheWindowTellsItsFocusAndPauseAndItsClosingQuits)
{
    const auto send = [](Uint32 type, Uint8 windowEvent) {
        SDL_Event event{};
        event.type = type;
        event.window.event = windowEvent;
        event.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        SDL_PushEvent(&event);
    };
    struct Case {
        Uint8 event;
        bool focused, paused;
    };
    const Case cases[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, false, false}, {SDL_WINDOWEVENT_MINIMIZED, false, true},
        {SDL_WINDOWEVENT_RESTORED, false, false},   {SDL_WINDOWEVENT_FOCUS_GAINED, true, false},
        {SDL_WINDOWEVENT_MINIMIZED, true, true},    {SDL_WINDOWEVENT_MAXIMIZED, true, false},
    };
    std::vector<Uint8> heard;
    const Subscription hearing = Service<Display>().onEvent.Subscribe([&](const SDL_Event& event) {
        if (event.type == SDL_WINDOWEVENT) {
            heard.push_back(event.window.event);
        }
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.event));
        heard.clear();
        send(SDL_WINDOWEVENT, c.event);
        runtime->RunFrame(Draw::Yes);
        EXPECT_EQ(Application::isFocused(), c.focused);
        EXPECT_EQ(Application::isPaused(), c.paused);
        EXPECT_THAT(heard, testing::Contains(c.event));
        // Minimised, it is given no picture.
        EXPECT_EQ(PicturesOver(2, true), c.paused ? 0 : 2);
    }
    // A window opened in place of a minimised one is.
    send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    runtime->RunFrame(Draw::Yes);
    Service<Display>().Open();
    EXPECT_EQ(PicturesOver(2, true), 2);
    EXPECT_FALSE(Application::isQuitRequested());
    send(SDL_QUIT, 0);
    runtime->RunFrame(Draw::Yes);
    EXPECT_TRUE(Application::isQuitRequested());
}

TEST_F(WindowPictureTest, AWindowOpenedAgainIsGivenAPictureAndTheScreenFollowsItsSize)
{
    PicturesOver(3, false);
    Service<Display>().Open();
    EXPECT_EQ(PicturesOver(1, false), 1);
    PicturesOver(3, false);

    const int32_t width = Screen::width();
    const int32_t height = Screen::height();
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), width - 10, height + 20);
    EXPECT_EQ(PicturesOver(1, false), 1);
    EXPECT_EQ(Screen::width(), width - 10);
    EXPECT_EQ(Screen::height(), height + 20);
    // Never smaller than a phone's screen at its smallest.
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 100, 100);
    PicturesOver(1, false);
    EXPECT_EQ(Screen::width(), 216);
    EXPECT_EQ(Screen::height(), 384);
}

TEST_F(WindowPictureTest, AWindowOpensAtTheSizeAskedAndTheScreenTakesItAtOnce)
{
    Service<Display>().Open({.size = {300, 500}});
    int32_t width = 0;
    int32_t height = 0;
    SDL_GetWindowSize(SDL_GL_GetCurrentWindow(), &width, &height);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 500);
    EXPECT_EQ(Screen::width(), 300);
    EXPECT_EQ(Screen::height(), 500);
}

TEST_F(WindowPictureTest, TheWindowWaitsForTheScreensCountOfVerticalSyncs)
{
    for (const int32_t count : {1, 0, 1}) {
        Screen::SetVSyncCount(count);
        sprite->SetColor(count == 0 ? kGreen : kBlue);
        runtime->RunFrame(Draw::Yes);
        EXPECT_EQ(SDL_GL_GetSwapInterval(), count);
    }
    // A window opened again is told the count, though it is the one that the last window was told.
    Service<Display>().Open();
    sprite->SetColor(kRed);
    runtime->RunFrame(Draw::Yes);
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 1);
}

TEST(NativeWindow, IsAPortraitThatFitsTheDesktop)
{
    EXPECT_EQ(FitToDesktop({1920, 1000}), (PixelSize{424, 920}));
    EXPECT_EQ(FitToDesktop({7680, 4320}), (PixelSize{1080, 2340}));
    EXPECT_EQ(FitToDesktop({540, 2000}), (PixelSize{540, 1170}));
}

TEST(NativeWindow, LeavesTheVideoAsItFoundItSoThatTheNextStartsItWithItsOwnDriverAndBinding)
{
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    {
        const NativeWindow window({.offscreen = true});
        EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST(NativeWindowDeathTest, SaysWhatToDoWithoutADesktopOrOpenGl)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto openWith = [](const char* variable, bool offscreen) {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"}) {
            unsetenv(name);
        }
        setenv(variable, "none", 1);
        try {
            const NativeWindow window({.offscreen = offscreen});
        } catch (const DisplayError& error) {
            std::cerr << error.what();
        }
        std::_Exit(1);
    };
    EXPECT_DEATH(openWith("SDL_VIDEODRIVER", false), "desktop session");
    EXPECT_DEATH(openWith("__EGL_VENDOR_LIBRARY_FILENAMES", true), "Install the packages");
}

TEST(NativeWindowDeathTest, AnOffscreenWindowLeavesAnInterruptToEndTheProgramAndAWindowTurnsItIntoQuitting)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto interrupt = [](bool offscreen) {
        // A program started in the background may have been told to ignore it.
        std::signal(SIGINT, SIG_DFL);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        const NativeWindow window({.offscreen = offscreen});
        std::raise(SIGINT);
        SDL_Event event{};
        while (SDL_PollEvent(&event) != 0) {
            if (event.type == SDL_QUIT) {
                std::_Exit(3);
            }
        }
        std::_Exit(0);
    };
    EXPECT_EXIT(interrupt(true), testing::KilledBySignal(SIGINT), "");
    EXPECT_EXIT(interrupt(false), testing::ExitedWithCode(3), "");
}

TEST(NativeWindowDeathTest, SaysWhatToDoWhereOpenGlEsIsTooOld)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto open = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 1);
        try {
            const NativeWindow window({.offscreen = true});
        } catch (const DisplayError& error) {
            std::cerr << error.what();
        }
        std::_Exit(1);
    };
    EXPECT_DEATH(open(), "Cannot start OpenGL ES 3.1");
}
