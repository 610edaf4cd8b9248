/*
 * Sends pointer, key and text input to controls on a test canvas and checks what their handlers
 * hear, in order, and what the controls show. Most tests gather calls in a list or a string, since
 * order and number matter as much as the values: a change must be told once, and a tap that is not
 * taken not at all. Looks are read from the canvas state that a button modifies, after enough time
 * for its dip to finish. The last tests cover overlay labels, fills and buttons that are asked for
 * anew in each frame, by a handler of the update phase.
 */
#include "InterfaceTest.h"
#include "engine/core/Frame.h"
#include "engine/platform/Device.h"
#include "engine/render/Display.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/debug/DebugLabels.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/images/Image.h"
#include "engine/ui/text/Label.h"

#include <limits>
#include <string>
#include <vector>

namespace Engine {
namespace {

using Controls = InterfaceTest;
using ::testing::ElementsAre;

// Writes each call it gets as a word into one string, with a drag's position across cut to a whole
// number. Other handlers in a test may write to the same string, which shows how their calls fall
// between these.
class Stick final : public Behaviour, public PressHandler, public DragHandler {
    ENGINE_TYPE(Stick, Behaviour);

public:
    void OnPointerDown(const PointerEvent&) override { heard += "down "; }
    void OnPointerUp(const PointerEvent&) override { heard += "up "; }
    void OnBeginDrag(const PointerEvent&) override { heard += "begin "; }
    void OnDrag(const PointerEvent& event) override { heard += std::to_string(int(event.position.x)) + " "; }
    void OnEndDrag(const PointerEvent&) override { heard += "end"; }

    std::string heard;
};

/// Reads tags anew whenever its text is set, as the game's own labels do.
class TaggedLabel final : public Label {
    ENGINE_TYPE(TaggedLabel, Label);

public:
    void SetText(std::string_view text) override
    {
        Label::SetText(text);
        // Set after the text at each call, so a field that turned tags off just once would find
        // them on again at the next letter typed.
        SetRichText(true);
    }
};

TEST_F(Controls, ClickNeedsPressAndReleaseOnAUsableButton)
{
    const auto group = Add<CanvasGroup>({0, 0, 100, 100});
    const auto button = Add<Button>({0, 0, 100, 100}, group->transform());
    Add<Image>({0, 0, 100, 100}, button->transform());
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });

    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
    // A press whose release was lost is called off and clicks nothing; the press after it clicks.
    Send(InputEvent::PointerDown({50, 50}));
    Send(InputEvent::PointerDown({50, 50}));
    Send(InputEvent::PointerUp({50, 50}));
    EXPECT_EQ(clicks, 2);
    // A press that leaves the button before it is lifted, and then one that starts outside and is
    // lifted over it. Neither is a click, so the count stays at 2, and a tap while the group takes
    // no input does not change it either.
    Drag({50, 50}, {100, 0}, 1);
    Lift();
    Drag({150, 50}, {-100, 0}, 1);
    Lift();
    group->SetInteractable(false);
    Tap({50, 50});
    EXPECT_EQ(clicks, 2);

    group->SetInteractable(true);
    // Runs after the counting handler and destroys the canvas, and the button with it, in the
    // middle of its own click. The click must still finish without touching what is gone.
    button->onClick.Add([&] { DestroyNow(canvas->sceneObject()); });
    Tap({50, 50});
    EXPECT_EQ(clicks, 3);
}

TEST_F(Controls, WhatATapSetsGoingHoldsItsButtonBusyUntilItIsDone)
{
    const auto button = Add<Image, Button>({0, 0, 100, 100});
    int clicks = 0;
    // Lives outside the handler, so the button stays held after its handlers have returned, as it
    // would for work that ends later.
    std::optional<BusyHold> hold;
    button->onClick.Add([&] {
        ++clicks;
        EXPECT_EQ(Button::beingTapped(), button);
        hold.emplace(Button::beingTapped());
    });

    Tap({50, 50});
    EXPECT_FALSE(Button::beingTapped()) << "only while its handlers run";
    EXPECT_TRUE(button->isBusy());
    EXPECT_FALSE(button->isUsable());
    Tap({50, 50});
    EXPECT_EQ(clicks, 1) << "a busy button takes no tap";
    hold.reset();
    EXPECT_FALSE(button->isBusy());
    Tap({50, 50});
    EXPECT_EQ(clicks, 2);

    // A hold outlives the button that it held.
    DestroyNow(button->sceneObject());
    // Letting go must cope with a button that no longer exists.
    hold.reset();
}

