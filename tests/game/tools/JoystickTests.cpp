#include "engine/core/DelegateTarget.h"
#include "engine/core/types/Member.h"
#include "engine/core/types/Register.h"
#include "engine/input/Input.h"
#include "engine/render/cameras/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/canvas/CanvasModifiers.h"
#include "engine/ui/images/Image.h"
#include "game/signals/BattleSignals.h"
#include "game/signals/Sig.h"
#include "game/tools/GameSetting.h"
#include "game/tools/joystick/JoystickController.h"
#include "game/tools/joystick/JoystickSimpleUI.h"
#include "game/tools/joystick/JoystickTarget.h"
#include "kit/core/locale/LocalPrefs.h"
#include "support/engine/TestCanvas.h"
#include "support/kit/KitTest.h"

#include <fmt/format.h>

#include <string>

namespace TansyGame {
namespace {

struct Heard : Engine::EventTarget {
    void Begin(int32_t degree) { text += "begin " + std::to_string(degree) + " "; }
    void Drag(int32_t degree) { text += "drag " + std::to_string(degree) + " "; }
    void End(int32_t degree) { text += "end " + std::to_string(degree) + " "; }
    void Moved(Vector3) { ++moves; }
    void Stopped(Vector3 at) { stops.push_back(at); }

    std::string text;
    int32_t moves = 0;
    std::vector<Vector3> stops;
};

/// A stick on a canvas of 1000 by 2000: a base of 400 centred at (500, 500) with a knob of 100, on a touch area of
/// the canvas's lower half. Its knob reaches 160 from the centre, and the dead zone is 24 (60 when enlarged).
class JoystickTest : public Testing::KitTest, public Testing::TestCanvas {
protected:
    Ref<RectTransform> Centred(Vector2 centre, float side, Ref<Transform> parent)
    {
        const Ref<RectTransform> node = RectTransform::Create("Node", parent);
        node->SetAnchors({}, {});
        node->SetPivot({0.5f, 0.5f});
        node->SetOffsets(centre - Vector2(side, side) / 2, centre + Vector2(side, side) / 2);
        node->sceneObject()->AddComponent<Image>();
        return node;
    }

    Ref<JoystickSimpleUI> MakeStick(bool activationArea)
    {
        const Ref<RectTransform> root = Node({0, 0, 1000, 1000});
        root->sceneObject()->AddComponent<Image>();
        Ref<Transform> holder = root;
        if (activationArea) {
            const Ref<RectTransform> area = Node({0, 0, 1000, 1000}, root);
            area->sceneObject()->SetName("ActivationArea");
            area->sceneObject()->AddComponent<Image>();
            holder = area;
        }
        base = Centred({500, 500}, 400, holder);
        knob = Centred({200, 200}, 100, base);
        stick = root->sceneObject()->AddComponent<JoystickSimpleUI>();
        stick->GetJoystickEventSlot_DragBegin().Add(&heard, &Heard::Begin);
        stick->GetJoystickEventSlot_Drag().Add(&heard, &Heard::Drag);
        stick->GetJoystickEventSlot_DragEnd().Add(&heard, &Heard::End);
        return stick;
    }

    /// The screen point at (x, y) from the base's centre.
    Vector2 At(float x, float y) const { return base->LocalToScreen({x, y}); }
    void Send(Engine::InputEvent event)
    {
        Input::Inject(std::move(event));
        RunFrames();
    }

