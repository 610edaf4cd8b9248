/*
 * Checks small interface pieces one at a time: scaling, press and colour effects, taps that pass
 * through, window effects, the buttons in reach, click sounds and a command field. The fixture
 * makes bare objects on the middle layer, to which a test adds the component it is about. Fields
 * are then set by hand, and frames or seconds are run where the component works over time. Objects
 * made later lie above earlier ones, which the tap tests depend on.
 */
#include "engine/core/Value.h"
#include "engine/core/math/Color.h"
#include "engine/core/types/Member.h"
#include "engine/core/types/Register.h"
#include "engine/render/Screen.h"
#include "engine/render/cameras/Camera.h"
#include "engine/render/textures/RenderTexture.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/canvas/CanvasModifiers.h"
#include "engine/ui/canvas/Graphic.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/images/Image.h"
#include "game/features/ManagerTest.h"
#include "game/features/stages/BattleArgs.h"
#include "game/net/NetShell.h"
#include "game/tables/Gm.h"
#include "game/ui/UI.h"
#include "game/ui/framework/ButtonsInReach.h"
#include "game/ui/framework/UIEffects.h"
#include "game/ui/framework/UIPointerClickWindow.h"
#include "game/ui/framework/UIWindow.h"
#include "game/ui/widgets/PresentationComponents.h"
#include "game/ui/widgets/UIColorEffect.h"
#include "game/ui/widgets/UIExtension.h"
#include "game/ui/widgets/UIPenetrationEventHandler.h"
#include "kit/core/presentation/VFXManager.h"
#include "objects/actions/GOA_PlaySFX.h"
#include "objects/vfx/GOU_VFXPlayer.h"
#include "support/allocations/Allocations.h"
#include "support/game/Heard.h"
#include "support/game/WindowTest.h"

#include <array>
#include <set>
#include <string>

namespace TansyGame {
namespace {

/// Notes the messages it is sent.
class Listener final : public Behaviour {
    // Gives the class an engine type, without which it could not be added as a component or have
    // its methods called by name.
    ENGINE_TYPE(Listener, Behaviour);

public:
    void Open() { heard.emplace_back("open"); }
    void Shut() { heard.emplace_back("shut"); }
    // Keeps the order and the repeats, so a message sent twice or to the wrong method shows.
    std::vector<std::string> heard;
};

ENGINE_REGISTER(Listener)
{
    // The names are what a choice call looks for, so they must match the m_targetMethod texts in
    // the test.
    type.Method("Open", &Listener::Open);
    type.Method("Shut", &Listener::Shut);
}

class Presentation : public Testing::WindowTest {
protected:
    // Without a parent the object goes to the middle layer of the interface, where pointers can
    // reach it. It is made with a RectTransform from the start, as the components added later need
    // one.
    Ref<SceneObject> UiObject(std::string_view name, Ref<Transform> parent = nullptr)
    {
        return SceneObject::Create(name, parent ? parent : manager->GetParentForLayer(LayerIDsStatic::MiddleLayer()),
                                   TypeOf<RectTransform>());
    }

    /// A square that pointers hit, in the middle of its parent.
    Ref<SceneObject> Surface(std::string_view name, Ref<Transform> parent = nullptr)
    {
        const Ref<SceneObject> surface = UiObject(name, parent);
        surface->GetComponent<RectTransform>()->SetSize({200, 200});
        // The image is what a pointer hits; a RectTransform alone would let taps fall through.
        surface->AddComponent<Image>()->SetRaycastTarget(true);
        return surface;
    }

