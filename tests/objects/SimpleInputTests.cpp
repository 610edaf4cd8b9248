/*
 * Feeds key events into the engine's input and checks the masks and direction that a simple input
 * component makes of them. A mask packs three groups of bits: held in the low byte, pressed this
 * frame 8 bits higher, released this frame 16 bits higher. Events are injected first and take
 * effect when a frame runs, so the helpers always end with one. Further tests cover opposing keys,
 * authored key codes, forgetting on disable and the listener that prints changes.
 */
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/scene/SceneObject.h"
#include "objects/input/GOU_SimpleInput.h"
#include "support/kit/KitTest.h"

#include <string_view>
#include <vector>

using namespace Engine;
using namespace GOUtility;
using SimpleInput::Button;
using SimpleInput::Direction;

namespace {

class SimpleKeys : public Testing::KitTest {
protected:
    SimpleKeys()
    {
        // The component was made by its member initializer, which runs before this body, so the
        // listener hears changes from the first frame on.
        input->m_onDirectionChanged.listeners.Add(
            [this](Direction mask) { heard.push_back(static_cast<int32_t>(mask)); });
    }

    void Press(std::initializer_list<KeyCode> keys)
    {
        // All keys go in before the single frame below, so they count as pressed at the same time.
        // Tests that need an order call Press once for each key.
        for (const KeyCode key : keys) {
            Input::Inject(InputEvent::KeyDown(key));
        }
        RunFrames();
    }

    void Release(KeyCode key)
    {
        Input::Inject(InputEvent::KeyUp(key));
        RunFrames();
    }

