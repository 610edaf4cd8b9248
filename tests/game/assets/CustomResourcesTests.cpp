/*
 * Checks which names CustomResourcesAPI looks up among the game's bundles, and that an asset of
 * another kind is not handed out. A hook takes the place of the bundles: it notes each path and
 * always answers with the same text asset. A case is then judged by whether that asset comes back,
 * and the look-ups by the paths noted.
 */
#include "engine/assets/Bundle.h"
#include "engine/assets/TextAsset.h"
#include "engine/ui/text/Font.h"
#include "game/assets/CustomResourcesAPI.h"
#include "kit/core/assets/loading/AssetLoader.h"
#include "support/engine/TestBundle.h"
#include "support/kit/KitTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace OrvenKit {
namespace {

using CustomResourcesTest = Testing::KitTest;

/// The texts' shared resources come from the game's bundles, but only as the kind that was asked for: anything else
/// of the name is left to the engine's own resources.
TEST_F(CustomResourcesTest, ATextResourceComesFromTheBundlesOnlyAsTheKindAskedFor)
{
    const Ref<Bundle> bundle =
        Testing::TestBundle().Text("Assets/Resources/Text/Style Sheets/Default.txt", "styles").Open();
    const Ref<TextAsset> styles = bundle->Load<TextAsset>("Assets/Resources/Text/Style Sheets/Default.txt");
    ASSERT_TRUE(styles);
    std::vector<std::string> asked;
    // The hook ignores the type it is given, so the refusal of a wrong kind has to come from
    // CustomResourcesAPI itself.
    AssetLoader::hooks().LoadGlobalAssetHookFunc = [&](std::string_view path, const Type*, std::string_view,
                                                       std::string_view) {
        asked.emplace_back(path);
        GlobalAssetHandle handle;
        handle.asset = styles;
        return handle;
    };
    CustomResourcesAPI resources;
    struct Case {
        std::string_view path;
        const Type& type;
        bool fromBundles;
    };
    // Five cases make four look-ups. The font is looked up and then refused, while
    // "Sheets/Default" is not looked up at all. Case does not matter for recognising "style
    // sheets", but the path is passed on as it was written.
    for (const Case& c :
         {Case{"Style Sheets/Default", TypeOf<TextAsset>(), true},
          Case{"style sheets/Default", TypeOf<TextAsset>(), true}, Case{"Style Sheets/Default", TypeOf<Font>(), false},
          Case{"Text Settings", TypeOf<TextAsset>(), true}, Case{"Sheets/Default", TypeOf<TextAsset>(), false}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(resources.Load(c.path, c.type) == styles, c.fromBundles) << c.type.name();
    }
    EXPECT_EQ(asked, (std::vector<std::string>{
                         "Assets/Resources/Text/Style Sheets/Default", "Assets/Resources/Text/style sheets/Default",
                         "Assets/Resources/Text/Style Sheets/Default", "Assets/Resources/Text/Text Settings"}));
}

} // namespace
} // namespace OrvenKit
