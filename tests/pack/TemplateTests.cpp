/*
 * Packs templates written in Lua, loads them back as engine objects and checks how nodes,
 * components and references come out, then checks the faults that bad scripts give. The small
 * components declared first exist to be named by those scripts: registration gives their fields
 * the names that a script uses, and a reference left unset is looked for among the nodes under
 * that same name. PackAndLoad serves the scripts that should succeed and returns a component of
 * the loaded prefab; FaultsOf serves those that should fail and returns text. The expected line
 * numbers count from the first line of the script string, so adding a line to a script shifts
 * them.
 */
#include "engine/animation/Sequencer.h"
#include "engine/core/types/Register.h"
#include "engine/render/textures/Sprite.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/text/Label.h"
#include "pack/PackTest.h"

#include <gmock/gmock.h>

namespace PackTests {

using namespace Engine;
using testing::HasSubstr;

class Lamp final : public Component {
    ENGINE_TYPE(Lamp, Component);

public:
    int32_t watts = 0;
    // An asset, not a node's component. The lamps below leave it out and still pack, although it
    // is not marked optional.
    Ref<Sprite> glow;
};

ENGINE_REGISTER(Lamp)
{
    type.Field("watts", &Lamp::watts);
    type.Field("glow", &Lamp::glow);
}

// Holds one field for each way of binding: a required component, an optional node, a list, a
// reference to any kind of component, and a property behind accessors.
class Room final : public Component {
    ENGINE_TYPE(Room, Component);

public:
    Ref<Lamp> deskLamp;
    Ref<SceneObject> door;
    std::vector<Ref<Lamp>> spots;
    // Any component fits this type, so a path to a node needs a suffix to say which one is meant,
    // as in "DeskLamp#Lamp".
    Ref<Component> fixture;

    Ref<SceneObject> window() const { return m_window; }
    void SetWindow(Ref<SceneObject> window) { m_window = window; }

private:
    Ref<SceneObject> m_window;
};

ENGINE_REGISTER(Room)
{
    // Scripts use this registered name, not the C++ one. The search for a node drops the m_ and
    // the underscores and ignores case, so m_desk_lamp finds "DeskLamp". Without Optional, finding
    // nothing is a fault unless the script sets the field to false.
    type.Field("m_desk_lamp", &Room::deskLamp);
    type.Field("door", &Room::door).Optional();
    type.Field("spots", &Room::spots).Optional();
    type.Field("fixture", &Room::fixture).Optional();
    type.Property("window", &Room::window, &Room::SetWindow);
}

class ChestWindow final : public Component {
    ENGINE_TYPE(ChestWindow, Component);

public:
    Ref<Label> tips;
    Ref<Button> claim;
    Ref<Sequencer> transitionIn;
};

// The dialog test relies on these names: m_Tips binds to the node "Tips" and m_BtnClaim to
// "BtnClaim", with no path written in the script.
ENGINE_REGISTER(ChestWindow)
{
    type.Field("m_Tips", &ChestWindow::tips);
    type.Field("m_BtnClaim", &ChestWindow::claim);
    type.Field("transitionIn", &ChestWindow::transitionIn);
}

// Not final, because Led derives from it to show which inherited fields a script can still set.
class Bulb : public Component {
    ENGINE_TYPE(Bulb, Component);

public:
    int32_t watts = 0;
    int32_t hours = 0;
};

ENGINE_REGISTER(Bulb)
{
    type.Field("watts", &Bulb::watts);
    type.Field("hours", &Bulb::hours);
}

/// Its own `watts` hides the bulb's, and its count is one for every lamp of its kind.
class Led final : public Bulb {
    ENGINE_TYPE(Led, Bulb);

public:
    int32_t ownWatts = 0;
    static inline int32_t count = 0;
};

// Registers a name that the base has already taken and a static member. The fault test expects a
// Led to offer enabled, hours and watts: hours comes through from Bulb, watts is listed once, and
// count is left out.
ENGINE_REGISTER(Led)
{
    type.Field("watts", &Led::ownWatts);
    type.Field("count", &Led::count);
}

using Templates = Testing::PackTest;

TEST_F(Templates, FieldsBindToTheNearestNodeOfTheirNameUnlessToldOtherwise)
{
    // The watts tell the lamps apart, so each number read back shows which node a reference
    // reached. Attic stands before the room's own DeskLamp on purpose: a search that took the
    // first match in written order would return 1 instead of 2.
    const Ref<Room> room = PackAndLoad<Room>(R"(
        use "objects"
        local function lamp(name, watts) return node(name) {component "Lamp" {watts = watts}} end
        template("Lamps/Spare", lamp("Spare", 9))
        template("Room", node "Room" {
            layer = 8,
            component "Room" {},
            node "Attic" {lamp("DeskLamp", 1), component "Room" {m_desk_lamp = "Spots/B", door = ".", fixture = "DeskLamp#Lamp"}},
            node "Cellar" {component "Room" {m_desk_lamp = "Lamps/Spare.prefab"}},
            lamp("DeskLamp", 2),
            node "Spots" {position = {1, 2}, lamp("A", 3), node "Hook" {}, lamp("B", 4)},
            node "window" {},
            node "Wing" {node "Study" {component "Room" {m_desk_lamp = "DeskLamp"}}, lamp("DeskLamp", 5)},
        }))",
                                             "Room.prefab");

