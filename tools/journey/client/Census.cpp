#include "journey/client/Census.h"

#include "engine/assets/Bundle.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Object.h"
#include "engine/core/Service.h"
#include "engine/core/Text.h"
#include "engine/core/types/Member.h"
#include "engine/entities/EntityWorlds.h"
#include "engine/entities/Jobs.h"
#include "engine/render/Screen.h"
#include "engine/render/textures/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/canvas/CanvasModifiers.h"
#include "engine/ui/controls/Control.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/images/Image.h"
#include "engine/ui/text/Label.h"
#include "game/guides/RedPointSystem.h"
#include "game/ui/widgets/UIText.h"
#include "game/units/Unit.h"
#include "journey/client/Measures.h"
#include "journey/client/Nodes.h"
#include "kit/core/gfx/particles/VFXParticleSystemPool.h"
#include "kit/core/lua/LuaTasker.h"
#include "kit/core/lua/state/LuaDiagnostics.h"

#include <fmt/format.h>
#include <malloc.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define JOURNEY_SANITIZED_HEAP 1
#endif
#endif

namespace Journey {

using namespace Engine;

namespace {

/// What the scripts hold once their garbage is collected, in KiB; the collection also frees it for the heap's count.
int64_t LuaKiB()
{
    using OrvenKit::LuaBinder::LUA_GC;
    const OrvenKit::NativeLuaState L = OrvenKit::LuaTasker::GetLuaMainThread();
    if (!L) {
        return 0;
    }
    OrvenKit::LuaBinder::GC(L, LUA_GC::Collect);
    return OrvenKit::LuaBinder::GC(L, LUA_GC::Count);
}

/// What the allocator has handed out and not had back, large blocks that it maps on their own included (which of them
/// it maps hangs on the sizes freed before), and leaving out the journey's own record of frame times.
int64_t HeapBytesInUse()
{
#ifdef JOURNEY_SANITIZED_HEAP
    const auto inUse = static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 figures = mallinfo2();
    const auto inUse = static_cast<int64_t>(figures.uordblks + figures.hblkhd);
#endif
    return inUse - static_cast<int64_t>(FrameTimeBytes());
}

int64_t ResidentKiB()
{
    // The second number of statm is the resident size in pages.
    int64_t pages = 0;
    int64_t resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE) / 1024;
}

Value ThreadsByName()
{
    std::map<std::string, int64_t> counts;
    for (const std::filesystem::directory_entry& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        ++counts[name];
    }
    Value::Map byName;
    for (const auto& [name, count] : counts) {
        byName.push_back({name, count});
    }
    return byName;
}

int64_t EntityCount()
{
    int64_t count = 0;
    for (const Shared<EntityWorld>& world : Service<EntityWorlds>().All()) {
        count += world->entityCount();
    }
    return count;
}

/// The open bundles by name, for a journey to tell which one a count more is; a name that two share counts both.
Value BundlesByName()
{
    std::map<std::string, int64_t> counts;
    for (const Ref<Bundle>& bundle : Bundle::All()) {
        ++counts[bundle->name()];
    }
    Value::Map byName;
    for (const auto& [name, count] : counts) {
        byName.push_back({name, count});
    }
    return byName;
}

Value ObjectsByType()
{
    std::map<std::string, int64_t> counts;
    for (const Ref<Object>& object : Objects::All(TypeOf<Object>())) {
        ++counts[object->GetType().name()];
    }
    Value::Map byType;
    for (const auto& [name, count] : counts) {
        byType.push_back({name, count});
    }
    return byType;
}

/// The spare particle systems that rebuilt effects draw from. The stock grows as effects are made and gives back what
/// lies above twice its water level, so its size is a matter of what was played, within that bound.
Value ParticleStock()
{
    using OrvenKit::Gfx::VFXParticleSystemPool;
    const Ref<VFXParticleSystemPool> pool = VFXParticleSystemPool::TryGet();
    std::map<std::string, int64_t> counts;
    int64_t spares = 0;
    if (pool) {
        for (const Ref<Transform>& spare : pool->transform()->children()) {
            ++spares;
            const Ref<SceneObject> object = spare->sceneObject();
            ++counts[object->GetType().name()];
            for (const Component* component : object->components()) {
                ++counts[component->GetType().name()];
            }
        }
    }
    Value::Map byType;
    for (const auto& [name, count] : counts) {
        byType.push_back({name, count});
    }
    return Value::Map{
        {"count", spares},
        {"most", pool ? int64_t{2} * pool->waterLevelFreeCount() : int64_t{0}},
        {"objectsByType", std::move(byType)},
    };
}

/// "scene:root/child/object", with a star for one that is inactive; a free-standing object by its name alone.
std::string PlaceOf(Object& object)
{
    auto* component = object.As<Component>();
    const Ref<SceneObject> sceneObject =
        component ? component->sceneObject() : Ref<SceneObject>(object.As<SceneObject>());
    if (!sceneObject) {
        return object.name();
    }
    std::string path;
    for (Ref<Transform> node = sceneObject->transform(); node; node = node->parent()) {
        path = path.empty() ? node->name() : node->name() + "/" + path;
    }
    const Ref<Scene> scene = sceneObject->scene();
    return fmt::format("{}:{}{}", scene ? scene->path() : "", path, sceneObject->activeInHierarchy() ? "" : "*");
}

/// A full stop, a comma, a dash or a bracket, of Latin or of the ideographs' own forms, which goes with the word that
/// it follows and makes no letter of it.
bool IsPunctuation(char32_t character)
{
    if (character < 0x80) {
        return std::ispunct(static_cast<int>(character)) != 0;
    }
    return (character >= 0x2010 && character <= 0x205E) || (character >= 0x3000 && character <= 0x303F) ||
           (character >= 0xFF01 && character <= 0xFF0F) || (character >= 0xFF1A && character <= 0xFF20) ||
           (character >= 0xFF3B && character <= 0xFF40) || (character >= 0xFF5B && character <= 0xFF65);
}

/// A screen's pixel of rounding is no fault.
constexpr float kScreenTolerance = 1;

/// Sets what the label reads and how its text fits its box, and gives where the text lies in the node.
Rect DescribeText(Label& label, Value& entry)
{
    entry.Set("text", label.richText() ? RichText::Strip(label.text()) : label.text());
    if (const auto* text = label.As<TansyGame::UIText>(); text && text->textID() >= 0) {
        entry.Set("textId", text->textID());
    }
    const Rect box = label.rectTransform()->rect();
    entry.Set("boxWidth", box.width);
    entry.Set("boxHeight", box.height);
    const TextLayout& laid = label.layout();
    const std::vector<TextLayout::Line>& lines = laid.lines();
    const bool isEmpty = std::ranges::all_of(lines, [](const TextLayout::Line& line) { return line.box.width <= 0; });
    entry.Set("truncated", lines.empty() || lines.back().end < laid.glyphs().size());
    entry.Set("lines", static_cast<int64_t>(lines.size()));
    if (lines.size() > 1) {
        // What a wrapped text leaves on its last line: a lone short word there reads as cut off, its full stop or
        // not. The glyphs' offsets are into the label's text, but for the rare one that shows another.
        const std::string& source = label.text();
        int64_t words = 0;
        int64_t letters = 0;
        bool inWord = false;
        for (size_t i = lines.back().begin; i < lines.back().end; ++i) {
            const TextLayout::Glyph& glyph = laid.glyphs()[i];
            if (glyph.isSpace || glyph.isLineBreak) {
                inWord = false;
                continue;
            }
            words += inWord ? 0 : 1;
            inWord = true;
            size_t at = glyph.offset;
            const bool isMark = at < source.size() && IsPunctuation(Text::DecodeNext(source, at));
            letters += glyph.startsCluster && !isMark ? 1 : 0;
        }
        entry.Set("lastLineWords", words);
        entry.Set("lastLineLetters", letters);
        // And what it reads, for the rules that take the line whole.
        const auto offsetOf = [&](size_t glyph) {
            return glyph < laid.glyphs().size() ? std::min<size_t>(laid.glyphs()[glyph].offset, source.size())
                                                : source.size();
        };
        const size_t from = offsetOf(lines.back().begin);
        const std::string lastLine = source.substr(from, std::max(from, offsetOf(lines.back().end)) - from);
        entry.Set("lastLine", label.richText() ? RichText::Strip(lastLine) : lastLine);
    }
    if (isEmpty) {
        entry.Set("width", 0.0);
        entry.Set("height", 0.0);
        return box;
    }
    Vector2 low(Math::kInfinity, Math::kInfinity);
    Vector2 high(-Math::kInfinity, -Math::kInfinity);
    for (const TextLayout::Line& line : lines) {
        low = {std::min(low.x, line.box.x), std::min(low.y, line.box.y)};
        high = {std::max(high.x, line.box.xMax()), std::max(high.y, line.box.yMax())};
    }
    // The last line's box reaches below its glyphs by what sets it apart from a next line.
    const float margin = lines.back().box.height - lines.back().textSize * laid.scale();
    const Rect ink = Rect::MinMax(low.x, low.y + margin, high.x, high.y);
    entry.Set("width", ink.width);
    entry.Set("height", ink.height);
    return ink;
}

/// How light a colour looks, from 0 for black to 1 for white.
float Lightness(Color color)
{
    return 0.2126F * color.r + 0.7152F * color.g + 0.0722F * color.b;
}

/// A picture as it lies on the screen, in the order in which the pictures are drawn.
struct Surface {
    size_t drawn = 0;
    Rect onScreen;
    const Image* image = nullptr;
};

/// Numbers the active nodes below `node` in the order of drawing, and keeps the pictures that show something.
void ListDrawn(Transform& node, std::map<const Transform*, size_t>& order, std::vector<Surface>& surfaces)
{
    const size_t drawn = order.size();
    order[&node] = drawn;
    auto* rect = node.As<RectTransform>();
    if (const Ref<Image> image = node.GetComponent<Image>();
        rect && image && image->enabled() && image->sprite() && image->color().a > 0.5F) {
        surfaces.push_back({drawn, rect->screenRect(), image.get()});
    }
    for (const Ref<Transform> child : node.children()) {
        if (child->sceneObject()->activeInHierarchy()) {
            ListDrawn(*child, order, surfaces);
        }
    }
}

/// The picture drawn last before the node under the point: what the node is seen on.
const Image* SurfaceUnder(size_t drawn, Vector2 point, const std::vector<Surface>& surfaces)
{
    const Image* under = nullptr;
    for (const Surface& surface : surfaces) {
        if (surface.drawn >= drawn) {
            break;
        }
        if (surface.onScreen.Contains(point)) {
            under = surface.image;
        }
    }
    return under;
}

/// Sets how the label's face is drawn: how light it is, whether an outline rings it, and at what size it shows.
void DescribeInk(Label& label, Value& entry)
{
    entry.Set("lightness", static_cast<double>(Lightness(label.color())));
    const Member* outline = label.GetType().FindMember("outlineWidth");
    entry.Set("outlined", outline != nullptr && outline->Get(Instance(label)).AsReal() > 0);
    entry.Set("shownSize", static_cast<double>(label.fontSize() * label.layout().scale()));
}

/// The sibling indexes from the root down to the node.
std::vector<int32_t> PlaceInTree(const Transform& node)
{
    std::vector<int32_t> place;
    for (Ref<Transform> at = node.transform(); at; at = at->parent()) {
        place.push_back(at->siblingIndex());
    }
    std::ranges::reverse(place);
    return place;
}

/// Which window is drawn over the point: the hit's, when it comes after the node's own in the tree.
Ref<Behaviour> WindowOver(const Transform& node, const Behaviour* own, Vector2 point)
{
    const Ref<SceneObject> hit = EventSystem::current() ? EventSystem::Raycast(point) : nullptr;
    const Ref<Behaviour> over = hit ? WindowOf(*hit->transform()) : nullptr;
    if (!over || over == own) {
        return nullptr;
    }
    return PlaceInTree(*over->transform()) > PlaceInTree(own ? *own->transform() : node) ? over : nullptr;
}

/// What the tree of badges holds; nothing before a login has made it.
Value Badges()
{
    using TansyGame::RedPointSystem;
    const RedPointSystem::Sizes sizes =
        RedPointSystem::valid() ? RedPointSystem::sharedInstance().sizes() : RedPointSystem::Sizes{};
    return Value::Map{
        {"nodes", int64_t{sizes.nodes}},           {"byId", int64_t{sizes.byId}},
        {"childLinks", int64_t{sizes.childLinks}}, {"parentLinks", int64_t{sizes.parentLinks}},
        {"queued", int64_t{sizes.queued}},
    };
}

} // namespace

