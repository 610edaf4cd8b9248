/*
 * Restarts the engine under several device profiles and compares the properties that SystemInfo
 * reports with the facts expected of each device. Every case begins from a default profile and
 * changes only what sets it apart. The facts are compared as text, by property name.
 */
#include "engine/core/DeviceProfile.h"
#include "engine/core/SystemInfo.h"
#include "support/engine/EngineTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>

using namespace Engine;

using SystemInfoOfADevice = Testing::EngineTest;

TEST_F(SystemInfoOfADevice, TellsWhatEachKindOfDeviceIsAndCanDo)
{
    struct Case {
        std::string_view device;
        std::function<void(DeviceProfile&)> setUp;
        // Holds only the properties worth checking for this device; others that are reported are
        // ignored.
        std::map<std::string_view, std::string> facts;
    };
    const Case cases[] = {
        {"the usual phone",
         [](DeviceProfile&) {},
         {{"deviceType", "Handheld"},
          {"graphicsDeviceVendor", "Brightmoor"},
          {"graphicsDeviceVersion", "OpenGL ES 3.0"},
          {"graphicsShaderLevel", "45"},
          {"npotSupport", "Full"},
          {"processorType", "ARM64"},
          {"supportsGyroscope", "True"},
          {"supportsVibration", "True"}}},
        {"an old phone of the other system",
         [](DeviceProfile& profile) {
             profile.platform = Platform::IOS;
             profile.graphicsApi = GraphicsApi::OpenGLES2;
         },
         {{"graphicsDeviceVersion", "OpenGL ES 2.0"},
          {"graphicsShaderLevel", "20"},
          {"npotSupport", "Restricted"},
          {"processorType", "ARM64"}}},
        {"a desktop without compute shaders",
         [](DeviceProfile& profile) {
             profile.platform = Platform::Linux;
             profile.isMobile = false;
             profile.graphicsApi = GraphicsApi::Vulkan;
             profile.supportsComputeShaders = false;
             // The expected vendor is the first word of this name.
             profile.graphicsDeviceName = "Acme Graphics 9000";
         },
         {{"deviceType", "Desktop"},
          {"graphicsDeviceVendor", "Acme"},
          {"graphicsDeviceVersion", "Vulkan 1.1"},
          {"graphicsShaderLevel", "35"},
          {"processorType", "x86-64"},
          {"supportsGyroscope", "False"},
          {"supportsVibration", "False"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        // Put back to the defaults first, or the changes of one case would leak into the next.
        options.application.profile = {};
        c.setUp(options.application.profile);
        // Comes after the profile is filled in, so that the new run starts with it.
        Restart();
        std::map<std::string_view, std::string> told;
        for (const SystemInfo::Property& property : SystemInfo::Properties()) {
            told[property.name] = property.value;
        }
        for (const auto& [name, value] : c.facts) {
            // A property that was not reported is created here as an empty string, so it fails as
            // a mismatch under its name and does not end the test with an exception.
            EXPECT_EQ(told[name], value) << name;
        }
    }
}
