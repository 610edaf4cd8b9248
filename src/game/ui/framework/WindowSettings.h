#pragma once

#include "engine/assets/DataAsset.h"
#include "game/ui/framework/WindowID.h"

#include <string>
#include <vector>

namespace TansyGame {

/// What content says of the window, layer and group ids, which it names. The window manager applies it when it wakes.
class WindowSettings final : public DataAsset {
    ENGINE_TYPE(WindowSettings, DataAsset);

public:
    struct LayerEntry {
        ENGINE_STRUCT(LayerEntry);
        std::string name;
        LayerBehaviour behaviour = LayerBehaviour::Exclusive;
        bool includedOnHistory = true;
    };

    struct GroupEntry {
        ENGINE_STRUCT(GroupEntry);
        std::string name;
        bool autoLoaded = true;
    };

    struct WindowEntry {
        ENGINE_STRUCT(WindowEntry);
        std::string name;
        std::string layer;
        std::string group;
        /// When it is not the id's own name.
        std::string typeName;
    };

    /// Reports a name that no id has.
    void Apply() const;

    /// For every window that is not listed.
    std::string defaultLayer;
    std::string defaultGroup;

    std::vector<LayerEntry> layers;
    std::vector<GroupEntry> groups;
    std::vector<WindowEntry> windows;
};

} // namespace TansyGame