    Heard heard;
    Ref<JoystickSimpleUI> stick;
    Ref<RectTransform> base;
    Ref<RectTransform> knob;
};

TEST_F(JoystickTest, TheStickRaisesWholeDegreesOutsideItsDeadZoneAndOnlyForATurnOfFive)
{
    MakeStick(false);
    Send(InputEvent::PointerDown(At(100, 0)));
    Send(InputEvent::PointerMove(At(0, 100)));
    // 93 degrees is a turn of 3, 95 one of 5.
    Send(InputEvent::PointerMove(At(-5.2336f, 99.863f)));
    Send(InputEvent::PointerMove(At(-8.7156f, 99.619f)));
    Send(InputEvent::PointerMove(At(300, 0)));
    EXPECT_EQ(knob->localPosition(), Vector3(160, 0, 0)) << "held within its reach";
    Send(InputEvent::PointerMove(At(10, 0)));
    Send(InputEvent::PointerMove(At(0, -100)));
    Send(InputEvent::PointerUp(At(0, -100)));
    EXPECT_EQ(heard.text, "begin 0 drag 90 drag 95 drag 0 end 0 begin 270 end 270 ");
    EXPECT_EQ(knob->localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(stick->inputVector(), Vector2(0, 0));
}

TEST_F(JoystickTest, ATouchOnTheActivationAreaBringsTheBaseUnderTheFingerWithAWiderDeadZoneAtFirst)
{
    MakeStick(true);
    const Vector2 press = base->parent().As<RectTransform>()->LocalToScreen({-200, -300});
    Send(InputEvent::PointerDown(press));
    EXPECT_TRUE(stick->centerMoved());
    EXPECT_NEAR(base->localPosition().x, -200, 1e-3);
    EXPECT_NEAR(base->localPosition().y, -300, 1e-3);
    Send(InputEvent::PointerMove(At(40, 0)));
    EXPECT_EQ(heard.text, "") << "40 is inside the first dead zone of 60";
    Send(InputEvent::PointerMove(At(80, 0)));
    EXPECT_NEAR(knob->localPosition().x, 80, 1e-3) << "the knob follows the finger within its reach";
    EXPECT_NEAR(knob->localPosition().y, 0, 1e-3);
    Send(InputEvent::PointerMove(At(30, 0)));
    EXPECT_EQ(heard.text, "begin 0 ") << "30 is outside the normal dead zone of 24";
    Send(InputEvent::PointerUp(At(30, 0)));
    EXPECT_EQ(heard.text, "begin 0 end 0 ");
    EXPECT_EQ(base->localPosition(), Vector3(0, 0, 0));
}

TEST_F(JoystickTest, TheStickHidesAndShowsAgainAsThePlayerSetsItInTheSettings)
{
    LocalPrefs::SetInt(GameSetting::kPlayerCodeKey, 12345);
    MakeStick(false);
    const Ref<CanvasGroup> group = stick->sceneObject()->AddComponent<CanvasGroup>();
    Engine::WriteFields(*stick, Value::Map{{"m_canvasGroup", Value(group)}});
    for (const int32_t shown : {0, 1}) {
        GameSetting::Save(GameSetting::SETTING_KEY_SHOW_JOYSTICK, shown);
        Sig().Battle.RefreshJoystickShow.Raise();
        EXPECT_EQ(group->alpha(), static_cast<float>(shown));
    }
}

TEST_F(JoystickTest, TheControllerSteersItsTargetAlongTheStickThroughTheCamera)
{
    const Ref<SceneObject> cameraObject = SceneObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    MakeStick(false);
    const Ref<JoystickTarget> target = SceneObject::Create("Hero")->AddComponent<JoystickTarget>();
    target->m_speed = 1;
    target->onMove.Add(&heard, &Heard::Moved);
    target->onStop.Add(&heard, &Heard::Stopped);
    const Ref<JoystickController> controller = SceneObject::Create("Joystick")->AddComponent<JoystickController>();
    controller->m_target = target;
    controller->m_ui = stick;
    RunFrames(2);

    Send(InputEvent::PointerDown(At(0, 100)));
    RunSeconds(1);
    EXPECT_NEAR(controller->adjustedDragDirection().x, 0, 1e-6);
    EXPECT_EQ(controller->adjustedDragDirection().y, 1);
    const Vector3 moved = target->transform()->position();
    EXPECT_NEAR(moved.x, 0, 1e-5);
    EXPECT_NEAR(moved.y, 1, 0.1) << "a second at one unit a second, the finger resting";
    // Reports every quarter of a second, as it never goes half a unit between them.
    EXPECT_GE(heard.moves, 4);
    EXPECT_LE(heard.moves, 5);

    Send(InputEvent::PointerUp(At(0, 100)));
    RunFrames(2);
    ASSERT_EQ(heard.stops.size(), 1U);
    EXPECT_EQ(heard.stops[0], Vector3(0, 0, 0)) << "a plain target has no last step";
    const Vector3 stopped = target->transform()->position();
    RunFrames(10);
    EXPECT_EQ(target->transform()->position(), stopped);
    EXPECT_FALSE(target->isDraging());

    // Given back to its pool, it waits for its next battle where it was made.
    target->OnDespawned();
    EXPECT_EQ(target->transform()->position(), Vector3(0, 0, 0));
}

/// A target with a speed of its own, as a battle's hero has, that takes half a second to slow down.
class CoastingTarget final : public JoystickTarget {
    ENGINE_TYPE(CoastingTarget, JoystickTarget);

public:
    Vector3 GetVelocity() override { return velocity; }
    float GetSlowdownTime() override { return 0.5f; }

    Vector3 velocity;
};

ENGINE_REGISTER(CoastingTarget) {}

/// Frames of a quarter of a second and a target of two units a second, so that every step is half a unit, exactly.
class CoastingTargetTest : public Testing::KitTest {
protected:
    struct Reports : Engine::EventTarget {
        void Moved(Vector3 at) { text += fmt::format("move {} {} ", at.x, at.y); }
        void Stopped(Vector3) { text += "stop "; }
        std::string text;
    };

    Ref<CoastingTarget> MakeTarget(float moveThreshold)
    {
        const Ref<CoastingTarget> target = SceneObject::Create("Hero")->AddComponent<CoastingTarget>();
        target->m_speed = 2;
        target->m_refreshFrequency = 1;
        target->m_moveThreshold = moveThreshold;
        target->onMove.Add(&reports, &Reports::Moved);
        target->onStop.Add(&reports, &Reports::Stopped);
        Frames(1);
        return target;
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            runtime->RunFrame(0.25);
        }
    }
    /// As the controller lets go of it.
    void Release(const Ref<CoastingTarget>& target)
    {
        target->Write_JoystickCmdEnd();
        target->Erase_JoystickCmd();
        Frames(1);
    }

    Reports reports;
};

TEST_F(CoastingTargetTest, ALetGoTargetTakesALastStepOnlyWhileItsOwnSpeedRunsTheWayOfTheDrag)
{
    struct Case {
        const char* what;
        Vector3 velocity;
        std::string reports;
    };
    // Three quarters of what its speed covers while it slows down: 2 * 0.5 * 0.75 past where the drag left it.
    for (const Case& c :
         {Case{"along", {2, 0, 0}, "move 0.5 0 move 1.25 0 "}, Case{"against", {-2, 0, 0}, "move 0.5 0 stop "},
          Case{"across", {0, 2, 0}, "move 0.5 0 stop "}, Case{"at rest", {0, 0, 0}, "move 0.5 0 stop "}}) {
        SCOPED_TRACE(c.what);
        reports.text.clear();
        const Ref<CoastingTarget> target = MakeTarget(0.5f);
        target->velocity = c.velocity;
        target->Write_JoystickCmd({1, 0}, std::nullopt);
        Frames(1);
        Release(target);
        EXPECT_EQ(reports.text, c.reports);
        Engine::Destroy(target->sceneObject());
    }
}

TEST_F(CoastingTargetTest, ADragReportsEachStepThatGoesItsThresholdAndOtherwiseOnlyWhenItsTimeComes)
{
    // Every step is exactly the threshold.
    const Ref<CoastingTarget> target = MakeTarget(0.5f);
    target->Write_JoystickCmd({1, 0}, std::nullopt);
    Frames(3);
    EXPECT_EQ(reports.text, "move 0.5 0 move 1 0 move 1.5 0 ");

    // A threshold further than a second's way: once a second, from the last report on.
    reports.text.clear();
    target->m_moveThreshold = 3;
    Frames(8);
    EXPECT_EQ(reports.text, "move 3.5 0 move 5.5 0 ");
}

TEST_F(CoastingTargetTest, AFingerBehindTheTargetTakesOneLastStepAndThenHoldsItUntilTheFingerIsAheadAgain)
{
    const Ref<CoastingTarget> target = MakeTarget(0.5f);
    target->velocity = {2, 0, 0};
    target->Write_JoystickCmd({1, 0}, Vector3(9, 0, 0));
    Frames(1);
    target->Write_JoystickCmd({1, 0}, Vector3(0, 0, 0));
    Frames(4);
    EXPECT_EQ(reports.text, "move 0.5 0 move 1.25 0 ");
    EXPECT_EQ(target->transform()->position(), Vector3(1.25f, 0, 0));

    target->Write_JoystickCmd({1, 0}, Vector3(9, 0, 0));
    Frames(1);
    EXPECT_EQ(reports.text, "move 0.5 0 move 1.25 0 move 1.75 0 ");
}

TEST_F(CoastingTargetTest, ALetGoForgetsTheWayAndThePlaceOfTheDragsLastReport)
{
    const Ref<CoastingTarget> target = MakeTarget(1.5f);
    target->velocity = {2, 0, 0};
    target->Write_JoystickCmd({1, 0}, std::nullopt);
    Frames(1);
    Release(target);
    // The next drag starts with the finger behind: no last step the old way.
    target->Write_JoystickCmd({1, 0}, Vector3(0, 0, 0));
    Frames(1);
    // Ahead again, within a second of the last report: the report is due by its distance from the world's origin.
    target->Write_JoystickCmd({1, 0}, Vector3(9, 0, 0));
    Frames(1);
    EXPECT_EQ(reports.text, "move 0.5 0 move 1.25 0 stop move 1.75 0 ");
}

TEST(JoystickController, WithoutACameraEveryDegreeRollsToTheRight)
{
    for (const int32_t degree : {0, 90, 200}) {
        EXPECT_EQ(JoystickController::WorldRoll(nullptr, degree), 0);
    }
}

} // namespace
} // namespace TansyGame
