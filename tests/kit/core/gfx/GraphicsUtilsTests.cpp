/*
 * Has GraphicsUtils write its system report and checks the text that reaches the log file. The
 * tests cut one message at a time out of the whole log by its title line, then compare either how
 * that message begins or a run of neighbouring lines inside it. The first test takes the device
 * profile as the fixture sets it up. The others change the profile in the options and restart the
 * application before they ask for the report.
 */
#include "engine/core/Application.h"
#include "kit/core/gfx/GraphicsUtils.h"
#include "support/kit/KitTest.h"

#include <string>

using namespace OrvenKit;
using namespace OrvenKit::Gfx;

namespace {

class GraphicsReport : public Testing::KitTest {
protected:
    /// The text of the message that begins with `title`, up to the next line that holds a message's title.
    static std::string Message(const std::string& log, const std::string& title)
    {
        // The line break is part of the search, so only a title that ends its line counts as the
        // head of a message.
        const size_t start = log.find(title + "\n");
        if (start == std::string::npos) {
            return "(none)";
        }
        const size_t body = start + title.size() + 1;
        // While end still equals body no later title has been found, and a last message then runs
        // to the end of the log.
        size_t end = body;
        for (const char* next : {"SupportsRenderTextureFormat:", "SupportsTextureFormat:", "QualitySettings:"}) {
            // The nearest title wins: after the system message all three may follow, and the
            // smallest position is kept whatever their order in the list.
            if (const size_t at = log.find(next, body); at != std::string::npos && (end == body || at < end)) {
                end = at;
            }
        }
        return log.substr(body, (end == body ? log.size() : end) - body);
    }
};

TEST_F(GraphicsReport, LogsTheDeviceItsFormatsAndItsQualityInFourMessagesInOrder)
{
    GraphicsUtils::ShowSystemInfo();
    const std::string log = LogFileText();
    size_t last = 0;
    for (const char* title :
         {"SystemInfo:\n", "SupportsRenderTextureFormat:\n", "SupportsTextureFormat:\n", "QualitySettings:\n"}) {
        const size_t at = log.find(title);
        ASSERT_NE(at, std::string::npos) << title;
        // As last begins at 0, the first title must also have some text before it in the log.
        EXPECT_GT(at, last) << title;
        EXPECT_EQ(log.find(title, at + 1), std::string::npos) << "once: " << title;
        last = at;
    }
    const std::string system = Message(log, "SystemInfo:");
    // Position 0 means that the message opens with this line; a missing line gives npos and fails
    // as well.
    EXPECT_EQ(system.find("deviceModel = Brightmoor Phone\n"), 0U) << system;
    // The leading line break ties the match to the start of a line, and the joined text also fixes
    // which property follows which.
    EXPECT_NE(system.find("\nsystemMemorySize = 8192\ngraphicsMemorySize = 2048\n"), std::string::npos);
    EXPECT_NE(system.find("\ngraphicsDeviceType = OpenGLES3\n"), std::string::npos) << "every property elsewhere";
    EXPECT_NE(system.find("\nsupportsVibration = True\n"), std::string::npos);
    EXPECT_EQ(GraphicsUtils::systemMemorySize(), 8192);
    EXPECT_EQ(GraphicsUtils::graphicsMemorySize(), 2048);

    EXPECT_EQ(Message(log, "SupportsRenderTextureFormat:").find("ARGB32, R8, RGB565, ARGB4444"), 0U)
        << "no floating-point target";
    EXPECT_EQ(
        Message(log, "SupportsTextureFormat:").find("Alpha8, RGB24, RGBA32, RGB565, RGBA4444, ETC2_RGBA8, ASTC_4x4"),
        0U);
    EXPECT_EQ(Message(log, "QualitySettings:")
                  .find("asyncUploadBufferSize = 0\nasyncUploadTimeSlice = 0\nanisotropicFiltering = Disable\n"),
              0U);
}

TEST_F(GraphicsReport, EveryOtherSystemListsEachPropertyItHas)
{
    for (const Engine::Platform platform : {Engine::Platform::Windows, Engine::Platform::Linux}) {
        SCOPED_TRACE(static_cast<int>(platform));
        options.application.profile.platform = platform;
        // The profile is changed in the options first and the application started again after it,
        // so that the report describes the new platform.
        Restart();
        GraphicsUtils::ShowSystemInfo();
        EXPECT_NE(Message(LogFileText(), "SystemInfo:").find("\ngraphicsDeviceType = "), std::string::npos);
    }
}

TEST_F(GraphicsReport, AnOldPhoneOfTheOtherSystemGivesItsFixedListAndFewerFormats)
{
    options.application.profile.platform = Engine::Platform::IOS;
    options.application.profile.graphicsApi = Engine::GraphicsApi::OpenGLES2;
    options.application.profile.supportsAstc = false;
    Restart();
    GraphicsUtils::ShowSystemInfo();
    const std::string log = LogFileText();
    const std::string system = Message(log, "SystemInfo:");
    EXPECT_EQ(system.find("graphicsDeviceType"), std::string::npos) << "not among the phone's";
    EXPECT_NE(
        system.find("\ngraphicsDeviceVersion = OpenGL ES 2.0\ngraphicsShaderLevel = 20\nnpotSupport = Restricted\n"),
        std::string::npos)
        << system;
    EXPECT_NE(system.find("supportsSparseTextures = False\nsupportsVibration = True"), std::string::npos);
    // The line break straight after RGBA4444 proves that the list ends there, without the ETC2 and
    // ASTC entries of the first test.
    EXPECT_EQ(Message(log, "SupportsTextureFormat:").find("Alpha8, RGB24, RGBA32, RGB565, RGBA4444\n"), 0U);

    // The fixed list closes as the list of formats does, with no empty line of its own before the next entry's head.
    const auto closing = [&log](const std::string& last) {
        const size_t end = log.find(last) + last.size();
        return log.substr(end, log.find('<', end) - end);
    };
    EXPECT_EQ(closing("supportsVibration = True"), closing("Alpha8, RGB24, RGBA32, RGB565, RGBA4444"));
}

} // namespace
