#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Transform.h"
#include "game/Game.h"

#include <string_view>

/// What windows and widgets look up below a cell or a row alike.
namespace TansyGame::UINodes {

/// The component `T` of the node at `path` below `parent`; null when the parent, the node or the component is missing.
template <class T>
Ref<T> ComponentAt(const Ref<Transform>& parent, std::string_view path)
{
    const Ref<Transform> node = parent ? parent->Find(path) : nullptr;
    return node ? node->GetComponent<T>() : nullptr;
}

} // namespace TansyGame::UINodes
