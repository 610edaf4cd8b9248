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
        const Testing::TestNode group{"Text", {}, {{"Value", {{"Label"}}}, {"Progressor", {{"Image"}}}}};
        Testing::TestBundle()
            .Template("Assets/Resources/Default/UI/DefaultLoadingUI.prefab",
                      {"Canvas", {}, {{"DefaultLoadingUI", {}, {group, {"Version", {{"Label"}}}}}}})
            .UseAsBuiltIn();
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
    SetProgress(0.4F);
    RunSeconds(1.2);
    EXPECT_EQ(bar->fillAmount(), 0.5F);
    RunSeconds(0.2);
    EXPECT_EQ(bar->fillAmount(), 0.5078125F);

    SetProgress(1.2F);
    EXPECT_EQ(bar->fillAmount(), 1);
    Reset();
    EXPECT_EQ(bar->fillAmount(), 0);

    Close();
    SetProgress(0.5F);
    EXPECT_FALSE(isOpened());
    EXPECT_EQ(AppendRawText("x"), "");
}

TEST_F(LoadingScreenTest, ALineThatWaitsEndsInMovingDots)
{
    RunSeconds(0.2);
    SetText("你好");
    for (const std::string_view shown : {"Hello", "Hello.", "Hello..", "Hello", "Hello."}) {
        EXPECT_EQ(line->text(), shown);
        RunFrames();
    }
    EXPECT_EQ(AppendRawText(" 3 MB"), "Hello 3 MB");
    EXPECT_EQ(line->text(), "Hello 3 MB");
}

TEST_F(LoadingScreenTest, ShowsTheResourceVersionWhereItIsKnown)
{
    EXPECT_EQ(version->text(), "Version: " + PatchSystem::GetAppVersion() + "-?") << "until the resources say theirs";
    const std::string build = " (" + std::to_string(BuildbotInfo::sharedInstance().buildNumber) + ")";
    for (const auto& [app, resources, shown] : {std::tuple{"1.2.3", 0, "Version: 1.2.3-0"},
                                                {"1.2.3", 7, "Version: 1.2.3-7"},
                                                {"1.2.3", -1, "Version: 1.2.3"}}) {
        SetVersion(app, resources);
        EXPECT_EQ(version->text(), shown + build);
    }
    SetVersion("", 2);
    EXPECT_EQ(version->text(), "Version: " + PatchSystem::GetAppVersion() + "-2" + build);
}

TEST(LoadingScreen, RoundsThePercentage)
{
    EXPECT_EQ(GetMeshText(0.074F), R"(<sprite name="0"><sprite name="7"><size=40%><sprite name="%"></size>)");
    EXPECT_TRUE(GetMeshText(0.996F).starts_with(R"(<sprite name="1"><sprite name="0"><sprite name="0"><size)"));
}

} // namespace
} // namespace Launcher::SimpleProgressUI
