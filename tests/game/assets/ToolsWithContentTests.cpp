/*
 * Checks the language list and the word filter against tables and the packed word list.
 */
#include "game/tools/GameSetting.h"
#include "game/tools/WordFilter.h"
#include "support/game/AssetTest.h"
#include "support/game/Tables.h"

#include <algorithm>
#include <array>

namespace TansyGame {
namespace {

// The game's tools as the sample content's package sets them up.
using ToolsWithContent = Testing::AssetTest;

TEST_F(ToolsWithContent, TheRegionDecidesWhichLanguagesAreOffered)
{
    // French is left out in this region, while the language the engine does not know, id 3, is
    // still offered.
    Testing::LoadTables({{"LanguageSet", "id,engine_language\n1,en\n2,fr\n3,unheard\n4,zh"}});
    EXPECT_TRUE(std::ranges::equal(GameSetting::GetCurRegionLanguages(), std::array{1, 3, 4}));
}

TEST_F(ToolsWithContent, ThePackedWordListMasksNames)
{
    EXPECT_FALSE(WordFilter::ContainsMaskedWords("Bramble"));
    EXPECT_TRUE(WordFilter::ContainsMaskedWords("The Admin")) << "one word is enough to refuse a name";
    // The mask has one star for each character, not each byte: five for "Admin" and two for the
    // Chinese word.
    EXPECT_EQ(WordFilter::MaskWords("The Admin客服"), "The *******");
    EXPECT_EQ(log.Take("WordFilter load: "), 1) << "the list is read once, by its first use";
}

} // namespace
} // namespace TansyGame
