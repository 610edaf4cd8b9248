/*
 * Copies what content says onto the shared id objects, found by name. Apply must run before the
 * window manager creates windows, since their layer, group and class come from here.
 */
#include "game/ui/framework/WindowSettings.h"

#include "engine/core/types/Fields.h"
#include "game/ui/framework/WindowIDsStatic.h"

namespace TansyGame {

ENGINE_REGISTER(WindowSettings::LayerEntry)
{
    ENGINE_FIELDS(name, behaviour, includedOnHistory);
}

ENGINE_REGISTER(WindowSettings::GroupEntry)
{
    ENGINE_FIELDS(name, autoLoaded);
}

ENGINE_REGISTER(WindowSettings::WindowEntry)
{
    ENGINE_FIELDS(name, layer, group, typeName);
}

ENGINE_REGISTER(WindowSettings)
{
    ENGINE_FIELDS(defaultLayer, defaultGroup, layers, groups, windows);
}

void WindowSettings::Apply() const
{
    for (const LayerEntry& entry : layers) {
        if (const Ref<LayerID> layer = LayerIDsStatic::Find(entry.name)) {
            layer->behaviour = entry.behaviour;
            layer->includedOnHistory = entry.includedOnHistory;
        }
    }
    for (const GroupEntry& entry : groups) {
        if (const Ref<GroupID> group = GroupIDsStatic::Find(entry.name)) {
            group->autoLoaded = entry.autoLoaded;
        }
    }
    // Every window gets the defaults first, so that the entries below override them. An empty
    // default gives null: without a layer the window is not instantiated, and without a group it
    // loads as the manager wakes.
    for (const Ref<WindowID> window : WindowIDsStatic::Values()) {
        window->layerID = LayerIDsStatic::Find(defaultLayer);
        window->groupID = GroupIDsStatic::Find(defaultGroup);
    }
    for (const WindowEntry& entry : windows) {
        if (const Ref<WindowID> window = WindowIDsStatic::Find(entry.name)) {
            window->layerID = LayerIDsStatic::Find(entry.layer);
            window->groupID = GroupIDsStatic::Find(entry.group);
            // An entry named A with no typeName gets class A; with typeName B it gets B.
            window->windowTypeName = entry.typeName.empty() ? entry.name : entry.typeName;
        }
    }
}

} // namespace TansyGame
