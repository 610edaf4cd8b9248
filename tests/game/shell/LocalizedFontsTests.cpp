#include "engine/core/types/Enum.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/text/Font.h"
#include "game/shell/startup/LocalizedFonts.h"
#include "game/ui/widgets/UIText.h"
#include "game/ui/widgets/UITextHelper.h"
#include "kit/base/runtime/singletons/Root.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "kit/core/assets/records/AssetReference.h"
#include "kit/core/locale/Locale.h"
#include "support/engine/TestCanvas.h"
#include "support/game/AssetTest.h"

namespace TansyGame {
namespace {

class LocalizedFontsTest : public Testing::AssetTest, public Testing::TestCanvas {};

// A text that shows nothing of itself in its box, as a long word in a narrow label, is drawn smaller to fit it from
// the next frame, not within the drawing that found it out.
TEST_F(LocalizedFontsTest, ATextThatShowsNothingInItsBoxShrinksToFitItFromTheNextFrame)
{
    LocalizedFonts::Initialize();
    for (const TextOverflow overflow : {TextOverflow::Truncate, TextOverflow::Visible, TextOverflow::Shrink}) {
        SCOPED_TRACE(Engine::EnumName(overflow));
        const Ref<UIText> text = Node({0, 0, 10, 10})->sceneObject()->AddComponent<UIText>();
        text->SetOverflow(overflow);
        UITextHelper::onTextContentClipped().Raise(*text);
        EXPECT_EQ(text->overflow(), overflow);
        RunFrames(1);
        EXPECT_EQ(text->overflow(), TextOverflow::Shrink);
    }
}

/// A studio's faces: a Latin one under the authored name, one for Thai and one for Chinese, and the default face with a
/// Thai copy.
class LocalizedFaces : public Testing::AssetTest {
protected:
    LocalizedFaces()
    {
        RestartWithContent({{"templates/test_fonts.lua", R"(use "objects"
            font("UI/Font/TextFonts/Arial.ttf", {file = "truetype/noto/NotoSans-Bold.ttf", ranges = {{0x20, 0x7E}}})
            font("UI/Font/TextFonts/Boon-Medium.ttf", {file = "truetype/noto/NotoSansThai-Bold.ttf", ranges = {{0xE00, 0xE7F}}})
            font("UI/Font/TextFonts/SourceHanSansCN-Medium.otf",
                 {file = "truetype/noto/NotoSans-Bold.ttf", ranges = {{0x20, 0x7F}}})
            font("UI/Font/DefaultSDF.asset", {file = "truetype/noto/NotoSans-Bold.ttf", ranges = {{0x20, 0x7E}}})
            font("Localized/Universal/th/UI/Font/DefaultSDF.asset",
                 {file = "truetype/noto/NotoSansThai-Bold.ttf", ranges = {{0xE00, 0xE7F}}})
            template("Prefab/test/texts", node "texts" {component "UIText" {m_FontPath = "Any/Arial.ttf"}})
        )"}});
    }
};

/// A text drawn in the authored Latin face takes the face of its script in Thai and in Chinese, from the frame after
/// the language changes, and the default face is the language's own copy where there is one.
TEST_F(LocalizedFaces, EachLanguageDrawsInAFaceOfItsScript)
{
    LocalizedFonts::Initialize();
    const AssetReference::DisableStrongRef weakly;
    GlobalAssetHandle prefab =
        AssetLoader::LoadGlobalAsset("Assets/Resources/Prefab/test/texts.prefab", &Engine::TypeOf<SceneObject>());
    ASSERT_TRUE(prefab.asset);
    const Ref<UIText> text = prefab.asset.As<SceneObject>()->CloneUnder(Root::root())->GetComponent<UIText>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->font()->name(), "Arial");
    const auto face = [](std::string_view path) {
        return AssetLoader::LoadGlobalAsset(path, &Engine::TypeOf<Font>()).asset.As<Font>();
    };
    const Ref<Font> plain = face("Assets/Resources/UI/Font/DefaultSDF.asset");
    const Ref<Font> thai = face("Assets/Resources/Localized/Universal/th/UI/Font/DefaultSDF.asset");
    ASSERT_TRUE(plain && thai && plain != thai);
    EXPECT_EQ(LocalizedFonts::LoadLocalizedFontAsset("DefaultSDF"), plain);

    struct Case {
        Language language;
        std::string_view face;
        bool ownDefault;
    };
    for (const Case& c : {Case{Language::th, "Boon-Medium", true}, Case{Language::zh, "SourceHanSansCN-Medium", false},
                          Case{Language::en, "Arial", false}, Case{Language::th, "Boon-Medium", true}}) {
        SCOPED_TRACE(Engine::EnumName(c.language));
        Locale::SetCurLanguage(c.language);
        Locale::NotifyLanguageChanged();
        RunFrames(1);
        EXPECT_EQ(text->font()->name(), c.face);
        EXPECT_EQ(LocalizedFonts::LoadLocalizedFontAsset("DefaultSDF"), c.ownDefault ? thai : plain);
    }
    AssetLoader::ReleaseGlobalAsset(prefab);
}

} // namespace
} // namespace TansyGame
