#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "support/engine/EngineTest.h"
#include "support/engine/TempDir.h"

#include <filesystem>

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
    EXPECT_FALSE(device.OpenUrl("https://example.invalid/")) << "nothing opens addresses";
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
        EXPECT_EQ(Device::current().OpenUrl("https://example.invalid/privacy"), c.isOpened);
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
    EXPECT_TRUE(Device::current().OpenUrl("HTTPS://example.invalid/"));
    for (const std::string_view url : {"file:///bin/sh", "/bin/sh", "--help", ""}) {
        EXPECT_FALSE(Device::current().OpenUrl(url)) << url;
    }
}
