/*
 * Runs debug console commands that show or hide overlays, print scene trees and inspect one chosen
 * object. The select command keeps a Transform in a Selection service and the object dump reads it
 * back, so a selection has to exist before that dump prints more than a notice. Both dumps gather
 * their lines in a DumpText, which logs the whole text once at scope exit. The scene dump and the
 * search for copies walk the same scene list. The two overlay commands reuse what already exists
 * and create something only when asked to enable it.
 */
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "engine/core/types/Member.h"
#include "engine/core/types/Type.h"
#include "engine/render/Screen.h"
#include "engine/render/materials/Material.h"
#include "engine/render/materials/PropertyId.h"
#include "engine/render/materials/Shader.h"
#include "engine/render/renderers/Renderer.h"
#include "engine/render/textures/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Transform.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/console/DebugConsoleWindow.h"
#include "game/tools/console/ConsoleCommands.h"
#include "kit/base/logging/LogFile.h"
#include "kit/base/runtime/scene/BehaviourCallbacks.h"
#include "kit/base/runtime/scene/Hierarchy.h"
#include "kit/base/runtime/singletons/Root.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/core/assets/bundles/ABMApi.h"

#include <fmt/format.h>

namespace TansyGame {

namespace {

struct Selection {
    // Null until the first successful select; a failed lookup leaves the earlier choice in place.
    Ref<Transform> current;
};

/// Logs what a dump has gathered when it ends, even when it ends by an error.
class DumpText {
public:
    DumpText() = default;
    // A copy would log the same text again from its own destructor, so copying is ruled out.
    DumpText(const DumpText&) = delete;
    DumpText& operator=(const DumpText&) = delete;
    ~DumpText() { ULogFile::sharedInstance().Log(m_text); }