    EXPECT_EQ(room->deskLamp->watts, 2);
    // No node is called Door, and the field is optional, so it stays null without a fault.
    EXPECT_FALSE(room->door);
    // A property is set only where the template names it, whatever lies below.
    EXPECT_FALSE(room->window());
    // The list takes the lamps among the children of "Spots" in their written order: A, then B.
    // Hook has no Lamp and is passed over.
    ASSERT_EQ(room->spots.size(), 2U);
    // A sets neither position nor layer. It stands at (1, 2, 0) because its parent Spots does, and
    // has layer 8 from the root.
    EXPECT_EQ(room->spots[0]->transform()->position(), Vector3(1, 2, 0));
    EXPECT_EQ(room->spots[0]->sceneObject()->layer(), 8);

    const Ref<Room> attic = room->transform()->Find("Attic")->GetComponent<Room>();
    // "Spots/B" does not lie below Attic, so the path is found from the room above it.
    EXPECT_EQ(attic->deskLamp, room->spots[1]);
    EXPECT_EQ(attic->door, attic->sceneObject());
    ASSERT_TRUE(attic->fixture.As<Lamp>());
    EXPECT_EQ(attic->fixture.As<Lamp>()->watts, 1);
    // The path with an extension names another template, so this reference leaves the room and
    // reaches the Spare lamp with its 9 watts.
    EXPECT_EQ(room->transform()->Find("Cellar")->GetComponent<Room>()->deskLamp->watts, 9);
    // A name is looked for below the node, then below each node above it in turn: the lamp beside the study, not the
    // room's own, which lies nearer the top.
    EXPECT_EQ(room->transform()->Find("Wing/Study")->GetComponent<Room>()->deskLamp->watts, 5);
}

TEST_F(Templates, ANodeIsActiveAndUntaggedUnlessItSaysOtherwise)
{
    // Setting m_desk_lamp to false leaves it empty on purpose; with no DeskLamp in this template,
    // omitting it would be a fault.
    const Ref<Room> room = PackAndLoad<Room>(R"(
        use "objects"
        template("Room", node "Room" {active = false, tag = "Player", component "Room" {m_desk_lamp = false}, node "Attic" {}}))",
                                             "Room.prefab");
    EXPECT_FALSE(room->sceneObject()->activeSelf());
    EXPECT_EQ(room->sceneObject()->tag(), "Player");
    const Ref<SceneObject> attic = room->transform()->Find("Attic")->sceneObject();
    // activeSelf is the node's own flag, so it stays true under an inactive parent.
    EXPECT_TRUE(attic->activeSelf());
    EXPECT_EQ(attic->tag(), SceneObject::kUntagged);
}