TEST_F(Controls, EachFingerKeepsWhatItHasCaptured)
{
    const auto stick = Add<Image, Stick>({0, 0, 100, 100});
    const auto button = Add<Image, Button>({500, 0, 100, 100});
    button->onClick.Add([&] { stick->heard += "click "; });

    Send(InputEvent::PointerDown({50, 50}));
    Send(InputEvent::PointerMove({55, 50}));
    // The first finger is now over the button but still belongs to the stick, so the button hears
    // nothing of it. The second finger presses and releases there and clicks, while the stick goes
    // on hearing the first.
    Send(InputEvent::PointerMove({550, 50}));
    Send(InputEvent::PointerDown({550, 50}, 1));
    EXPECT_EQ(Input::touchCount(), 2);
    Send(InputEvent::PointerUp({550, 50}, 1));
    Send(InputEvent::PointerMove({560, 50}));
    Lift();
    EXPECT_EQ(stick->heard, "down begin 550 click 560 up end");
}

TEST_F(Controls, GroupKeepsOneToggleOn)
{
    const auto group = Add<ToggleGroup>({0, 0, 1000, 100});
    std::vector<std::string> heard;
    std::vector<Ref<Toggle>> tabs;
    for (const int index : {0, 1}) {
        tabs.push_back(Add<Image, Toggle>({100.0f * index, 0, 100, 100}, group->transform()));
        tabs.back()->onValueChanged.Add(
            [&, index](bool on) { heard.push_back(std::to_string(index) + (on ? "+" : "-")); });
    }
    Tap({50, 50});
    Tap({150, 50});
    Tap({150, 50});
    // The tab that goes off is told before the one that comes on, and a tap on the tab that is
    // already on is told to nobody.
    EXPECT_THAT(heard, ElementsAre("0+", "0-", "1+"));

    // The copied tab was on, and so is its original in the same group, so the copy has to start
    // off.
    EXPECT_FALSE(tabs[1]->sceneObject()->CloneUnder(group->transform())->GetComponent<Toggle>()->isOn());

    heard.clear();
    // Code may leave the group with no tab on, which a tap on the active tab did not do above.
    tabs[1]->SetOn(false);
    tabs[1]->SetOn(true);
    EXPECT_THAT(heard, ElementsAre("1-", "1+"));

    // A tab that takes itself back as another replaces it: the other, switched off inside its own switching on, is told
    // of that alone.
    heard.clear();
    // Added after the noting handler, so "1-" is noted before this one switches the tab on again.
    // That switches tab 0 off while it is still being switched on, and "0+" is therefore not
    // heard.
    tabs[1]->onValueChanged.Add([&](bool on) {
        if (!on) {
            tabs[1]->SetOn(true);
        }
    });
    tabs[0]->SetOn(true);
    EXPECT_THAT(heard, ElementsAre("1-", "0-", "1+"));
    EXPECT_FALSE(tabs[0]->isOn());
}

