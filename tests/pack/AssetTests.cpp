#include "pack/Asset.h"

#include <gtest/gtest.h>

#include <string_view>

namespace PackTests {
namespace {

// Content names its assets without the resources' folder, which the full path puts back; a path already under the
// assets' root keeps its place, and one that only begins with the root's letters is the content's own.
TEST(Asset, AFullPathPutsBackTheResourcesFolderThatContentLeavesOut)
{
    struct Case {
        std::string_view named, full;
    };
    for (const Case& c : {Case{"UI/Atlas/Icons.png", "Assets/Resources/UI/Atlas/Icons.png"},
                          Case{"Assets/Scenes/Lobby.scene", "Assets/Scenes/Lobby.scene"},
                          Case{"AssetsOfTheGuild/Banner.png", "Assets/Resources/AssetsOfTheGuild/Banner.png"}}) {
        SCOPED_TRACE(c.named);
        EXPECT_EQ(Pack::FullPath(c.named), c.full);
    }
}

} // namespace
} // namespace PackTests