TEST_F(Templates, ADialogIsAsTallAsItsContentAndPopsOpen)
{
    // The script's require "common" needs this copy in the content folder before packing starts.
    std::filesystem::copy(BRIGHTMOOR_SOURCE_DIR "/content/art/common.lua", folder / "content/lib/common.lua");
    const Ref<ChestWindow> window = Clone(PackAndLoad<ChestWindow>(R"(require "common" use "ui"
        window "ChestWindow" {
            dialog {padding = 10, spacing = 20, text "Tips" {size = {500, 300}}, button "BtnClaim" {size = {200, 100}}},
        })",
                                                                   "UI/Window/Prefabs/ChestWindow.prefab"));
    const Ref<RectTransform> panel = window->transform()->Find("Panel").As<RectTransform>();

    // The opening is checked in two steps: after the first frames the panel is still below full
    // size, and a second later it has reached exactly 1. The layout is flushed before measuring so
    // that pending changes are in the rect.
    window->transitionIn->Replay();
    RunFrames();
    EXPECT_LT(panel->localScale().x, 1);
    RunSeconds(1);
    Layout::Flush();
    EXPECT_EQ(panel->localScale().x, 1);
    // Padding, text, spacing, button and padding add up to 440.
    EXPECT_EQ(panel->rect().height, 10 + 300 + 20 + 100 + 10);
    // From middle to middle: half the text's 300, the gap of 20 and half the button's 100, which
    // makes 220.
    EXPECT_EQ(window->tips->transform()->position().y - window->claim->transform()->position().y, 150 + 20 + 50);
}

