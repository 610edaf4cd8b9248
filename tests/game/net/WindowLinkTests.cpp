#include "game/net/WindowLink.h"

#include <gtest/gtest.h>

namespace TansyGame {
namespace {

// Until the interface installs its own, and in a test that installs none, a question about a window has the answer it
// would have without one.
TEST(WindowLink, WithoutWindowsNoneOpensAndNoneIsFoundByItsClass)
{
    WindowLink none;
    EXPECT_FALSE(none.HasManager());
    EXPECT_FALSE(none.Open("BagWindow"));
    EXPECT_FALSE(none.CanOpen("BagWindow"));
    EXPECT_FALSE(none.IsOpen("BagWindow"));
    EXPECT_TRUE(none.IsTopLayerClear());
    EXPECT_FALSE(none.WindowOfClass("BagWindow").has_value()) << "a guide waits for a window that is not there";
}

} // namespace
} // namespace TansyGame
