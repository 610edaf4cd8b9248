#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/core/math/Vector.h"

#include <optional>
#include <string_view>
#include <vector>

namespace Engine {
class Tile;
}

namespace WFC {

using Engine::Ref;

/// The tiles of a tile map as modules for generating maps by wave-function collapse: each tile with its weight and,
/// for each side, the tiles that may stand next to it there. Authored by `WFCTilemapTraining` from an example map.
class WFCTilemapModuleSet final : public Engine::DataAsset {
    ENGINE_TYPE(WFCTilemapModuleSet, Engine::DataAsset);

public:
    /// Sides: 0 top, 1 bottom, 2 left, 3 right.
    static constexpr int32_t kSideCount = 4;

    struct Module {
        ENGINE_STRUCT(Module);

        using Tiles = std::optional<std::vector<Ref<Engine::Tile>>>;

        float weight = 1;
        Ref<Engine::Tile> tileAsset;
        Tiles top;
        Tiles bottom;
        Tiles left;
        Tiles right;

        bool showTop() const { return Shows(top); }
        bool showBottom() const { return Shows(bottom); }
        bool showLeft() const { return Shows(left); }
        bool showRight() const { return Shows(right); }

        /// A side that lists nothing is none in the copy.
        Module Clone() const;
        /// Each side by the tiles' names, in name order.
        void Sort();
        /// By weight, then by the tile's name.
        int32_t CompareTo(const Module& other) const;
        /// The list of side `deltaIndex` taken modulo 4, and the step to that side's neighbour.
        Tiles& GetAdjacency(int32_t deltaIndex, Engine::Vector3Int& delta);

        /// Names that end in "_" and a number go by that number: "a_2" before "a_10", and "a" is "a_0". A missing name
        /// is the empty one.
        static int32_t String_CompareOrdinal(std::string_view left, std::string_view right);

    private:
        static bool Shows(const Tiles& tiles) { return tiles && !tiles->empty(); }
    };

    std::vector<Module> modules;

    void Sort();
    /// The module of that tile, or null.
    Module* Find(const Ref<Engine::Tile>& tile);
};

} // namespace WFC