TEST_F(Templates, AFaultNamesItsFileLineAndReason)
{
    // Stays in place for all the cases: the '@Dots/...' ones look into this atlas, and the last
    // one collides with its sprite.
    Write("art/dot.lua", "atlas('Dots', {dot = {size = {1, 1}}})");
    // Each pair is a script and a part of the reason it must give. Some reasons depend on the
    // values beside them: a distance of {20, 20} asks for at least 21, since the second number
    // must exceed the first. Names that differ only in case, such as 'T' and 't', count as the
    // same file.
    const std::pair<std::string, std::string> cases[] = {
        {"template('T' node)", "')' expected"},
        {"template('T', nod 'T' {})", "'nod' is not defined"},
        {"io.open('x')", "'io' is not defined"},
        {"template('T', node 'T' {node 'U'})", "holds a function"},
        {"template('T', node 'T' {colour = 1})", "'colour' means nothing here"},
        {"template('T', node 'T' {component 'Lump' {}})", "no registered type 'Lump'"},
        {"template('T', node 'T' {component 'Lamp' {wats = 1}})", "Lamp has no field 'wats'; it has: "},
        {"template('T', node 'T' {component 'Lamp' {watts = 1.5}})", "Lamp.watts"},
        // What belongs to the class rather than to the component, and what a field of its own hides, it has not.
        {"template('T', node 'T' {component 'Led' {count = 1}})",
         "Led has no field 'count'; it has: enabled, hours, watts"},
        {"template('T', node 'T' {component 'Lamp' {glow = '@Dots/dash'}})", "holds no Sprite 'dash'"},
        {"template('T', node 'T' {component 'Lamp' {glow = 'Dash.png'}})", "no asset 'Assets/Resources/Dash.png'"},
        {"template('Default/T', node 'T' {component 'Lamp' {glow = '@Dots/dot'}})", "is built in, so"},
        {"template('T', node 'T' {component 'Room' {}, node 'DeskLamp' {}})", "Room.m_desk_lamp is unbound"},
        {"template('T', node 'T' {component 'Room' {m_desk_lamp = '.'}})", "there is no node '.' with a Lamp"},
        {"template('T', node 'T' {component 'Room' {m_desk_lamp = false, fixture = 'T#Lump'}})",
         "'Lump' is no registered Component"},
        {"template('T', node 'T' {component 'Room' {m_desk_lamp = false}, node 'Door' {}, node 'Door' {}})",
         "could be"},
        // A sequence follows its path child by child, so B, below P, is not where it looks.
        {"template('T', node 'T' {node 'P' {node 'B' {}},"
         " node 'S' {component 'Sequencer' {steps = {{target = '../B'}}}}})",
         "no node lies at '../B' from the node 'S'"},
        {"template('T', node 'T' {}) template('t', node 'T' {})", "is also made by data/a.lua:2"},
        {"file('../a.txt', '')", "must be a relative path"},
        {"file('notes', '')", "'notes' must be a relative path with an extension"},
        {"template('T', box 'T' {at = 'middle'})", "'middle' is no place"},
        {"texture('a.png', picture {size = {9, 9}, circle(4, 4, 2, {fill = '#12'})})", "'#12' is not a colour"},
        {"texture('a.png', picture {size = {9, 9}, rect {box = {0, 0, 9, 0}}})", "a box needs a width and a height"},
        {"texture('a.png', picture {size = {9, 9}, emoji {text = 'ab', box = {0, 0, 9, 9}}})", "not one emoji"},
        {"sheet('a.png', {a = {size = {4096, 9}}})", "does not fit"},
        {"sound('a', {play('bell', 1, 'H4')})", "'H4' is not a note"},
        {"sound('a', {tone {wave = 'sin'}})", "must be one of sine, "},
        {"sound('a', {distance = {20, 20}, tone {}})", "a whole number from 21 to"},
        {"sound('a', {distance = {1.5, 20}, tone {}})", "a whole number from 1 to"},
        {"sound('a', {priority = 257, tone {}})", "a whole number from 0 to 256"},
        {"sound('a', {distance = {1, 20, 30}, tone {}})", "must be a list of 2"},
        {"sound('a', {loop = 1})", "a sound needs at least one tone"},
        {"sound('a', {tone {}}) sound('A', {tone {}})", "a sound 'a' is also made by data/a.lua:2"},
        {"asset('Lamp.asset', data 'Lamp' {})", "a Lamp belongs in a template"},
        {"asset('Node.asset', data 'SceneObject' {})", "a SceneObject belongs in a template"},
        {"atlas('Empty', {})", "expected a table of pictures by their names"},
        {"template('T', node 'T' {component 'Lamp' {7}})", "the fields of a Lamp need their names"},
        {"template('T', node 'T' {component 'Room' {m_desk_lamp = false, spots = {'A', b = 'B'}}})",
         "a value is either a list or a table of names, not both"},
        {"template('T', node 'T' {component 'Room' {m_desk_lamp = 'T#Room'}})", "'Room' is no registered Lamp"},
        {"bitmapFont('F.fontsettings', {font = 'truetype/noto/NotoSans-Bold.ttf', size = 10, characters = ''})",
         "a bitmap font needs at least one character"},
        {"atlas('Dots', {dot = {size = {1, 1}}})", "the sprite 'dot' is also made by art/dot.lua:1"},
    };
    for (const auto& [script, reason] : cases) {
        const std::string faults = FaultsOf("use 'ui' use 'paint' use 'music'\n" + script);
        EXPECT_THAT(faults, testing::AllOf(testing::StartsWith("data/a.lua:2: "), HasSubstr(reason))) << script;
    }
    EXPECT_FALSE(std::filesystem::exists(packing.output / "brightmoor.zip"));
}

TEST_F(Templates, OneRunShowsEveryFaultAtItsOwnLine)
{
    const std::string faults = FaultsOf(R"(use "objects"
        template("T", node "T" {
            node "A" {component "Lamp" {volts = 1}},
            node "B" {component "Lamp" {amps = 1}},
        }))");
    EXPECT_THAT(faults, HasSubstr("data/a.lua:3: Lamp has no field 'volts'"));
    EXPECT_THAT(faults, HasSubstr("data/a.lua:4: Lamp has no field 'amps'"));
}

} // namespace PackTests