    Ref<GOU_SimpleInput> input = SceneObject::Create("keys")->AddComponent<GOU_SimpleInput>();
    std::vector<int32_t> heard;
};

TEST_F(SimpleKeys, PacksHeldPressedAndReleasedBits)
{
    // Left is 0x4: held gives 0x4, pressed 0x4 << 8 = 0x400, together 0x404. The release further
    // down gives 0x4 << 16 = 0x40000, with the held bit gone.
    Press({KeyCode::Left});
    EXPECT_EQ(heard.back(), 0x404) << "Left held and pressed";
    RunFrames();
    EXPECT_EQ(heard.back(), 0x4) << "the pressed bit clears a frame later";
    const size_t events = heard.size();
    RunFrames();
    EXPECT_EQ(heard.size(), events) << "a frame without change raises nothing";
    Release(KeyCode::Left);
    EXPECT_EQ(heard.back(), 0x40000);

    Press({KeyOf('b')});
    EXPECT_EQ(static_cast<int32_t>(input->buttonMask()), 0x202);
    Release(KeyOf('b'));
    EXPECT_EQ(static_cast<int32_t>(input->buttonMask()), 0x20000);
}

TEST_F(SimpleKeys, TheLastPressedOfAPairWins)
{
    Press({KeyCode::Left});
    // An arrow and a letter feed the same axis, so the rule for a pair holds across both sets of
    // keys.
    Press({KeyOf('d')});
    EXPECT_EQ(input->direction().x, 1) << "right, pressed after left";
    Release(KeyOf('d'));
    EXPECT_EQ(input->direction().x, -1) << "left is still held";
    Release(KeyCode::Left);

    Press({KeyCode::Left, KeyCode::Right, KeyCode::Up, KeyCode::Down});
    EXPECT_EQ(input->direction(), (Vector3Int{1, 1, 0})) << "in one frame, right and up count as the later";
    // In binary this is 0xF09. The pressed group, 0xF, shows all four keys, while the held group,
    // 0x9, keeps only the winners and drops Left (0x4) and Down (0x2).
    EXPECT_EQ(input->_directionMask(), "111100001001");
}

TEST_F(SimpleKeys, InEachPairTheLaterPressedWinsWhileItIsHeld)
{
    struct Case {
        KeyCode first, second;
        Vector3Int firstHeld, bothHeld;
    };
    // Each pair runs in both orders, so a fixed preference for one side would fail one of the two.
    // Both keys are up again at the end of a case, which the next one relies on.
    for (const Case& c :
         {Case{KeyOf('w'), KeyOf('s'), {0, 1, 0}, {0, -1, 0}}, Case{KeyOf('s'), KeyOf('w'), {0, -1, 0}, {0, 1, 0}},
          Case{KeyOf('q'), KeyOf('z'), {0, 0, 1}, {0, 0, -1}}, Case{KeyOf('z'), KeyOf('q'), {0, 0, -1}, {0, 0, 1}},
          Case{KeyOf('a'), KeyOf('d'), {-1, 0, 0}, {1, 0, 0}}, Case{KeyOf('d'), KeyOf('a'), {1, 0, 0}, {-1, 0, 0}}}) {
        SCOPED_TRACE(static_cast<int32_t>(c.first));
        Press({c.first});
        EXPECT_EQ(input->direction(), c.firstHeld);
        Press({c.second});
        EXPECT_EQ(input->direction(), c.bothHeld);
        Release(c.second);
        EXPECT_EQ(input->direction(), c.firstHeld);
        Release(c.first);
        EXPECT_EQ(input->direction(), (Vector3Int{0, 0, 0}));
    }
}

TEST_F(SimpleKeys, ADisableForgetsWhichOfAPairCameLaterSoAPairStillHeldFallsToLeftUpAndBack)
{
    struct Case {
        KeyCode first, second;
        Vector3Int bothHeld, afterDisable;
    };
    // In each case the key pressed later is the one that does not win by default, so the direction
    // flips once the order is forgotten. With a then d, x is 1 before the disable and -1 after it.
    for (const Case& c :
         {Case{KeyOf('a'), KeyOf('d'), {1, 0, 0}, {-1, 0, 0}}, Case{KeyOf('w'), KeyOf('s'), {0, -1, 0}, {0, 1, 0}},
          Case{KeyOf('z'), KeyOf('q'), {0, 0, 1}, {0, 0, -1}}}) {
        SCOPED_TRACE(static_cast<int32_t>(c.first));
        Press({c.first});
        Press({c.second});
        EXPECT_EQ(input->direction(), c.bothHeld);
        // No key event is injected here: both keys stay down, and only the component's memory of
        // their order is lost.
        input->SetEnabled(false);
        input->SetEnabled(true);
        RunFrames();
        EXPECT_EQ(input->direction(), c.afterDisable);
        Release(c.second);
        Release(c.first);
    }
}

TEST_F(SimpleKeys, AnAuthoredCodeIsTheKeyOfThatNumberUpToDelete)
{
    struct Case {
        int32_t code;
        KeyCode key;
    };
    for (const Case& c : {Case{276, KeyCode::Left}, Case{274, KeyCode::Down}, Case{127, KeyCode::Delete},
                          Case{'A', KeyOf('a')}, Case{8, KeyCode::Backspace}}) {
        SCOPED_TRACE(c.code);
        // The capital 'A' in the cases must reach the same key as 'a'. The mask below is 0x1 held
        // plus 0x1 << 8 pressed, which is 0x101.
        input->m_a = {"", c.code};
        Press({c.key});
        EXPECT_EQ(input->buttonMask(), static_cast<Button>(0x101));
        Release(c.key);
    }
}

TEST_F(SimpleKeys, TheListenerPrintsEachChangeOfABitOnce)
{
    const Ref<GOU_SimpleInputListener> listener = input->sceneObject()->AddComponent<GOU_SimpleInputListener>();
    listener->m_debugLog = true;
    struct Case {
        int32_t mask;
        std::string_view printed, notPrinted;
    };
    // With 0x404 both the held and the pressed bit are set, yet only "triggered" may be printed;
    // "pressed" is for the held bit alone, as in 0x4.
    for (const Case& c : {Case{0x404, "Direction key triggered: 'Left'", "Direction key pressed: 'Left'"},
                          Case{0x4, "Direction key pressed: 'Left'", "Direction key triggered: 'Left'"},
                          Case{0x40000, "Direction key un-triggered: 'Left'", "Direction key pressed: 'Left'"}}) {
        SCOPED_TRACE(c.mask);
        // Cleared before each call, since the text that one case must not print is printed by
        // another.
        log.Clear();
        listener->OnDirectionChanged(static_cast<Direction>(c.mask));
        EXPECT_EQ(log.Count(c.printed), 1);
        EXPECT_EQ(log.Count(c.notPrinted), 0);
    }
    log.Clear();
    listener->OnButtonChanged(static_cast<Button>(0x202));
    EXPECT_EQ(log.Count("Direction button triggered: 'B'"), 1);
    EXPECT_EQ(log.Count("Direction button pressed"), 0);
}

TEST_F(SimpleKeys, KeepsAnAuthoredKeyAndForgetsOnDisable)
{
    const Ref<SceneObject> object = SceneObject::Create("only a");
    // The object is inactive while the component is added, so the key is authored before the
    // component first becomes active. One authored key is enough to keep the others unset.
    object->SetActive(false);
    const Ref<GOU_SimpleInput> custom = object->AddComponent<GOU_SimpleInput>();
    custom->m_a.code = 'x';
    object->SetActive(true);
    EXPECT_EQ(custom->m_a.code, 'x');
    EXPECT_FALSE(custom->m_up.isValid()) << "no reset";
    custom->m_b.code2 = 'y';
    Press({KeyOf('y')});
    EXPECT_EQ(custom->buttonMask(), static_cast<Button>(0x202)) << "B by its second code";
    Release(KeyOf('y'));

    Press({KeyCode::Up});
    input->SetEnabled(false);
    // No frame runs between the disable and this line, and Up is still down: disabling clears the
    // mask by itself.
    EXPECT_EQ(input->directionMask(), Direction::None);
}

TEST_F(SimpleKeys, TheButtonsListenersHearTheMaskAsItChanges)
{
    std::vector<int32_t> buttons;
    input->m_onButtonChanged.listeners.Add([&](Button mask) { buttons.push_back(static_cast<int32_t>(mask)); });
    Press({KeyOf('b')});
    Release(KeyOf('b'));
    // The release lands in the very next frame, so the mask goes straight from held and pressed to
    // released, without a 0x2 in between.
    EXPECT_EQ(buttons, (std::vector<int32_t>{0x202, 0x20000}));
}

} // namespace
