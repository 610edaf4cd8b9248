#pragma once

#include "engine/core/Value.h"
#include "engine/scene/Transform.h"

namespace Journey {

/// The active node at a journey's path (see tests/journeys/README.md), or null.
Engine::Ref<Engine::Transform> FindNode(std::string_view path);

/// What a player could tell of a node: where it is, what it reads, and what keeps a touch from it.
Engine::Value DescribeNode(Engine::Transform& node);

/// What a touch would work on the screen now: the path and middle of each node that takes a tap there, and the first
/// text that it shows, if any.
Engine::Value TappableNodes();

/// Reads "Component.member" of a node.
Engine::Value ReadMember(Engine::Transform& node, std::string_view member);

/// Calls the method "Component.Method" of a node with the arguments.
Engine::Value CallMember(Engine::Transform& node, std::string_view member, std::span<const Engine::Value> arguments);

/// Calls or reads the static "Class.member".
Engine::Value CallStatic(std::string_view member, std::span<const Engine::Value> arguments);

/// The window that the node belongs to, or null.
Engine::Ref<Engine::Behaviour> WindowOf(const Engine::Transform& node);

/// The names of the active windows.
Engine::Value OpenWindows();

} // namespace Journey