TEST_F(Controls, AButtonDimsWhileItTakesNoTapAndDipsOnlyUnderAFingerThatItTakes)
{
    const auto button = Add<Image, Button>({0, 0, 100, 100});
    struct Look {
        float tint;
        float width;
    };
    // How its branch is drawn: the red of its tint, and the width that its box of 100 takes.
    const auto look = [&] {
        // Starts from a fresh state, so what is read is the button's own doing. The width is the
        // distance between two mapped points, since a dip about the middle moves the left edge as
        // well.
        CanvasState state;
        button->Modify(state);
        return Look{state.tint.r, state.toCanvas.MultiplyPoint({100, 0, 0}).x - state.toCanvas.MultiplyPoint({}).x};
    };
    const auto pressed = [&] {
        Send(InputEvent::PointerDown({50, 50}));
        RunSeconds(0.2);
        // Read while the finger is still down. The waits of 0.2 seconds on both sides let the dip
        // go down and come back fully, so the widths can be compared exactly.
        const Look under = look();
        Lift();
        RunSeconds(0.2);
        return under;
    };
    const Look idle = look();
    EXPECT_EQ(idle.width, 100);
    const Look dipped = pressed();
    EXPECT_LT(dipped.width, 100);
    EXPECT_LT(dipped.tint, idle.tint);
    EXPECT_EQ(look().width, 100) << "it comes back up as the finger leaves";

    button->SetInteractable(false);
    const Look dimmed = look();
    EXPECT_LT(dimmed.tint, idle.tint);
    const Look disabledUnder = pressed();
    EXPECT_EQ(disabledUnder.width, 100) << "a button that takes no tap does not dip under the finger";
    EXPECT_EQ(disabledUnder.tint, dimmed.tint);

    button->SetInteractable(true);
    {
        // Held within this block alone, so the button is free again before its clicks are counted.
        const BusyHold hold(button);
        const Look busy = look();
        EXPECT_EQ(busy.width, dipped.width) << "busy, it stays down as under the finger";
        EXPECT_LT(busy.tint, dipped.tint) << "and dims as one that takes no tap";
    }

    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    button->SetEnabled(false);
    Tap({50, 50});
    EXPECT_EQ(clicks, 0) << "a button switched off takes no tap";
    button->SetEnabled(true);
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Controls, AButtonWhoseReleaseWasLostComesBackUpAtTheNextPress)
{
    const auto first = Add<Image, Button>({0, 0, 100, 100});
    const auto second = Add<Image, Button>({200, 0, 100, 100});
    // The width that its box of 100 is drawn at: less while it is down.
    const auto width = [](const auto& button) {
        CanvasState state;
        button->Modify(state);
        return state.toCanvas.MultiplyPoint({100, 0, 0}).x - state.toCanvas.MultiplyPoint({}).x;
    };
    Send(InputEvent::PointerDown({50, 50}));
    RunSeconds(0.2);
    ASSERT_LT(width(first), 100);
    // The press before this one was not released. The new press has to end it, or the first button
    // would stay down with no finger on it.
    Send(InputEvent::PointerDown({250, 50}));
    RunSeconds(0.2);
    EXPECT_EQ(width(first), 100);
    EXPECT_LT(width(second), 100);
    Lift();
}

TEST_F(Controls, AToggleShowsItsStateAndOneThatTakesNoTapKeepsIt)
{
    const auto toggle = Add<Image, Toggle>({0, 0, 100, 100});
    const Ref<SceneObject> on = Node({0, 0, 10, 10}, toggle->transform())->sceneObject();
    const Ref<SceneObject> off = Node({0, 0, 10, 10}, toggle->transform())->sceneObject();
    Author(toggle, {{"whenOn", on}, {"whenOff", off}});
    const auto shows = [&](bool isOn) {
        EXPECT_EQ(toggle->isOn(), isOn);
        EXPECT_EQ(on->activeSelf(), isOn);
        EXPECT_EQ(off->activeSelf(), !isOn);
    };
    Tap({50, 50});
    shows(true);
    toggle->SetInteractable(false);
    Tap({50, 50});
    shows(true);
    // Set by code, the state changes although the toggle takes no tap: the setting holds back
    // fingers, not callers.
    toggle->SetOn(false);
    shows(false);
}

TEST_F(Controls, ADropdownSwitchedOffClosesItsList)
{
    const auto dropdown = Add<Image, Dropdown>({0, 0, 100, 20});
    const Ref<RectTransform> list = Node({0, -100, 100, 80}, dropdown->transform());
    list->sceneObject()->SetActive(false);
    const auto item = Add<Image, Button>({0, 0, 100, 20}, list);
    Add<Label>({0, 0, 100, 20}, item->transform());
    Author(dropdown, {{"list", list}, {"item", item}});
    dropdown->SetOptions({"north", "south"});
    dropdown->Open();
    ASSERT_TRUE(dropdown->isOpen());
    ASSERT_TRUE(list->sceneObject()->activeSelf());
    // Switching the component off leaves its node active, and the list under it too, so the
    // dropdown has to hide the list itself.
    dropdown->SetEnabled(false);
    EXPECT_FALSE(dropdown->isOpen());
    EXPECT_FALSE(list->sceneObject()->activeSelf());
}

