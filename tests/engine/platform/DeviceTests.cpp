#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "support/engine/EngineTest.h"
#include "support/engine/TempDir.h"

#include <filesystem>
#include <optional>

using namespace Engine;

namespace {

/// The desktop's opener of addresses, as the device finds it on the path: none, or a stand-in that notes the address
/// and ends as told.
class DeviceServices : public Testing::EngineTest {
protected:
    void SetUp() override
    {
        Testing::EngineTest::SetUp();
        const char* path = std::getenv("PATH");
        m_path = path ? path : "";
        setenv("PATH", m_folder.path().c_str(), 1);
    }
    void TearDown() override
    {
        setenv("PATH", m_path.c_str(), 1);
        Testing::EngineTest::TearDown();
    }

    void GiveOpener(std::string_view body) const
    {
        const std::string opener = m_folder.Write("xdg-open", "#!/bin/sh\n" + std::string(body) + "\n");
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    }
    std::string Opened() const
    {
        return std::filesystem::exists(m_folder / "opened") ? Files::ReadText(m_folder / "opened") : "";
    }
    /// Whether the device said that it opened the address, once it has said.
    std::optional<bool> AnswerTo(std::string_view url)
    {
        std::optional<bool> answer;
        Device::current().OpenUrl(url, [&answer](bool isOpened) { answer = isOpened; });
        EXPECT_FALSE(answer) << "the answer comes at a later frame";
        RunUntil([&] { return answer.has_value(); });
        return answer;
    }

    Testing::TempDir m_folder;

private:
    std::string m_path;
};

} // namespace

TEST_F(DeviceServices, WorkWithoutADesktop)
{
    Device& device = Device::current();
    device.SetClipboard("player 42");
    EXPECT_EQ(device.clipboard(), "player 42");
    EXPECT_EQ(device.reachability(), Reachability::ViaLocalNetwork);
    EXPECT_EQ(AnswerTo("https://example.invalid/"), false) << "nothing opens addresses";
    EXPECT_EQ(device.lastOpenedUrl(), "https://example.invalid/");
}

TEST_F(DeviceServices, OpenAnAddressWithTheDesktopsOpenerAndHearWhetherItDid)
{
    struct Case {
        std::string_view opener;
        bool isOpened;
    };
    // The path holds the opener alone.
    for (const Case& c : {Case{"printf '%s' \"$1\" > \"${0%/*}/opened\"", true},
                          Case{"printf '%s' \"$1\" > \"${0%/*}/opened\"; exit 3", false},
                          // A browser that the opener runs in its own stead has opened the page, though it keeps on.
                          Case{"printf '%s' \"$1\" > \"${0%/*}/opened\"; /bin/sleep 5", true}}) {
        SCOPED_TRACE(c.opener);
        GiveOpener(c.opener);
        EXPECT_EQ(AnswerTo("https://example.invalid/privacy"), c.isOpened);
        EXPECT_EQ(Opened(), "https://example.invalid/privacy");
        std::filesystem::remove(m_folder / "opened");
    }
}

TEST_F(DeviceServices, OpenOnlyWebAndMailAddresses)
{
    class Willing : public Device {
        bool Launch(const std::string&) override { return true; }
    };
    Device::Install(std::make_unique<Willing>());
    EXPECT_EQ(AnswerTo("HTTPS://example.invalid/"), true);
    for (const std::string_view url : {"file:///bin/sh", "/bin/sh", "--help", ""}) {
        EXPECT_EQ(AnswerTo(url), false) << url;
    }
}

TEST_F(DeviceServices, GoOnWithTheGameWhileTheOpenerThinks)
{
    // The opener answers only once a frame has run after the call, which a wait that held the frame would never see.
    GiveOpener("i=0; while [ ! -e \"${0%/*}/frame\" ] && [ $i -lt 500 ]; do /bin/sleep 0.01; i=$((i+1)); done\n"
               "[ -e \"${0%/*}/frame\" ] && printf '%s' \"$1\" > \"${0%/*}/opened\"");
    std::optional<bool> answer;
    Device::current().OpenUrl("https://example.invalid/", [&answer](bool isOpened) { answer = isOpened; });
    RunFrames(1);
    EXPECT_FALSE(answer);
    Files::WriteText(m_folder / "frame", "");
    EXPECT_TRUE(RunUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer, true);
    EXPECT_EQ(Opened(), "https://example.invalid/");
}
