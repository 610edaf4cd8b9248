/*
 * Drives the handheld's calls and reads back what they leave behind. Vibrations are played from a
 * table, and after each one the device's last vibration is compared as two parallel lists,
 * durations and strengths. A movie is first asked for while no template can be loaded, which logs
 * a line. Then a provider that gives a template built in code is installed, and the overlay found
 * in the scenes is followed through a scene load to the tap that ends it.
 */
#include "engine/assets/Resources.h"
#include "engine/platform/Device.h"
#include "engine/platform/Handheld.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/Handlers.h"
#include "engine/ui/text/Label.h"
#include "support/engine/EngineTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace Engine;

using Vibrations = Testing::EngineTest;

TEST_F(Vibrations, EachPatternReachesTheDeviceWithItsStrengths)
{
    struct Case {
        std::string_view name;
        std::function<void()> play;
        std::vector<int64_t> milliseconds;
        std::vector<int32_t> strengths;
    };
    // Steps alternate between pause and vibration, pause first: still for 0 ms, on for 10, still
    // for 20, on for 30. Only the second and fourth strengths can therefore be felt.
    const std::vector<int64_t> twoBeats{0, 10, 20, 30};
    // A single duration goes out as two steps, an empty pause and then the vibration: Vibrate(120)
    // gives {0, 120} with strengths {0, 255}. A strength of 256 is cut to 255.
    const std::vector<Case> cases{
        {"the handheld's own", [] { Handheld::Vibrate(); }, {0, 500}, {0, 255}},
        {"a pop", [] { Vibration::VibratePop(); }, {0, 15}, {0, 90}},
        {"a peek", [] { Vibration::VibratePeek(); }, {0, 25}, {0, 160}},
        {"a nope", [] { Vibration::VibrateNope(); }, {0, 50, 100, 50, 100, 50}, {0, 255, 0, 255, 0, 255}},
        {"the usual strength", [] { Vibration::Vibrate(120); }, {0, 120}, {0, 255}},
        {"the weakest", [] { Vibration::Vibrate(120, 1); }, {0, 120}, {0, 1}},
        {"past the strongest", [] { Vibration::Vibrate(120, 256); }, {0, 120}, {0, 255}},
        // Pauses stand still whatever they were given, and a vibration given no amplitude takes the usual one.
        {"a pattern's pauses",
         [&] { Vibration::Vibrate(twoBeats, std::vector<int32_t>{5, 7, 9, 254}); },
         twoBeats,
         {0, 7, 0, 254}},
        {"amplitudes that run out",
         [&] { Vibration::Vibrate(twoBeats, std::vector<int32_t>{0, 7}); },
         twoBeats,
         {0, 7, 0, 255}},
        // A step given no strength at all stands still too.
        {"a silent step",
         [&] { Vibration::Vibrate(twoBeats, std::vector<int32_t>{0, 0, 0, 5}); },
         twoBeats,
         {0, 0, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The device is asked for its last vibration only, so each case is compared before the
        // next one plays.
        c.play();
        EXPECT_EQ(Device::current().lastVibration().milliseconds, c.milliseconds);
        EXPECT_EQ(Device::current().lastVibration().amplitudes, c.strengths);
    }
}

using Movies = Testing::EngineTest;

TEST_F(Movies, AMovieCoversTheGameWithItsNameAcrossTheNextSceneUntilATap)
{
    Handheld::PlayFullScreenMovie("intro.mp4");
    EXPECT_EQ(log.Take("No movie can be shown: 'intro.mp4'"), 1) << "without the overlay's template";

    /// The overlay's template: a screen to tap, with the title on it.
    struct Overlay final : ResourceProvider {
        Overlay()
        {
            // The root member is initialized before this body runs, although it is declared
            // further down, so the screen can be hung below it here.
            const Ref<SceneObject> screen = SceneObject::Create("Screen", root->transform());
            const Ref<MovieOverlay> movie = root->AddComponent<MovieOverlay>();
            movie->m_close = screen->AddComponent<Button>();
            movie->m_title = SceneObject::Create("Title", screen->transform())->AddComponent<Label>();
        }
        Ref<Object> Load(std::string_view path, const Type& type) override
        {
            return path == MovieOverlay::kTemplate ? Ref<Object>(root) : ResourceProvider::Load(path, type);
        }

        Ref<SceneObject> root = SceneObject::CreateTemplate("MovieOverlay");
    };
    Resources::SetProvider(std::make_unique<Overlay>());
    Handheld::PlayFullScreenMovie("intro.mp4");
    const Ref<MovieOverlay> movie = Scenes::FindComponent<MovieOverlay>();
    // Stops the test here if the overlay or either of its parts is absent, since the lines below
    // go through all three.
    ASSERT_TRUE(movie && movie->m_title && movie->m_close);
    EXPECT_EQ(movie->m_title->text(), "intro.mp4");
    EXPECT_EQ(movie->m_title->sceneObject()->transform()->parent(), movie->m_close->sceneObject()->transform())
        << "the copy's own title and screen";

    Scenes::Load("Lobby", "Levels/Lobby", SceneLoadMode::Single);
    ASSERT_TRUE(movie) << "the movie plays on over the scene that follows";
    movie->m_close->OnPointerClick({});
    RunFrames();
    // A Ref tests false once its object is destroyed, so this tells that the tap ended the
    // overlay.
    EXPECT_FALSE(movie);
}