Value DescribeLayout(Transform& root)
{
    Value found = Value::List{};
    const Rect screen({}, Screen::size());
    const Ref<Behaviour> window = WindowOf(root);
    // What the labels are seen on may lie outside the branch that is asked for: the pictures of the whole window, or of
    // the whole tree outside any, are looked at.
    Ref<Transform> drawnRoot = window ? window->transform() : Ref<Transform>(&root);
    while (!window && drawnRoot->parent()) {
        drawnRoot = drawnRoot->parent();
    }
    std::map<const Transform*, size_t> order;
    std::vector<Surface> surfaces;
    ListDrawn(*drawnRoot, order, surfaces);
    std::vector<Ref<Transform>> level{Ref<Transform>(&root)};
    for (size_t index = 0; index < level.size(); ++index) {
        Transform& node = *level[index];
        for (const Ref<Transform> child : node.children()) {
            if (child->sceneObject()->activeInHierarchy()) {
                level.push_back(child);
            }
        }
        auto* rect = node.As<RectTransform>();
        const Ref<Label> label = node.GetComponent<Label>();
        const bool isLabel = label && label->enabled();
        if (!rect || (!isLabel && !node.GetComponent<Control>())) {
            continue;
        }
        Value entry = Value::Map{{"path", node.path()}};
        const Rect seen = isLabel ? DescribeText(*label, entry) : rect->rect();
        const Vector2 low = rect->LocalToScreen(seen.min());
        const Vector2 high = rect->LocalToScreen(seen.max());
        const Vector2 middle = (low + high) / 2;
        entry.Set("x", middle.x);
        entry.Set("y", middle.y);
        const Rect onScreen = Rect::MinMax(std::min(low.x, high.x), std::min(low.y, high.y), std::max(low.x, high.x),
                                           std::max(low.y, high.y));
        const Rect inside = Rect::MinMax(std::max(onScreen.x, screen.x - kScreenTolerance),
                                         std::max(onScreen.y, screen.y - kScreenTolerance),
                                         std::min(onScreen.xMax(), screen.xMax() + kScreenTolerance),
                                         std::min(onScreen.yMax(), screen.yMax() + kScreenTolerance));
        const bool isWhole = inside.width >= onScreen.width && inside.height >= onScreen.height;
        const bool isNone = inside.width <= 0 || inside.height <= 0;
        entry.Set("onScreen", isWhole ? "all" : isNone ? "none" : "part");
        if (isLabel) {
            DescribeInk(*label, entry);
            if (const Image* under = SurfaceUnder(order[&node], middle, surfaces)) {
                entry.Set("surface", under->sprite()->name());
                entry.Set("surfaceLightness", static_cast<double>(Lightness(under->color())));
            }
        }
        const bool isMasked = Mask::Hides(node, middle);
        entry.Set("masked", isMasked);
        if (const Ref<Behaviour> over = isMasked ? nullptr : WindowOver(node, window.get(), middle)) {
            entry.Set("coveredBy", over->name());
        }
        found.Add(std::move(entry));
    }
    return found;
}