    /// A button under everything else, which counts its clicks.
    Ref<SceneObject> ButtonBeneath(int32_t& clicks)
    {
        // It lies beneath the rest only because it is made first, so call this before making
        // anything that should cover it. The counter is held by reference and must outlive the
        // button.
        const Ref<SceneObject> beneath = Surface("Beneath");
        UIExtension::OnClickSet(beneath->AddComponent<Button>(), [&clicks] { ++clicks; });
        return beneath;
    }
};

TEST_F(Presentation, TheScalerShrinksOnlyScreensNarrowerThanSixToThirteen)
{
    // The factor is width over height, divided by 6/13 and held to the maximum. For 720x1560 that
    // ratio is met exactly and gives 1; for 720x1600 it is 0.45 / 0.4615, or 0.975, so only there
    // does the interface shrink.
    const struct {
        Vector2 screen;
        float maximum, factor;
    } cases[] = {
        {{1080, 1920}, 1, 1},        // wider: 1.219 held to the maximum
        {{1080, 1920}, 2, 1.21875F}, // 0.5625 / 0.46153846
        {{720, 1560}, 1, 1},
        {{720, 1600}, 1, 0.975F},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(CustomUIScaler::Factor(c.screen, c.maximum), c.factor, 1e-4F) << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(Presentation, AChoiceCallSendsTheMatchingEntrysMessageAndIgnoresCaseWhenTold)
{
    const Ref<SceneObject> object = UiObject("Switch");
    const Ref<Listener> listener = object->AddComponent<Listener>();
    const Ref<GOA_StringCompareChoiceCall> choice = object->AddComponent<GOA_StringCompareChoiceCall>();
    // The two values differ in case alone. While case is ignored, "DOOR" fits both entries, and
    // the first one wins and is the only one called.
    choice->m_targetCallList = {{.m_value = "door", .m_targetMethod = "Open"},
                                {.m_value = "DOOR", .m_targetMethod = "Shut"}};
    choice->Call("DOOR");
    // Ignoring case is how the component starts out. With it off, the same word reaches the second
    // entry.
    choice->m_ignoreCase = false;
    choice->Call("DOOR");
    // Neither an unknown word nor an empty one fits an entry, so nothing is added to the list.
    choice->Call("window");
    choice->Call("");
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"open", "shut"}));
}

TEST_F(Presentation, APressShrinksOnlyAnInteractableButton)
{
    const Ref<SceneObject> object = UiObject("Press");
    object->AddComponent<Image>();
    const Ref<Button> button = object->AddComponent<Button>();
    const Ref<ButtonClickAnima> anima = object->AddComponent<ButtonClickAnima>();
    // The handlers are called directly, without a pointer. The time that follows is long enough
    // for the shrinking to have shown, had it begun.
    button->SetInteractable(false);
    anima->OnPointerDown({});
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(object->transform()->localScale().x, 1);

    button->SetInteractable(true);
    anima->OnPointerDown({});
    RunSeconds(0.3);
    // Pressed, the button settles at 0.7 of its size and stays there until the pointer goes up;
    // then it returns to exactly 1 within 0.2 seconds.
    EXPECT_NEAR(object->transform()->localScale().x, 0.7F, 1e-4F);
    anima->OnPointerUp({});
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(object->transform()->localScale().x, 1);
}

TEST_F(Presentation, AFloatingButtonGoesFirstToTheBottomEdgeThenRoundTheOthers)
{
    const Ref<SceneObject> area = UiObject("Area");
    // The width sets the speed, and the height is large enough for the button to be still on its
    // way after a second: the bottom edge is 400 below the middle.
    area->transform().As<RectTransform>()->SetSizeDelta({400, 800});
    const Ref<SceneObject> button = UiObject("Float", area->transform());
    const Ref<FloatageMenu> floating = button->AddComponent<FloatageMenu>();
    floating->StartAnima();
    RunSeconds(1);
    // Half the area's width every two seconds: about 100 a second, mostly downward.
    EXPECT_LT(button->transform().As<RectTransform>()->anchoredPosition().y, -80);
    // The index already names the edge after the one the button is heading for, though it has not
    // arrived yet.
    EXPECT_EQ(floating->GetIndex(), 2) << "the right edge comes next";
}

TEST_F(Presentation, AColourEffectBlendsABranchTowardItsOpaqueColourByItsFactorAndNoFurther)
{
    const Ref<UIColorEffect> effect = UiObject("dimmed")->AddComponent<UIColorEffect>();
    // The alpha of 0.2 is there to be ignored: the blend always goes toward the opaque colour.
    effect->color = Color(0.5F, 0.25F, 0, 0.2F);
    struct Case {
        float factor, kept;
        Color blend;
    };
    // At 0.5 each channel goes halfway from white: 1 to 0.5 gives 0.75, 1 to 0.25 gives 0.625 and
    // 1 to 0 gives 0.5. A factor of 3 is kept as 1 and -1 as 0, so neither overshoots.
    for (const Case& c :
         {Case{0, 0, Color::White()}, Case{0.5F, 0.5F, Color(0.75F, 0.625F, 0.5F, 1)},
          Case{1, 1, Color(0.5F, 0.25F, 0, 1)}, Case{3, 1, Color(0.5F, 0.25F, 0, 1)}, Case{-1, 0, Color::White()}}) {
        SCOPED_TRACE(c.factor);
        effect->SetColorFactor(c.factor);
        EXPECT_EQ(effect->colorFactor(), c.kept);
        // Over a branch that is drawn half see-through already.
        CanvasState state;
        // The effect multiplies into the tint it finds, so the alpha of 0.5 from further up must
        // come out unchanged.
        state.tint = Color(1, 1, 1, 0.5F);
        effect->Modify(state);
        EXPECT_EQ(state.tint, Color(c.blend.r, c.blend.g, c.blend.b, 0.5F));
    }
}

TEST_F(Presentation, AWindowsEffectPlaysUnderItsNodeUntilItIsStoppedAndItsIdForgotten)
{
    const Ref<UIWindow> window = Open(WindowIDsStatic::CommonHelpTipsWindow(), 1000194, 1000194).As<UIWindow>();
    const Ref<Transform> anchor = UiObject("anchor", window->transform())->transform();
    EXPECT_EQ(WindowEffectPlayer(*anchor), window->vfxPlayer()) << "a node's window plays its effects";
    // A node that lies in no window has no player, and the answer is empty rather than another
    // window's player.
    EXPECT_FALSE(WindowEffectPlayer(*UiObject("outside")->transform()));
    int32_t id = PlayUIEffect(WindowEffectPlayer(*anchor), "UI/item_get_show", anchor);
    RunFrames(2);
    // Zero means that nothing plays, so the test cannot go on without an id.
    ASSERT_NE(id, 0);
    EXPECT_EQ(anchor->childCount(), 1);
    // The id is taken by reference and set to 0, so the holder cannot stop the same effect twice
    // or stop a later one by mistake.
    StopUIEffect(window->vfxPlayer(), id);
    RunFrames(2);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(anchor->childCount(), 0);
}

/// A pop-up that closes at a tap outside its target passes a tap inside the target to what lies beneath, and stays.
TEST_F(Presentation, APopUpPassesATapOnItsTargetToWhatLiesBeneath)
{
    int32_t clicks = 0;
    // Made before the pop-up so that it lies under it. Button and target are both 200 wide and
    // centred, so the tap below hits the two at once.
    const Ref<SceneObject> beneath = ButtonBeneath(clicks);
    const Ref<SceneObject> popUp = UiObject("PopUp");
    popUp->GetComponent<RectTransform>()->SetSize({200, 200});
    const Ref<UIPointerClickWindow> window = popUp->AddComponent<UIPointerClickWindow>();
    // The field is filled by name, as a prefab would do it, so the text must match the field's
    // spelling exactly.
    WriteFields(*window, Value::Map{{"m_RacastTargetObj", Value(Surface("Target", popUp->transform()))}});
    TapAt(beneath->GetComponent<RectTransform>()->LocalToScreen({0, 0}));
    EXPECT_EQ(clicks, 1);
    // Had the tap counted as one outside the target, the pop-up would have closed.
    EXPECT_TRUE(popUp && popUp->activeSelf());
}

/// A sheet that lets taps through hears one once, even where a part of its own lies under the pointer.
TEST_F(Presentation, ASheetHearsATapOnceOverAPartOfItsOwn)
{
    int32_t clicks = 0;
    ButtonBeneath(clicks);
    const Ref<SceneObject> sheet = Surface("Sheet");
    int32_t heard = 0;
    sheet->AddComponent<UIPenetrationEventHandler>()->OnClickSet([&heard] { ++heard; });
    // The part takes pointers too and lies above the sheet, so the tap meets both. It could reach
    // the handler once through the part and once through the sheet itself, and must count as one.
    const Ref<SceneObject> part = Surface("Part", sheet->transform());
    TapAt(part->GetComponent<RectTransform>()->LocalToScreen({0, 0}));
    EXPECT_EQ(heard, 1);
}

/// The buttons that a tip keeps clear of are those a player can read and tap: not a ground of more than a quarter of
/// the screen, nor one that takes no tap, nor one that a mask cuts out of sight or a veil covers; and a window shows
/// something under a tip only where it draws what can be seen.
TEST_F(Presentation, TheButtonsInReachAreThoseAPlayerCanReadAndTap)
{
    const Ref<Window> window = Open(WindowIDsStatic::CommonHelpTipsWindow(), 1000194, 1000194);
    // Makes each button with an image that takes pointers. The parent is the window unless one is
    // given, and the place is measured from that parent.
    const auto button = [&](std::string_view name, Vector2 size, Vector2 at, Ref<Transform> parent = nullptr) {
        const Ref<SceneObject> made = UiObject(name, parent ? parent : window->transform());
        made->GetComponent<RectTransform>()->SetSize(size);
        made->GetComponent<RectTransform>()->SetAnchoredPosition(at);
        made->AddComponent<Image>()->SetRaycastTarget(true);
        return made->AddComponent<Button>();
    };
    const Vector2 screen = Screen::size();
    const Ref<RectTransform> ground = button("Ground", {}, {})->rectTransform();
    // Stretched from corner to corner with nothing added, so it covers the window at any screen
    // size and is far over the quarter.
    ground->SetAnchors({0, 0}, {1, 1});
    ground->SetSizeDelta({0, 0});
    button("Plain", {200, 100}, {-300, 600});
    button("Still", {200, 100}, {300, 600})->SetInteractable(false);
    const Ref<SceneObject> clip = UiObject("Clip", window->transform());
    clip->GetComponent<RectTransform>()->SetSize({100, 100});
    clip->GetComponent<RectTransform>()->SetAnchoredPosition({-300, -600});
    clip->AddComponent<Mask>();
    // Placed 300 above the middle of a clip that reaches only 50 up. The button spans 250 to 350
    // there, so the mask hides it completely.
    button("Cut", {200, 100}, {0, 300}, clip->transform());
    button("Covered", {200, 100}, {300, -600});
    // Made after Covered, at the same place and larger on every side, so it lies above the button
    // and takes its taps. It has no button of its own.
    const Ref<SceneObject> veil = UiObject("Veil", window->transform());
    veil->GetComponent<RectTransform>()->SetSize({300, 200});
    veil->GetComponent<RectTransform>()->SetAnchoredPosition({300, -600});
    veil->AddComponent<Image>()->SetRaycastTarget(true);
    // Gives the layout and the drawing order a frame to take effect before they are searched.
    RunFrames(1);

    std::set<std::string> reached;
    for (const ButtonInReach& found : ButtonsInReach(*manager, nullptr, Rect({}, screen))) {
        // The search covers everything the manager shows, so buttons outside this window are left
        // out of the comparison.
        if (found.control->transform()->IsChildOf(window->transform())) {
            reached.insert(found.control->sceneObject()->name());
        }
    }
    EXPECT_TRUE(reached.contains("Plain"));
    for (const std::string_view out : {"Ground", "Still", "Cut", "Covered"}) {
        EXPECT_FALSE(reached.contains(std::string(out))) << out;
    }

    const Rect plain = window->transform()->Find("Plain")->As<RectTransform>()->screenRect();
    EXPECT_TRUE(ShowsWithin(*window, plain));
    for (const Ref<Graphic>& graphic : window->sceneObject()->GetComponentsInChildren<Graphic>()) {
        // The graphics stay active and in place and only turn transparent, so the answer has to
        // come from what is drawn and not from which nodes exist.
        graphic->SetAlpha(0);
    }
    EXPECT_FALSE(ShowsWithin(*window, plain)) << "nothing that can be seen";
}

/// A node that a prefab may leave out is shown and hidden when it is there, and passed over when it is not.
TEST_F(Presentation, ShowingANodeShowsOrHidesItAndPassesOverOneThatIsNotThere)
{
    const Ref<SceneObject> node = UiObject("Node");
    const Ref<Image> control = UiObject("Control")->AddComponent<Image>();
    // Both objects start shown, so the rounds hide them, show them and hide them again, through
    // the overload for an object and the one for a component.
    for (const bool shown : {false, true, false}) {
        UIExtension::Show(node, shown);
        UIExtension::Show(Ref<Component>(control), shown);
        EXPECT_EQ(node->activeSelf(), shown);
        EXPECT_EQ(control->sceneObject()->activeSelf(), shown);
    }
    const Ref<SceneObject> gone = UiObject("Gone");
    // Two kinds of absence are tried: a reference whose object has been destroyed, and one that
    // was never set.
    DestroyNow(gone);
    EXPECT_NO_THROW(UIExtension::Show(gone, true));
    EXPECT_NO_THROW(UIExtension::Show(Ref<Component>(), true));
}

TEST_F(Presentation, ACameraInAPictureDrawsIntoATextureOfItsSizeThatItsImageShowsAndGivesItBackAsItGoes)
{
    const Ref<Image> picture = UiObject("Picture")->AddComponent<Image>();
    const Ref<Camera> eye = SceneObject::Create("Eye")->AddComponent<Camera>();
    const Ref<RenderTextureHelper> helper = picture->sceneObject()->AddComponent<RenderTextureHelper>();
    // The fields are filled before the first frame runs, as the helper needs the image, the camera
    // and the size when it sets up the texture.
    helper->m_RawImage = picture;
    helper->m_EffectCamera = eye;
    helper->m_RenderTextSize = {64, 32};
    RunFrames(1);
    const Ref<RenderTexture> texture = eye->targetTexture();
    // The checks after this read the texture, so the test stops here without one.
    ASSERT_TRUE(texture);
    EXPECT_EQ(picture->texture(), texture);
    EXPECT_EQ(texture->width(), 64);
    EXPECT_EQ(texture->height(), 32);

    // Only the helper goes; the image and the camera stay, and both must let go of the texture
    // before it is lent to someone else.
    DestroyNow(helper);
    EXPECT_FALSE(picture->texture());
    EXPECT_FALSE(eye->targetTexture());
    // Asking for the same size again returns the very same texture, which shows that it went back
    // to the pool and was not destroyed.
    EXPECT_EQ(RenderTexture::Borrow(64, 32), texture) << "given back to be lent again";
}

using PresentationAllocations = Testing::HeapCounted<Presentation>;

/// A window that makes room ahead for two plays of an effect, its pool's copies, their records and their places under
/// its nodes, plays both without the heap, their paths included.
TEST_F(PresentationAllocations, AnInterfaceEffectWithItsRoomMadeAheadPlaysWithoutTheHeap)
{
    const Ref<UIWindow> window = Open(WindowIDsStatic::CommonHelpTipsWindow(), 1000194, 1000194).As<UIWindow>();
    const Ref<GOUtility::GOU_VFXPlayer> player = window->vfxPlayer();
    constexpr std::string_view kPath = "UI/item_get_show";
    // Two copies, because the two plays overlap: the first effect is still running when the second
    // starts.
    ASSERT_TRUE(OrvenKit::VFXManager::sharedInstance()->Reserve(kPath, 2));
    player->ReserveRecords(2);
    const std::array anchors{UiObject("first", window->transform())->transform(),
                             UiObject("second", window->transform())->transform()};
    // The room is made under each node by itself, as an effect becomes a child of the node it
    // plays at and would make that node's child list grow.
    for (const Ref<Transform>& anchor : anchors) {
        MakeRoomForAUIEffectUnder(anchor);
    }
    MakeRoomForUIEffects();
    // Lets the work that follows from the preparation happen before the counting starts.
    RunFrames(2);
    for (const Ref<Transform>& anchor : anchors) {
        SCOPED_TRACE(anchor->sceneObject()->name());
        // Counts this thread's allocations around the play alone. The trace above is made before
        // it and so does not enter the difference.
        const uint64_t before = Testing::ThreadAllocationCount();
        EXPECT_NE(PlayUIEffect(player, kPath, anchor), 0);
        EXPECT_EQ(Testing::ThreadAllocationCount() - before, 0u);
    }
}

TEST_F(Presentation, AControlClicksWithItsOwnSoundOrElseTheGamesAndOnlyWhenPressed)
{
    const Ref<Button> plain = UiObject("plain")->AddComponent<Button>();
    const Ref<Button> own = UiObject("own")->AddComponent<Button>();
    // Added before OnClickSet, so the button already has a sound when its click is set up and does
    // not get the common one.
    own->sceneObject()->AddComponent<GOUtility::GOA_PlaySFX>()->m_name = "coin_count";
    int32_t pressed = 0;
    for (const Ref<Button>& button : {plain, own}) {
        UIExtension::OnClickSet(button, [&pressed] { ++pressed; });
    }
    EXPECT_EQ(UIExtension::ClickSound(*plain)->m_name, "click_select");
    EXPECT_FALSE(UIExtension::ClickSound(*plain)->m_playAutomatically) << "it waits for a press";
    // Listening starts after both buttons are set up, and two frames without a press must bring no
    // sound.
    Testing::Heard heard;
    RunFrames(2);
    EXPECT_TRUE(heard.Take().empty());
    own->OnPointerClick({});
    EXPECT_EQ(pressed, 1);
    // Only the pressed button's sound is heard, once, and the common click does not play along
    // with it.
    EXPECT_EQ(heard.Take(), std::multiset<std::string>{"coin_count"});

    // A switch of its own sounds as it goes on and as it goes off.
    const Ref<Toggle> lone = UiObject("lone")->AddComponent<Toggle>();
    lone->sceneObject()->AddComponent<GOUtility::GOA_PlaySFX>()->m_name = "coin_count";
    // Even a callback that does nothing is enough to give the toggle its sound. The set keeps
    // duplicates, so two entries mean one sound for each change.
    UIExtension::OnValueChangeSet(lone, [](bool) {});
    lone->SetOn(true);
    lone->SetOn(false);
    EXPECT_EQ(heard.Take(), (std::multiset<std::string>{"coin_count", "coin_count"}));
}

TEST_F(Presentation, TheTestBattleCommandNeedsAMapThatExists)
{
    // Comes first, before any object is made, as it starts the game anew. Row 107 is the command
    // looked up below, with 1001 as its default value.
    RestartWith({}, {{"Gm", "id,name,defaultValue,type\n107,Battle,1001,0\n"}});
    const Ref<SceneObject> object = UiObject("Order");
    // Kept inactive while its fields are filled, so that the node starts up with its texts, field
    // and button in place.
    object->SetActive(false);
    const Ref<OrderNode> order = object->AddComponent<OrderNode>();
    order->text = UiObject("Text", object->transform())->AddComponent<UIText>();
    order->content = UiObject("Content", object->transform())->AddComponent<UIText>();
    order->field = UiObject("Field", object->transform())->AddComponent<InputField>();
    order->sure = UiObject("Sure", object->transform())->AddComponent<Button>();
    object->SetActive(true);
    order->SetData(DBConfig::Gm::Get(OrderNode::kTestBattle));
    EXPECT_EQ(order->content->text(), "1001");

    auto requests = std::make_unique<Testing::StateRequests>();
    // The reference is taken before the move. It stays good afterwards, as moving the pointer
    // leaves the object where it is, but only until another shell is installed.
    const std::vector<Shared<BattleArgs>>& battles = requests->battles;
    NetShell::Install(std::move(requests));
    // One text that is no number and one number that has no map; neither may start a battle.
    for (const std::string_view typed : {"abc", "999999"}) {
        order->field->SetText(typed);
        EXPECT_EQ(order->content->text(), typed) << "the field's text is copied as it is typed";
        order->Run();
        // Gives a request that came late the time to arrive before the list is expected to be
        // empty.
        RunFrames(2);
        EXPECT_TRUE(battles.empty()) << typed;
    }
    // Differs from the default of 1001, so the battle's cfgId of 1000 shows that the typed text
    // was used.
    order->field->SetText("1000");
    order->Run();
    ASSERT_EQ(battles.size(), 1U) << "a map that exists starts a battle";
    EXPECT_EQ(battles[0]->type, BattleArgs::Type::GMTest);
    EXPECT_EQ(battles[0]->cfgId, 1000);
    // Puts a plain shell back for the tests that follow. This destroys the recorded battles, so it
    // has to come after the last check on them.
    NetShell::Install(std::make_unique<NetShell>());
}

} // namespace
} // namespace TansyGame
