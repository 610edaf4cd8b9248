/*
 * Restarts with a small JSON package, reloads the waveform bank from it into a local data object,
 * then checks the count, the order and the parsed parts of each waveform.
 */
#include "kit/core/sound/SoundWaveformBank.h"

#include "support/kit/KitTest.h"

#include <gmock/gmock.h>

namespace OrvenKit {
namespace {

using testing::ElementsAre;
using Waveform = SoundWaveformBank::Waveform;

using SoundWaveforms = Testing::KitTest;

TEST_F(SoundWaveforms, ReadEachWaveformAsTheFileWritesItAndListThemByName)
{
    // BUZZ differs from Buzz in its numbers too, so looking up buzz later and finding scale 1
    // without timings shows which entry was kept.
    RestartWithPackage({{std::string(SoundWaveformBank::FileName),
                         R"({"path": "Sound", "threshold": {"x": 1, "y": 2, "z": 3},
                             "waveforms": {"thud": [0.5, 0, 40, -1, 255, 0],
                                           "Buzz": [1, -1, 9],
                                           "BUZZ": [2, 10, -1, 9],
                                           "short": [1, 10],
                                           "tap": [0, 20, 30]}})"}});
    SoundWaveformBank::Data data;
    EXPECT_EQ(SoundWaveformBank::Reload(data, true), 3) << "one too short, one a second spelling";
    EXPECT_EQ(data.path, "Sound");
    EXPECT_EQ(data.threshold, Vector3(1, 2, 3));

    std::vector<std::string> names;
    for (const Shared<const Waveform>& waveform : data.waveforms) {
        names.push_back(waveform->name);
    }
    EXPECT_THAT(names, ElementsAre("Buzz", "tap", "thud"));

    struct Case {
        std::string_view name;
        float scale;
        std::vector<int64_t> timings;
        std::vector<int32_t> amplitudes;
    };
    // The first number is the scale, those up to -1 are timings and those after it amplitudes:
    // thud gives 0.5, {0, 40} and {255, 0}. Without a -1, as in tap, all the rest are timings.
    for (const Case& c :
         {Case{"THUD", 0.5F, {0, 40}, {255, 0}}, Case{"buzz", 1, {}, {9}}, Case{"tap", 0, {20, 30}, {}}}) {
        SCOPED_TRACE(c.name);
        Shared<const Waveform> waveform;
        ASSERT_TRUE(data.TryGet(c.name, waveform));
        EXPECT_EQ(waveform->scale, c.scale);
        EXPECT_EQ(waveform->timings, c.timings);
        EXPECT_EQ(waveform->amplitudes, c.amplitudes);
    }
}

} // namespace
} // namespace OrvenKit
