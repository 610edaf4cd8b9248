/*
 * Checks the loading screen against a small built-in prefab: its progress bar, its waiting line,
 * its version text and the elements chosen by a mask. The screen is one shared state behind free
 * functions, so the fixture opens it before each test and a test that needs the first opening
 * closes it again. Progress and dots move as frames run, so the tests step time between their
 * checks.
 */
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/images/Image.h"
#include "engine/ui/text/Label.h"
#include "kit/core/patch/PatchSystem.h"
#include "launcher/LauncherTest.h"
#include "launcher/env/BuildbotInfo.h"
#include "launcher/screen/SimpleProgressUI.h"

namespace Launcher::SimpleProgressUI {
namespace {

class LoadingScreenTest : public Testing::LauncherTest {
protected:
    LoadingScreenTest()
    {
        // Mirrors the paths looked up below. Progressor is the one node with an Image, which is
        // why finding an Image by type gives the bar.
        const Testing::TestNode group{"Text", {}, {{"Value", {{"Label"}}}, {"Progressor", {{"Image"}}}}};
        Testing::TestBundle()
            .Template("Assets/Resources/Default/UI/DefaultLoadingUI.prefab",
                      {"Canvas", {}, {{"DefaultLoadingUI", {}, {{"BG"}, {"Logo"}, group, {"Version", {{"Label"}}}}}}})
            .UseAsBuiltIn();
        // Must follow UseAsBuiltIn, since opening makes the screen from that prefab, and precede
        // the lookups, which find its objects.
        Open();
        line = Scenes::Find("DefaultLoadingUI/Text/Value")->GetComponent<Label>();
        version = Scenes::Find("DefaultLoadingUI/Version")->GetComponent<Label>();
        bar = Scenes::FindComponent<Image>();
    }

    Ref<Label> line;
    Ref<Label> version;
    Ref<Image> bar;
};

TEST_F(LoadingScreenTest, TheBarOnlyAdvancesAndCreepsWhileNothingHappens)
{
    SetRawText("Working");
    SetProgress(0.5F);
    // A smaller value is ignored, so the bar stays at a half.
    SetProgress(0.4F);
    RunSeconds(1.2);
    EXPECT_EQ(bar->fillAmount(), 0.5F);
    RunSeconds(0.2);
    // After 1.4 seconds without news the bar has crept by 1/128, from 0.5 to 0.5078125. Both are
    // exact as floats, so they can be compared directly.
    EXPECT_EQ(bar->fillAmount(), 0.5078125F);

    SetProgress(1.2F);
    EXPECT_EQ(bar->fillAmount(), 1);
    // Progress above 1 was cut to a full bar; Reset is the way back to zero on an open screen.
    Reset();
    EXPECT_EQ(bar->fillAmount(), 0);

    Close();
    // On a closed screen progress is dropped without opening it, and appending gives back an empty
    // text.
    SetProgress(0.5F);
    EXPECT_FALSE(isOpened());
    EXPECT_EQ(AppendRawText("x"), "");
}

TEST_F(LoadingScreenTest, ALineThatWaitsEndsInMovingDots)
{
    RunSeconds(0.2);
    SetText("你好");
    // The dots run through none, one and two and start over, a step for each turn of the loop.
    for (const std::string_view shown : {"Hello", "Hello.", "Hello..", "Hello", "Hello."}) {
        EXPECT_EQ(line->text(), shown);
        RunFrames();
    }
    // The text is appended to the line without its dots.
    EXPECT_EQ(AppendRawText(" 3 MB"), "Hello 3 MB");
    EXPECT_EQ(line->text(), "Hello 3 MB");
}

TEST_F(LoadingScreenTest, ShowsTheResourceVersionWhereItIsKnown)
{
    EXPECT_EQ(version->text(), "Version: " + PatchSystem::GetAppVersion() + "-?") << "until the resources say theirs";
    const std::string build = " (" + std::to_string(BuildbotInfo::sharedInstance().buildNumber) + ")";
    // Zero is a version like any other and is shown; -1 leaves the resource part out.
    for (const auto& [app, resources, shown] : {std::tuple{"1.2.3", 0, "Version: 1.2.3-0"},
                                                {"1.2.3", 7, "Version: 1.2.3-7"},
                                                {"1.2.3", -1, "Version: 1.2.3"}}) {
        SetVersion(app, resources);
        EXPECT_EQ(version->text(), shown + build);
    }
    // An empty app version falls back to the one the patch system knows.
    SetVersion("", 2);
    EXPECT_EQ(version->text(), "Version: " + PatchSystem::GetAppVersion() + "-2" + build);
}

TEST_F(LoadingScreenTest, ShowsTheElementsOfItsMaskAndOnceOpenItsProgressAndText)
{
    struct Case {
        ElementMask mask;
        float progress;
        std::optional<std::string_view> text;
        std::string_view shown;
        float fill;
        std::string_view line;
    };
    // The first opening takes the mask alone: no progress, and the installing text whatever it is given.
    Close();
    RunFrames();
    // The order matters: the first case meets a closed screen and the later ones an open one. An
    // empty text is shown as empty, while no text brings the default. Progress may go down from
    // case to case, so opening sets it anew, unlike SetProgress.
    const Case cases[] = {
        {ElementMask::Background, 0.5F, "你好", "BG", 0, DefaultInstallingText},
        {ElementMask::Background | ElementMask::ProgressBar | ElementMask::Text, 0.3F, "", "BG Text Progressor", 0.3F,
         ""},
        {ElementMask::AllButLogo, 0.2F, "你好", "BG Text Progressor Version", 0.2F, "Hello…"},
        {ElementMask::Logo | ElementMask::Version, 1.5F, std::nullopt, "Logo Version", 1, DefaultInstallingText},
        {ElementMask::All, 0, "你好", "BG Logo Text Progressor Version", 0, "Hello…"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Open(c.mask, c.progress, c.text);
        const auto element = [](std::string_view path) {
            return Scenes::Find("[SimpleProgressUI]")->transform()->Find("DefaultLoadingUI/" + std::string(path));
        };
        std::string shown;
        for (const std::string_view path : {"BG", "Logo", "Text", "Text/Progressor", "Version"}) {
            if (element(path)->sceneObject()->activeSelf()) {
                // Keeps the part after the last slash. Without a slash rfind gives npos, and
                // adding 1 wraps to 0, which keeps the whole name.
                shown += std::string(shown.empty() ? "" : " ") + std::string(path.substr(path.rfind('/') + 1));
            }
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(element("Text/Progressor")->GetComponent<Image>()->fillAmount(), c.fill);
        EXPECT_EQ(element("Text/Value")->GetComponent<Label>()->text(), c.line);
    }
}

TEST(LoadingScreen, RoundsThePercentage)
{
    // 7.4 percent rounds to 7 and is padded to two digits; 99.6 rounds up to 100 and takes three.
    EXPECT_EQ(GetMeshText(0.074F), R"(<sprite name="0"><sprite name="7"><size=40%><sprite name="%"></size>)");
    EXPECT_TRUE(GetMeshText(0.996F).starts_with(R"(<sprite name="1"><sprite name="0"><sprite name="0"><size)"));
}

} // namespace
} // namespace Launcher::SimpleProgressUI