TEST_F(Controls, ASliderFollowsTheFingerInWholeStepsWithinItsRangeAndTellsOnlyOfChanges)
{
    const auto slider = Add<Image, Slider>({0, 0, 1000, 100});
    Author(slider, {{"maxValue", 10}, {"wholeNumbers", true}});
    std::vector<float> heard;
    slider->onValueChanged.Add([&](float value) { heard.push_back(value); });
    Tap({260, 50});
    Tap({300, 50});
    // The offset is that of one step: a press at 300, then moves to 500 and 700. The press gives 3
    // again and is not told; the moves give 5 and 7. The next drag presses at 900 for 9 and ends
    // at 1400, which is held at 10.
    Drag({300, 50}, {200, 0}, 2);
    Lift();
    Drag({900, 50}, {500, 0}, 1);
    Lift();
    EXPECT_THAT(heard, ElementsAre(3, 5, 7, 9, 10)) << "2.6 and 3.0 are both 3, and past its end it stays at 10";

    slider->SetInteractable(false);
    Tap({100, 50});
    EXPECT_EQ(slider->value(), 10) << "one that takes no tap stays where it is";
    // Not a number compares false with both ends of the range, so a plain clamp could let it
    // through.
    slider->SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(slider->value(), 0) << "not a number is its least";
}

TEST_F(Controls, ASliderShowsItsShareByItsFillAndHandleAndKeepsWithinANewRange)
{
    const auto slider = Add<Slider>({0, 0, 1000, 100});
    // A plain picture as its fill, which is shown by its anchors.
    const auto fill = Add<Image>({0, 0, 1000, 100}, slider->transform())->rectTransform();
    fill->SetAnchors({0, 0.25f}, {1, 0.75f});
    const auto handle = Node({0, 0, 20, 100}, slider->transform());
    handle->SetAnchors({0, 0.1f}, {0, 0.9f});
    Author(slider, {{"fill", fill}, {"handle", handle}, {"maxValue", 8}});
    std::vector<float> heard;
    slider->onValueChanged.Add([&](float value) { heard.push_back(value); });

    // 2 of 8 is a share of 0.25. The fill moves its right anchor there and the handle both of its
    // anchors across, while the anchors up and down stay as they were authored.
    slider->SetValue(2);
    EXPECT_EQ(fill->anchorMin(), Vector2(0, 0.25f));
    EXPECT_EQ(fill->anchorMax(), Vector2(0.25f, 0.75f));
    EXPECT_EQ(handle->anchorMin(), Vector2(0.25f, 0.1f));
    EXPECT_EQ(handle->anchorMax(), Vector2(0.25f, 0.9f));

    // The value of 2 lies below the new range and is raised to 4, which is told as a change. 4 is
    // the least of 4 to 6, so the handle goes back to a share of 0.
    slider->SetRange(4, 6);
    EXPECT_EQ(slider->value(), 4);
    EXPECT_EQ(handle->anchorMin().x, 0);
    EXPECT_THAT(heard, ElementsAre(2, 4));
}

TEST_F(Controls, InputFieldEditsByCharacterWithinItsRules)
{
    const auto field = Add<Image, InputField>({0, 0, 1000, 100});
    Author(field, {{"label", Add<Label>({0, 0, 1000, 100}, field->transform())}, {"characterLimit", 4}});
    std::vector<std::string> ended;
    field->onEndEdit.Add([&](const std::string& text) { ended.push_back(text); });

    Send(InputEvent::Typed("unheard"));
    Tap({900, 50});
    // The line break is dropped and the limit of 4 counts characters: "a勇者ไ" takes 10 bytes in
    // UTF-8, so a limit by bytes would cut it short or split a character.
    Send(InputEvent::Typed("a勇\n者ไทย"));
    EXPECT_EQ(field->text(), "a勇者ไ");
    // From the end, Left and Backspace take out "者", then Home and Delete take out "a", leaving
    // "勇ไ". With Control down, the key that follows pastes; two places are free, so "<b" goes in
    // at the start and ">" is left out.
    for (const KeyCode key : {KeyCode::Left, KeyCode::Backspace, KeyCode::Home, KeyCode::Delete, KeyCode::Control}) {
        Send(InputEvent::KeyDown(key));
    }
    Device::current().SetClipboard("<b>");
    Send(InputEvent::KeyDown(KeyOf('v')));
    Tap({500, 1000});
    EXPECT_THAT(ended, ElementsAre("<b勇ไ"));

    field->SetContent(InputContent::Integer);
    field->SetText("-1x-2");
    // The letter is dropped, and so is the second sign, as it does not stand first.
    EXPECT_EQ(field->text(), "-12");
    Tap({900, 50});
    Send(InputEvent::KeyDown(KeyCode::Home));
    Send(InputEvent::Typed("-"));
    EXPECT_EQ(field->text(), "-12") << "no second sign goes before the first";

    Tap({900, 50});
    // Hiding the field while it is edited has to give up the focus and tell of the end, just as a
    // tap elsewhere did before.
    field->sceneObject()->SetActive(false);
    EXPECT_FALSE(EventSystem::current()->focus());
    EXPECT_EQ(ended.size(), 2);
}

