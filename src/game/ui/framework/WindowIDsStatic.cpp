/*
 * Creates the id objects of all windows, layers and groups by name and looks them up. One
 * Collections service owns the three lists, and the functions of the three namespaces read from
 * it. A window's accessor indexes its list by position, while the layer and group accessors search
 * by the object's current name. WindowSettings later fills in the ids' contents.
 */
#include "game/ui/framework/WindowIDsStatic.h"

#include "engine/core/Service.h"
#include "kit/base/logging/LogFile.h"

#include <algorithm>

namespace TansyGame {

namespace {

// Built from the same list as kWindowNames and in the same order, so k##Name is at once the index
// of a window's name and of its id in Collections::windows.
enum WindowIndex : size_t {
#define WINDOW_ID(Name) k##Name,
#include "game/net/WindowIDs.inc"
#undef WINDOW_ID
};

constexpr std::string_view kWindowNames[] = {
#define WINDOW_ID(Name) #Name,
#include "game/net/WindowIDs.inc"
#undef WINDOW_ID
};
// The order counts: the window manager creates one container per layer in this order, and searches
// for the focused window in it too.
constexpr std::string_view kLayerNames[] = {"BottomLayer", "MiddleLayer", "TopLayer", "HighestTopLayer",
                                            "PermanentLayer"};
constexpr std::string_view kGroupNames[] = {"MainGroup", "BattleGroup", "LoadingGroup", "LoginGroup", "Common"};

template <class Id>
std::vector<Ref<Id>> MakeIds(std::span<const std::string_view> names)
{
    std::vector<Ref<Id>> ids;
    for (const std::string_view name : names) {
        ids.emplace_back(Create<Id>())->SetName(name);
    }
    return ids;
}

struct Collections {
    // The members' initialisers have run before this body, so the windows already have their
    // names. Each class name starts as the id's own name, and WindowSettings::Apply may replace
    // it.
    Collections()
    {
        for (const Ref<WindowID> window : windows) {
            window->windowTypeName = window->name();
        }
    }

    std::vector<Ref<WindowID>> windows = MakeIds<WindowID>(kWindowNames);
    std::vector<Ref<LayerID>> layers = MakeIds<LayerID>(kLayerNames);
    std::vector<Ref<GroupID>> groups = MakeIds<GroupID>(kGroupNames);
};

template <class Id>
Ref<Id> FindIn(const std::vector<Ref<Id>>& ids, std::string_view name)
{
    // Compares the name that the object has now, so an id renamed since its creation is found only
    // under the new name.
    const auto found = std::ranges::find_if(ids, [name](Ref<Id> id) { return id && id->name() == name; });
    if (found != ids.end()) {
        return *found;
    }
    if (!name.empty()) {
        ULogFile::sharedInstance().LogError("There is no {0} '{1}'.", TypeOf<Id>().name(), name);
    }
    return nullptr;
}

} // namespace

namespace WindowIDsStatic {

const std::vector<Ref<WindowID>>& Values()
{
    return Service<Collections>().windows;
}

std::span<const std::string_view> Names()
{
    return kWindowNames;
}

Ref<WindowID> Find(std::string_view name)
{
    return FindIn(Values(), name);
}

Ref<WindowID> Named(std::string_view windowName)
{
    // Searches the constant names and uses the position as index: a match at the third name gives
    // Values()[2], even if that object now has another name.
    const auto found = std::ranges::find(kWindowNames, windowName);
    if (found == std::end(kWindowNames)) {
        ULogFile::sharedInstance().LogError("There is no WindowID '{0}'.", windowName);
        return nullptr;
    }
    return Values()[static_cast<size_t>(found - std::begin(kWindowNames))];
}

// Defines one accessor per listed window. It goes by index, so it needs no search and a renamed
// object does not matter.
#define WINDOW_ID(Name)                                                                                                \
    Ref<WindowID> Name()                                                                                               \
    {                                                                                                                  \
        return Values()[k##Name];                                                                                      \
    }
#include "game/net/WindowIDs.inc"
#undef WINDOW_ID

} // namespace WindowIDsStatic

namespace LayerIDsStatic {

const std::vector<Ref<LayerID>>& Values()
{
    return Service<Collections>().layers;
}

Ref<LayerID> Find(std::string_view name)
{
    return FindIn(Values(), name);
}

Ref<LayerID> BottomLayer()
{
    return Find("BottomLayer");
}

Ref<LayerID> MiddleLayer()
{
    return Find("MiddleLayer");
}

Ref<LayerID> TopLayer()
{
    return Find("TopLayer");
}

Ref<LayerID> HighestTopLayer()
{
    return Find("HighestTopLayer");
}

Ref<LayerID> PermanentLayer()
{
    return Find("PermanentLayer");
}

} // namespace LayerIDsStatic

namespace GroupIDsStatic {

const std::vector<Ref<GroupID>>& Values()
{
    return Service<Collections>().groups;
}

Ref<GroupID> Find(std::string_view name)
{
    return FindIn(Values(), name);
}

Ref<GroupID> MainGroup()
{
    return Find("MainGroup");
}

Ref<GroupID> BattleGroup()
{
    return Find("BattleGroup");
}

Ref<GroupID> LoadingGroup()
{
    return Find("LoadingGroup");
}

Ref<GroupID> LoginGroup()
{
    return Find("LoginGroup");
}

Ref<GroupID> Common()
{
    return Find("Common");
}

} // namespace GroupIDsStatic

} // namespace TansyGame
