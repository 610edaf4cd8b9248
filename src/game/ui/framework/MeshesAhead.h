#pragma once

namespace Engine {
class Component;
}

namespace TansyGame {

/// Lays out a node of a canvas and builds the mesh of every graphic below it, shown or hidden, as its canvas would
/// draw it, without waking anything: a window filled ahead with what it will show has its labels and images take the
/// room of their meshes, and the atlas draw their glyphs, then rather than in the frame that it first opens in.
void BuildMeshesAhead(const Engine::Component& node);

} // namespace TansyGame