TEST_F(Controls, InputFieldShowsTagsAsTheyWereTyped)
{
    const auto field = Add<Image, InputField>({0, 0, 1000, 100});
    const auto label = Add<TaggedLabel>({0, 0, 1000, 100}, field->transform());
    Author(field, {{"label", label}});
    field->Focus();
    Send(InputEvent::Typed("<color=red>"));
    EXPECT_EQ(label->text(), "<color=red>");
    EXPECT_FALSE(label->richText());
    // All 11 characters have their glyph, so none was read as a tag. The check of the flag alone
    // would not show what was laid out.
    EXPECT_EQ(label->layout().glyphs().size(), 11);
    // A space is typed as any other character is; a tab is not.
    Send(InputEvent::Typed(" \ta"));
    EXPECT_EQ(label->text(), "<color=red> a");
}

TEST_F(Controls, InputFieldKeepsTheCaretInSight)
{
    const auto field = Add<Image, InputField>({0, 0, 200, 100});
    const auto label = Add<Label>({0, 0, 200, 100}, field->transform());
    Author(label, {{"wrap", false}, {"alignment", "Left"}});
    Author(field, {{"label", label}});
    field->SetText("A line that is far too long");
    field->Focus();
    RunFrames();
    // The text is wider than the field, so the label has to slide left until the caret at its end
    // meets the right edge at 200, give or take 3.
    EXPECT_NEAR(OnScreen(label->transform()->Find("Caret")).xMax(), 200, 3);
    // Enter ends the editing, and the label slides back to show the text from its start.
    Send(InputEvent::KeyDown(KeyCode::Enter));
    EXPECT_EQ(OnScreen(label).x, 0);
}

} // namespace
} // namespace Engine

namespace Engine {
namespace {

TEST_F(Controls, OverlayButtonsReportATapOnceToTheOneDrawnThere)
{
    const auto height = static_cast<float>(Screen::height());
    std::vector<std::string> heard;
    bool drawSecond = true;
    // Asks for its buttons in each update, and an ask returns true if the button was tapped. The
    // subscription is declared after the variables that its handler captures, so it is destroyed
    // before them.
    const Subscription drawing = Frame::On(Phase::Update).Subscribe([&] {
        DebugLabels::Fill({0, 0, 300, 100}, Color::Black());
        if (DebugLabels::Button({10, 10, 100, 30}, "First")) {
            heard.emplace_back("first");
        }
        if (drawSecond && DebugLabels::Button({10, 50, 100, 30}, "Second")) {
            heard.emplace_back("second");
        }
    });
    RunFrames(1);

    // Overlay places count from the top and taps from the bottom: the second button spans 50 to 80
    // down, so its middle is at the height less 65. Two frames follow, to show that the tap is not
    // reported twice.
    Tap({60, height - 65});
    RunFrames(2);
    Tap({60, height - 25});
    // On the fill, which reaches to 300 across, but beside both buttons, which end at 110.
    Tap({200, height - 25});
    EXPECT_THAT(heard, ElementsAre("second", "first")) << "once each, and not through the fill";

    const Ref<SceneObject> first = Scenes::Find("[DebugLabels]/Button");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetComponentInChildren<Label>()->text(), "First");

