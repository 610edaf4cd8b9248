#include "engine/platform/Device.h"
#include "support/engine/EngineTest.h"

using namespace Engine;
using DeviceServices = Testing::EngineTest;

TEST_F(DeviceServices, WorkWithoutADesktop)
{
    Device& device = Device::current();
    device.SetClipboard("player 42");
    EXPECT_EQ(device.clipboard(), "player 42");
    EXPECT_EQ(device.reachability(), Reachability::ViaLocalNetwork);
    EXPECT_FALSE(device.OpenUrl("https://example.invalid/"));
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