    template <class... Args>
    void Line(fmt::format_string<Args...> format, Args&&... args)
    {
        m_text += fmt::format(format, std::forward<Args>(args)...);
        // Each call ends with one newline, so an empty format gives a blank separator line.
        m_text += '\n';
    }

private:
    std::string m_text;
};

std::string_view TruthText(bool value)
{
    return value ? "True" : "False";
}

std::string ValueText(const Value& value)
{
    return value.isNull() ? "null" : value.ToString();
}

// Only the kind of the shape is looked at, so integers print as Int32 and reals as Single. Enum,
// Reference and Struct use the name of their own type, or Object when the shape carries none.
std::string_view ShapeName(const Member& member)
{
    if (!member.shape) {
        return "Object";
    }
    switch (member.shape->kind) {
    case Shape::Kind::Bool:
        return "Boolean";
    case Shape::Kind::Integer:
        return "Int32";
    case Shape::Kind::Real:
        return "Single";
    case Shape::Kind::String:
        return "String";
    case Shape::Kind::Enum:
    case Shape::Kind::Reference:
    case Shape::Kind::Struct:
        return member.shape->type ? std::string_view(member.shape->type().name()) : "Object";
    case Shape::Kind::List:
        return "List";
    case Shape::Kind::Map:
        return "Map";
    case Shape::Kind::Other:
        break;
    }
    return "Object";
}

/// The members that the component's classes registered, the root class's first.
void DumpMembers(DumpText& dump, Component& component)
{
    const Instance instance(component);
    // The kind is the outer loop, so the fields of the whole lineage come out before the first
    // property.
    for (const Member::Kind kind : {Member::Kind::Field, Member::Kind::Property}) {
        for (const Type* type : component.GetType().lineage()) {
            for (const Member& member : type->members()) {
                if (member.kind != kind || member.isStatic || !member.canRead()) {
                    continue;
                }
                std::string value;
                try {
                    // The value is read into a local before Line is called, so a getter that
                    // throws leaves no half-written line in the dump.
                    value = ValueText(member.Get(instance));
                } catch (const std::exception&) {
                    // A member that cannot be read now is left out, and the dump goes on.
                    continue;
                }
                dump.Line("        {}: {}, {} = {}", kind == Member::Kind::Field ? "Field" : "Property",
                          ShapeName(member), member.name, value);
            }
        }
    }
}

std::string VectorText(const Vector4& v)
{
    // Three decimals per component: (1, 0.5, 0, 1) becomes (1.000, 0.500, 0.000, 1.000).
    return fmt::format("({:.3f}, {:.3f}, {:.3f}, {:.3f})", v.x, v.y, v.z, v.w);
}

void DumpMaterials(DumpText& dump, Renderer& renderer)
{
    dump.Line("");
    dump.Line("    Materials on {}:", renderer.GetType().name());
    for (const Ref<Material>& material : renderer.sharedMaterials()) {
        // Empty material slots are passed over without a line.
        if (!material) {
            continue;
        }
        dump.Line("        name = '{}'", material->name());
        const Ref<Shader> shader = material->shader();
        // A material without a shader gets just its name line, because the property list below
        // comes from the shader.
        if (!shader) {
            continue;
        }
        std::string keywords;
        for (const std::string& keyword : material->keywords()) {
            // The separator goes in front of later entries only, so keywords A and B give A;B.
            keywords += keywords.empty() ? keyword : ";" + keyword;
        }
        dump.Line("            shader = '{}'", shader->name());
        dump.Line("            renderQueue = '{}'", material->renderQueue());
        dump.Line("            enableInstancing = '{}'", TruthText(Application::profile().supportsInstancing));
        dump.Line("            passCount = '{}'", 1);
        dump.Line("            shaderKeywords = '{}'", keywords);
        for (const ShaderProperty& property : shader->source().properties) {
            const std::string& name = PropertyName(property.id);
            // These defaults stay for whatever the switch does not fill in. Int and Matrix change
            // the label but read no value, so an Int property prints '--'.
            std::string text = "--";
            std::string_view kind = "Other";
            switch (property.type) {
            case PropertyType::Float:
                kind = "Float";
                text = fmt::format("{}", material->GetFloat(property.id));
                break;
            case PropertyType::Vector:
                kind = "Vector";
                text = VectorText(material->GetVector(property.id));
                break;
            case PropertyType::Texture: {
                kind = "Texture";
                const Ref<Texture> texture = material->GetTexture(property.id);
                // A 256 by 128 texture named Bark prints as ( Bark, 256x128, RGBA32 ).
                text = texture ? fmt::format("( {}, {}x{}, {} )", texture->name(), texture->width(), texture->height(),
                                             "RGBA32")
                               : "null";
                break;
            }
            case PropertyType::Int:
                kind = "Int";
                break;
            case PropertyType::Matrix:
                kind = "Matrix";
                break;
            }
            dump.Line("            {} {} = '{}'", kind, name, text);
        }
    }
}

/// The loaded scenes, with the one that outlasts loads, whose objects a tester looks for as well.
std::vector<Ref<Scene>> AllScenes()
{
    std::vector<Ref<Scene>> scenes = Scenes::loaded();
    // The persistent scene goes last, so among matches at the same depth FindCopy prefers one from
    // a loaded scene.
    if (const Ref<Scene> persistent = Scenes::persistent()) {
        scenes.push_back(persistent);
    }
    return scenes;
}

/// A copy is named "Name(Clone)", and a window "Template [Id]": a tester types the name they come from.
Ref<Transform> FindCopy(std::string_view name)
{
    // Serves as the queue of a breadth-first search: all roots go in first and children are
    // appended behind them, so the match nearest to a root wins.
    std::vector<Ref<Transform>> level;
    for (const Ref<Scene>& scene : AllScenes()) {
        for (const Ref<SceneObject>& root : scene->roots()) {
            level.push_back(root->transform());
        }
    }
    // The loop goes by index because the vector grows inside it, and push_back may invalidate
    // iterators.
    for (size_t i = 0; i < level.size(); ++i) {
        const Ref<SceneObject> object = level[i]->sceneObject();
        // Skipping an inactive object also skips its subtree, as its children are never queued.
        if (!object->activeInHierarchy()) {
            continue;
        }
        const std::string_view found = object->name();
        // The prefix test has to come first, since substr throws when the offset lies beyond the
        // end. For "Door", both "Door(Clone)" and "Door [3]" match, while plain "Door" and
        // "DoorFrame(Clone)" do not.
        if (found.starts_with(name) &&
            (found.substr(name.size()) == "(Clone)" || found.substr(name.size()).starts_with(" ["))) {
            return level[i];
        }
        for (const Ref<Transform>& child : level[i]->children()) {
            level.push_back(child);
        }
    }
    return nullptr;
}

Ref<SceneObject> LoadProfiler()
{
    // Returns null when the template does not load, and the caller then shows nothing.
    const Ref<SceneObject> source = Resources::Load<SceneObject>(ConsoleCommands::kProfilerTemplate);
    if (!source) {
        return nullptr;
    }
    const Ref<SceneObject> made = Clone(source);
    made->SetName(std::string(ConsoleCommands::kProfilerName));
    Scenes::KeepAcrossLoads(made);
    made->SetActive(true);
    return made;
}

} // namespace

Ref<Transform> ConsoleCommands::currentSelectGO()
{
    return Service<Selection>().current;
}

// Switches the overlays that are already there, together with their canvas, and loads the profiler
// only when no canvas was found and enable is true.
void ConsoleCommands::app_debug_monitor(bool enable)
{
    Ref<Canvas> canvas;
    // Inactive objects must be included: overlays hidden by an earlier call would otherwise be
    // missed, and enabling would load a second profiler.
    for (const Ref<ProfilerOverlay>& overlay : Scenes::FindComponents<ProfilerOverlay>(Inactive::Include)) {
        // An overlay whose component is switched off is left alone and does not count as found.
        if (!overlay->enabled()) {
            continue;
        }
        if (!canvas) {
            canvas = overlay->sceneObject()->GetComponentInParent<Canvas>(Inactive::Include);
        }
        overlay->sceneObject()->SetActive(enable);
    }
    // Overlays under an inactive canvas would stay hidden, so its object is switched along with
    // theirs.
    if (canvas) {
        canvas->sceneObject()->SetActive(enable);
        return;
    }
    // With nothing on screen there is nothing to hide, so no profiler is loaded for a disable.
    if (!enable) {
        return;
    }
    if (const Ref<SceneObject> made = LoadProfiler()) {
        for (const Ref<ProfilerOverlay>& overlay : made->GetComponentsInChildren<ProfilerOverlay>(Inactive::Include)) {
            // Enabled overlays may sit on inactive objects inside the copy, so each one's object
            // is activated as well.
            if (overlay->enabled()) {
                overlay->sceneObject()->SetActive(true);
            }
        }
    }
}

void ConsoleCommands::app_debug_bundles(bool enable)
{
    // The view is found again by its name under the root, so lookup and creation must use the same
    // constant.
    if (const Ref<Transform> shown = Root::Child(kBundleViewName)) {
        shown->sceneObject()->SetActive(enable);
        return;
    }
    if (!enable) {
        return;
    }
    const Ref<SceneObject> view = SceneObject::Create(std::string(kBundleViewName));
    if (const Ref<Transform> root = Root::root()) {
        view->transform()->SetParent(root);
    }
    // The lower part of the screen stays free for the console that opened it.
    view->AddComponent<BehaviourCallback_OnGUI>()->onGUI.Add(view, [](const Ref<SceneObject>&) {
        const auto width = static_cast<float>(Screen::width());
        const auto height = static_cast<float>(Screen::height());
        // The screen size is read on each call, so the area follows a resize. At 1920 by 1080 the
        // view covers the top 648 pixels.
        ABMApi::OnEditorGUI({0, 0, width, height * 0.6F});
    });
}

void ConsoleCommands::app_debug_dump_scene()
{
    DumpText dump;
    const Ref<Scene> active = Scenes::active();
    dump.Line("Dump Active Scene: {}, loaded: {}", active ? active->path() : std::string(),
              TruthText(static_cast<bool>(active)));
    for (const Ref<Scene>& scene : AllScenes()) {
        for (const Ref<SceneObject>& root : scene->roots()) {
            // Only roots are tested: an inactive root is dropped with its subtree, while inactive
            // objects below an active root are still listed.
            if (!root->activeSelf()) {
                continue;
            }
            dump.Line("");
            // Walks the tree depth first with an explicit stack instead of recursion; the number
            // beside each Transform is its depth and sets the indent, four spaces a level.
            std::vector<std::pair<Ref<Transform>, size_t>> stack{{root->transform(), 0}};
            while (!stack.empty()) {
                // The entry is copied before pop_back destroys it.
                const auto [transform, depth] = stack.back();
                stack.pop_back();
                dump.Line("{}{}", std::string(depth * 4, ' '), transform->sceneObject()->name());
                const std::vector<Ref<Transform>> children = transform->children();
                // Children are pushed last to first so that the first is popped next. For A with
                // children B and C the output is A, B, everything under B, then C.
                for (auto child = children.rbegin(); child != children.rend(); ++child) {
                    stack.emplace_back(*child, depth + 1);
                }
            }
        }
    }
}

void ConsoleCommands::app_debug_go_select(std::string_view path)
{
    // A reference into the service, so the assignment further down changes the selection that
    // other commands see.
    Ref<Transform>& selected = Service<Selection>().current;
    Ref<Transform> candidate;
    // Tries the path as given, then falls back to the search for copies. That search compares
    // single names, so a path with a slash skips it.
    const auto findGlobal = [&] {
        const Ref<SceneObject> found = Scenes::Find(path);
        if (found) {
            return found->transform();
        }
        return Text::Contains(path, "/") ? nullptr : FindCopy(path);
    };
    if (!selected) {
        candidate = path.empty() ? nullptr : findGlobal();
    } else {
        // At a root the parent is null, and the text then goes on to the ordinary lookup below.
        if (path == "../" || path == "..\\") {
            candidate = selected->parent();
        }
        if (!candidate && !path.empty()) {
            // A leading dash makes the path relative to the selection: "-Body/Head" looks for
            // Body/Head under it. Without a selection the dash gets no special treatment.
            candidate = path.starts_with('-') ? selected->Find(path.substr(1)) : findGlobal();
        }
    }
    if (candidate) {
        selected = candidate;
        return;
    }
    // Reached when nothing new was selected: a non-empty path is reported as not found, and an
    // empty one asks for the current selection.
    if (!path.empty()) {
        ULogFile::sharedInstance().Log("Target SceneObject can't be found at path: '{0}'", path);
    } else if (selected) {
        ULogFile::sharedInstance().Log("Current SceneObject: '{0}'", EngineUtils::GetHierarchyPath(selected));
    } else {
        ULogFile::sharedInstance().Log("Current SceneObject is null.");
    }
}

void ConsoleCommands::app_debug_go_dump()
{
    const Ref<Transform> selected = currentSelectGO();
    if (!selected) {
        ULogFile::sharedInstance().Log("no sceneobject has been selected.");
        return;
    }
    // Created after the check above, so a call without a selection logs just the notice and no
    // empty dump.
    DumpText dump;
    const Ref<SceneObject> object = selected->sceneObject();
    dump.Line("Dump components on SceneObject '{}':", EngineUtils::GetHierarchyPath(selected));
    dump.Line("");
    dump.Line("tag: {}", object->tag());
    dump.Line("layer: {}", object->layer());
    dump.Line("activeSelf: {}", TruthText(object->activeSelf()));
    dump.Line("activeInHierarchy: {}", TruthText(object->activeInHierarchy()));
    for (Component* component : object->components()) {
        dump.Line("");
        dump.Line("    Component: {}:", component->GetType().name());
        DumpMembers(dump, *component);
    }
    // Materials follow after all components, and only for the one renderer that GetComponent
    // returns.
    if (const Ref<Renderer> renderer = object->GetComponent<Renderer>()) {
        DumpMaterials(dump, *renderer);
    }
}

} // namespace TansyGame