Value DescribeObjects(std::string_view typeName)
{
    Value places = Value::List{};
    for (const Ref<Object>& object : Objects::All(TypeOf<Object>())) {
        if (object->GetType().name() == typeName) {
            places.Add(PlaceOf(*object));
        }
    }
    return places;
}

Value TakeCensus()
{
    const int64_t luaKiB = LuaKiB();
    return Value::Map{
        {"luaKiB", luaKiB},
        {"residentKiB", ResidentKiB()},
        {"heapBytes", HeapBytesInUse()},
        {"threads", ThreadsByName()},
        {"threadPools", Value::Map{{Dispatcher::kWorkerThreadName, static_cast<int64_t>(Dispatcher::kMostWorkers)},
                                   {Jobs::kWorkerThreadName, Jobs::workerCount() - 1}}},
        {"bundles", static_cast<int64_t>(Bundle::All().size())},
        {"bundlesByName", BundlesByName()},
        {"entityWorlds", static_cast<int64_t>(Service<EntityWorlds>().All().size())},
        {"entities", EntityCount()},
        {"units", TansyGame::Unit::liveCount()},
        {"objects", static_cast<int64_t>(Objects::liveCount())},
        {"objectsByType", ObjectsByType()},
        {"particleStock", ParticleStock()},
        {"badges", Badges()},
    };
}

} // namespace Journey
