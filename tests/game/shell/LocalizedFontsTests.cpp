#include "game/shell/startup/LocalizedFonts.h"
#include "game/ui/widgets/UIText.h"
#include "game/ui/widgets/UITextHelper.h"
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

} // namespace
} // namespace TansyGame