    drawSecond = false;
    RunFrames(1);
    Tap({60, height - 65});
    // The button is asked for again before the next frames, so a tap kept from the time it was
    // gone would be heard now.
    drawSecond = true;
    RunFrames(2);
    EXPECT_THAT(heard, ElementsAre("second", "first")) << "a button that is gone takes no taps";
}

TEST_F(Controls, OverlayLabelsAndFillsShowWhatThisFrameAskedForOverEverythingInTheOrderAsked)
{
    bool asks = true;
    bool fillFirst = true;
    const auto label = [] {
        DebugLabels::Draw({0, 0, 50, 40}, "<b>a line of many words</b>", {Color::Green(), 20, Alignment::Right});
    };
    const auto fill = [] { DebugLabels::Fill({0, 0, 100, 100}, Color::Blue()); };
    const Subscription drawing = Frame::On(Phase::Update).Subscribe([&] {
        if (asks) {
            // The order of the calls is what is tested, so it can be turned round without any
            // other change.
            fillFirst ? (fill(), label()) : (label(), fill());
            DebugLabels::Button({0, 1000, 100, 30}, "Go");
        }
    });
    RunFrames(3);
    const auto find = [](std::string_view path) {
        const Ref<SceneObject> found = Scenes::Find(path);
        return found ? found->transform() : nullptr;
    };
    const Ref<Transform> root = find("[DebugLabels]");
    ASSERT_TRUE(root);
    const Ref<Label> shown = find("[DebugLabels]/Label")->GetComponent<Label>();
    const Ref<Image> filled = find("[DebugLabels]/Fill")->GetComponent<Image>();
    EXPECT_EQ(shown->color(), Color::Green());
    EXPECT_EQ(shown->fontSize(), 20);
    EXPECT_EQ(shown->alignment(), Alignment::Right);
    EXPECT_FALSE(shown->richText());
    EXPECT_EQ(shown->layout().lines().size(), 1u) << "unwrapped";
    EXPECT_FALSE(filled->raycastTarget());
    EXPECT_FALSE(find("[DebugLabels]/Button/Label")->GetComponent<Label>()->raycastTarget());
    // Three frames have asked for three things each. Nodes made anew in each frame would have left
    // nine.
    EXPECT_EQ(root->childCount(), 3) << "each frame's asks take the nodes of the last";
    EXPECT_LT(filled->transform()->siblingIndex(), shown->transform()->siblingIndex());
    // A game's canvas made later and sorting itself high, red where the overlay fills blue.
    const Ref<Canvas> game = RectTransform::Create("Game")->sceneObject()->AddComponent<Canvas>();
    game->SetOverrideSorting(true);
    // High enough to cover an overlay that merely sorts a little above the usual canvases. Its red
    // square fills the top 200 pixels, so (150, 150) shows that it is drawn, and (80, 80) that the
    // fill lies over it.
    game->SetSortingOrder(30000);
    game->SetReferenceSize({1000, 2000});
    Add<Image>({0, 1800, 200, 200}, game->transform())->SetColor(Color::Red());

    RunFrames(1);
    const Bitmap picture = CaptureScreen();
    EXPECT_EQ(picture.At(80, 80), Color32(0, 0, 255)) << "over the game's canvas";
    EXPECT_EQ(picture.At(150, 150), Color32(255, 0, 0));

    // The same two nodes are taken again but have to change places, as the order among siblings
    // decides which is drawn on top.
    fillFirst = false;
    RunFrames(1);
    EXPECT_GT(filled->transform()->siblingIndex(), shown->transform()->siblingIndex()) << "later over earlier";

    asks = false;
    RunFrames(1);
    // What a frame does not ask for is hidden, not destroyed: the references taken above have to
    // show the same nodes active again once they are asked for.
    EXPECT_FALSE(shown->sceneObject()->activeSelf());
    EXPECT_FALSE(filled->sceneObject()->activeSelf());
    asks = true;
    RunFrames(1);
    EXPECT_TRUE(shown->sceneObject()->activeSelf());
    EXPECT_TRUE(filled->sceneObject()->activeSelf());

    // A node that something destroyed is made again.
    DestroyNow(shown->sceneObject());
    RunFrames(1);
    const Ref<SceneObject> again = Scenes::Find("[DebugLabels]/Label");
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->activeSelf());
}

TEST_F(Controls, AnOverlayButtonForgetsATapOnceAFrameLeavesItOut)
{
    const auto height = static_cast<float>(Screen::height());
    bool asks = true;
    int taps = 0;
    const Subscription drawing = Frame::On(Phase::Update).Subscribe([&] {
        if (asks && DebugLabels::Button({10, 10, 100, 30}, "Go")) {
            ++taps;
        }
    });
    RunFrames(1);
    Send(InputEvent::PointerDown({60, height - 25}));
    // The finger goes down while the button is there and is lifted while it is not asked for. When
    // the button is asked for again, the two frames after it must not report that release as a
    // tap.
    asks = false;
    Send(InputEvent::PointerUp({60, height - 25}));
    asks = true;
    RunFrames(2);
    EXPECT_EQ(taps, 0);
}

} // namespace
} // namespace Engine
