/*
 * Finds active nodes by a textual path, tells what a touch on them would meet, and reads or calls
 * registered members by name. FindNode splits the path into steps, and Follow searches for them
 * breadth first from the roots of the loaded scenes, going on to other matches when a later step
 * fails. DescribeNode and TappableNodes both put the middle of a node to ObstacleTo, where null
 * means that a touch would work. ReadMember, CallMember and CallStatic look names up through
 * FindMember, which throws for an unknown one, and pass their results through WithNames.
 */
#include "journey/client/Nodes.h"

#include "engine/core/Text.h"
#include "engine/core/types/Member.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasModifiers.h"
#include "engine/ui/controls/Control.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/text/Label.h"

#include <fmt/format.h>

namespace Journey {

using namespace Engine;

namespace {

using Nodes = std::vector<Ref<Transform>>;

// Keeps the order of the nodes, so that a step such as #2 counts only active ones. A node that is
// itself on but lies under an inactive parent is dropped too.
Nodes ActiveOf(Nodes nodes)
{
    std::erase_if(nodes, [](Ref<Transform> node) { return !node->sceneObject()->activeInHierarchy(); });
    return nodes;
}

Nodes Roots()
{
    std::vector<Ref<Scene>> scenes = Scenes::loaded();
    // The persistent scene goes last, so its roots are searched after those of the loaded scenes
    // and count last for a first step such as #-1.
    scenes.push_back(Scenes::persistent());
    Nodes roots;
    for (const Ref<Scene> scene : scenes) {
        std::ranges::transform(scene->roots(), std::back_inserter(roots), [](auto root) { return root->transform(); });
    }
    return ActiveOf(roots);
}

std::string ShownText(const Label& label)
{
    return label.richText() ? RichText::Strip(label.text()) : label.text();
}

bool Matches(const Transform& node, std::string_view step)
{
    // A text step looks at the label on this very node and needs the whole text to be equal, as
    // shown without its markup.
    if (step.starts_with('=')) {
        const Ref<Label> label = node.GetComponent<Label>();
        return label && ShownText(*label) == step.substr(1);
    }
    // A copy is called "Name(Clone)", and a window "Template [Id]".
    const std::string& name = node.name();
    return name == step || name == fmt::format("{}(Clone)", step) || name.ends_with(fmt::format("[{}]", step));
}

/// Follows the steps from each of `level` and what lies below, the nearest first.
Ref<Transform> Follow(Nodes level, std::span<const std::string> steps)
{
    // The last step ends the search at its node; an earlier one hands the remaining steps to the
    // node's active children. Null therefore means that this branch failed, and the caller may
    // still try another.
    const auto goOn = [&](Ref<Transform> node) {
        return steps.size() == 1 ? node : Follow(ActiveOf(node->children()), steps.subspan(1));
    };
    const std::string_view step = steps.front();
    if (step.starts_with('#')) {
        // Counts from 1, or from the end when negative: of three nodes, #1 gives index 0 and #-1
        // gives 3 - 1 = 2. Zero or an unreadable number gives -1, which becomes a huge size_t and
        // fails the bounds check below. Only this level is counted, never what lies below it.
        const int32_t number = Text::ParseInt32(step.substr(1)).value_or(0);
        const auto index = static_cast<size_t>(number < 0 ? std::ssize(level) + number : number - 1);
        return index < level.size() ? goOn(level[index]) : nullptr;
    }
    for (size_t index = 0; index < level.size(); ++index) {
        if (const Ref<Transform> found = Matches(*level[index], step) ? goOn(level[index]) : nullptr) {
            return found;
        }
        // Appending to the list being walked puts children after the whole current level, which
        // makes the nearest match win. The loop goes by index because growth may move the elements
        // and would invalidate iterators.
        std::ranges::copy(ActiveOf(level[index]->children()), std::back_inserter(level));
    }
    return nullptr;
}

/// Why a touch at that point would not work the node; null when it would.
Value ObstacleTo(Transform& node, Vector2 point)
{
    if (!Rect({}, Screen::size()).Contains(point)) {
        return "it is off the screen";
    }
    if (Mask::Hides(node, point)) {
        return "it is behind a mask";
    }
    const Ref<SceneObject> hit = EventSystem::current() ? EventSystem::Raycast(point) : nullptr;
    if (!hit) {
        return "nothing takes a touch there";
    }
    const Ref<SceneObject> handler = EventSystem::FindHandler<ClickHandler>(node.sceneObject());
    // A decoration lets the touch through to what it lies on, which is as good.
    const bool isOnNode = hit->transform()->IsChildOf(&node) || node.IsChildOf(hit->transform());
    // When the touch hits something outside the node, what counts is whether both lead to the same
    // click handler: a label and the plate beside it in one button do. Without a handler, or with
    // a hit inside the node, lying one within the other is enough.
    const bool isReached = handler && !hit->transform()->IsChildOf(&node)
                               ? EventSystem::FindHandler<ClickHandler>(hit) == handler
                               : isOnNode;
    if (!isReached) {
        return "a touch there lands on " + hit->transform()->path();
    }
    // The control is sought on the handler's object, since the node may be just a part of it, such
    // as a button's label. Where there is no control, nothing can be switched off.
    const Ref<Control> control = (handler ? handler : node.sceneObject())->GetComponent<Control>();
    return control && !control->isUsable() ? Value("it is not interactable") : Value();
}

std::pair<const Type&, const Member&> FindMember(std::string_view name)
{
    // Splits at the last dot, so a class name may itself hold dots: "A.B.c" is member "c" of
    // "A.B". A missing dot, an unknown class and an unknown member all end in the same exception.
    const size_t dot = name.rfind('.');
    const Type* type = dot == std::string_view::npos ? nullptr : Types::Find(name.substr(0, dot));
    const Member* member = type ? type->FindMember(name.substr(dot + 1)) : nullptr;
    if (!member) {
        throw std::invalid_argument(fmt::format("no class has registered '{}'", name));
    }
    return {*type, *member};
}

/// Objects cannot leave the process, so they are told by name.
Value WithNames(Value value)
{
    // Lists and maps are walked to any depth, and a null object becomes a null value. The keys of
    // a map stay as they are.
    if (value.isObject()) {
        return value.AsObject() ? Value(value.AsObject()->name()) : Value();
    }
    if (value.isList()) {
        std::ranges::transform(value.AsList(), value.AsList().begin(), WithNames);
    } else if (value.isMap()) {
        for (Value::Entry& entry : value.AsMap()) {
            entry.value = WithNames(entry.value);
        }
    }
    return value;
}

} // namespace

Ref<Transform> FindNode(std::string_view path)
{
    // A text may hold slashes, so it is always the last step.
    const size_t text = path.starts_with('=') ? 0 : path.find("/=");
    // For "Shop/=1/2", the cut is at 4: "Shop" is split as names and "=1/2" is added whole below.
    // Without a text, the cut is npos and the whole path is split.
    std::vector<std::string> steps = Text::Split(path.substr(0, text), '/', Text::EmptyPieces::Drop);
    if (text != std::string_view::npos) {
        steps.emplace_back(path.substr(path.find('=', text)));
    }
    return steps.empty() ? nullptr : Follow(Roots(), steps);
}

Value DescribeNode(Transform& node)
{
    Value description = Value::Map{{"children", ActiveOf(node.children()).size()}};
    if (const Ref<Label> label = node.GetComponentInChildren<Label>()) {
        description.Set("text", ShownText(*label));
    }
    const Ref<Canvas> canvas = Canvas::RootOf(node);
    // Only a rect on a canvas has a place on the screen, so x, y and scale are left out otherwise;
    // the obstacle is set either way.
    if (const auto* rect = node.As<RectTransform>(); rect && canvas) {
        const Vector2 center = rect->LocalToScreen(rect->rect().center());
        description.Set("x", center.x);
        description.Set("y", center.y);
        description.Set("scale", canvas->scaleFactor());
        description.Set("obstacle", ObstacleTo(node, center));
    } else {
        description.Set("obstacle", "it is not on a canvas");
    }
    return description;
}

Value TappableNodes()
{
    Value found = Value::List{};
    Nodes level = Roots();
    for (size_t index = 0; index < level.size(); ++index) {
        Transform& node = *level[index];
        // The children are queued before the checks below, so a node that is passed over does not
        // hide tappable ones under it. The reference to the node stays good as the list grows,
        // since it refers to the transform and not to the list's element.
        std::ranges::copy(ActiveOf(node.children()), std::back_inserter(level));
        const auto* rect = node.As<RectTransform>();
        // Only the node that handles the click itself is listed, so a button does not appear again
        // for each label or picture in it.
        if (!rect || !Canvas::RootOf(node) ||
            EventSystem::FindHandler<ClickHandler>(node.sceneObject()) != node.sceneObject()) {
            continue;
        }
        const Vector2 center = rect->LocalToScreen(rect->rect().center());
        if (ObstacleTo(node, center).isNull()) {
            Value place = Value::Map{{"path", node.path()}, {"x", center.x}, {"y", center.y}};
            if (const Ref<Label> label = node.GetComponentInChildren<Label>()) {
                place.Set("text", ShownText(*label));
            }
            found.Add(std::move(place));
        }
    }
    return found;
}

Value ReadMember(Transform& node, std::string_view name)
{
    const auto [type, member] = FindMember(name);
    Component* component = node.sceneObject()->FindComponent(type);
    if (!component) {
        throw std::invalid_argument(fmt::format("{} has no {}", node.path(), type.name()));
    }
    return WithNames(member.Get(*component));
}

Value CallMember(Transform& node, std::string_view name, std::span<const Value> arguments)
{
    const auto [type, member] = FindMember(name);
    Component* component = node.sceneObject()->FindComponent(type);
    if (!component) {
        throw std::invalid_argument(fmt::format("{} has no {}", node.path(), type.name()));
    }
    return WithNames(member.Call(*component, arguments));
}

Value CallStatic(std::string_view name, std::span<const Value> arguments)
{
    const Member& member = FindMember(name).second;
    // There is no instance to pass, hence the empty first argument. For a member that is not a
    // method, the arguments are ignored.
    return WithNames(member.kind == Member::Kind::Method ? member.Call({}, arguments) : member.Get());
}

namespace {

// Windows are told by the name of their class, so that the runner needs no header of the game.
bool IsWindow(const Behaviour& behaviour)
{
    return std::ranges::any_of(behaviour.GetType().lineage(),
                               [](const Type* type) { return type->name() == "Window"; });
}

} // namespace

Ref<Behaviour> WindowOf(const Transform& node)
{
    // Starts at the node itself and climbs, so the innermost window wins where one lies within
    // another.
    for (Ref<Transform> at = node.transform(); at; at = at->parent()) {
        for (const Ref<Behaviour> behaviour : at->sceneObject()->GetComponents<Behaviour>()) {
            if (IsWindow(*behaviour)) {
                return behaviour;
            }
        }
    }
    return nullptr;
}

Value OpenWindows()
{
    Value names = Value::List{};
    for (const Ref<Behaviour> behaviour : Scenes::FindComponents<Behaviour>()) {
        if (IsWindow(*behaviour)) {
            names.Add(behaviour->name());
        }
    }
    return names;
}

} // namespace Journey
