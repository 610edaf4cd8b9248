/*
 * Checks how a set of tile modules is named, sorted, cloned and read by side, and how training
 * fills such a set from a painted map. The first three tests build modules by hand. The last two
 * paint a Tilemap, add the training component to the same scene object and read the set that
 * Training fills by index, since the modules are expected in order of weight. Tiles are recognised
 * by name or by reference, so the fixture makes named tiles and turns a side back into names.
 */
#include "engine/render/tiles/Tilemap.h"
#include "engine/scene/SceneObject.h"
#include "game/tools/wfc/WFCTilemapModuleSet.h"
#include "game/tools/wfc/WFCTilemapTraining.h"
#include "support/engine/EngineTest.h"

namespace WFC {
namespace {

using Engine::Create;
using Engine::Tile;
using Engine::Vector3Int;
using Module = WFCTilemapModuleSet::Module;

class TileModules : public Testing::EngineTest {
protected:
    Ref<Tile> Named(std::string_view name)
    {
        const Ref<Tile> tile = Create<Tile>();
        tile->SetName(name);
        return tile;
    }

    // An unset side and an empty one both give an empty list, so a test that must tell them apart
    // asks has_value() instead. The copy that value_or returns lives until the loop ends because
    // it is itself the range of the loop.
    static std::vector<std::string> Names(const Module::Tiles& tiles)
    {
        std::vector<std::string> names;
        for (const Ref<Tile>& tile : tiles.value_or(std::vector<Ref<Tile>>{})) {
            names.push_back(tile->name());
        }
        return names;
    }
};

TEST_F(TileModules, NamesGoByTheNumberAfterTheirLastUnderscore)
{
    struct Case {
        std::string_view left, right;
        int32_t order;
    };
    // The text before the last underscore decides first, then the number. "a_2" comes before
    // "a_10" as 2 < 10, though plain text order would put it after. "a" and "a_x" have no number
    // and count as 0, so they equal "a_0". "x_y_3" splits into "x_y" and 3.
    for (const Case& c :
         {Case{"a_1", "a_2", -1}, Case{"a_2", "a_10", -1}, Case{"a_10", "b_0", -1}, Case{"a", "a_0", 0},
          Case{"a_x", "a_0", 0}, Case{"", "a", -1}, Case{"b_1", "a_9", 1}, Case{"x_y_3", "x_y_12", -1}}) {
        SCOPED_TRACE(std::string(c.left) + " " + std::string(c.right));
        EXPECT_EQ(Module::String_CompareOrdinal(c.left, c.right), c.order);
        // Swapped arguments must give the opposite sign, or a sort that uses the comparison would
        // have no consistent order.
        EXPECT_EQ(Module::String_CompareOrdinal(c.right, c.left), -c.order);
    }
}

TEST_F(TileModules, ModulesSortByWeightThenByName)
{
    WFCTilemapModuleSet set;
    set.modules.resize(3);
    set.modules[0].tileAsset = Named("a_1");
    set.modules[1].tileAsset = Named("z_9");
    // The other two modules keep the default weight, so this lighter one sorts first although its
    // name would put it last. The equal weights of the others leave "a_0" and "a_1" to be ordered
    // by name.
    set.modules[1].weight = 0.5F;
    set.modules[2].tileAsset = Named("a_0");
    set.Sort();
    std::vector<std::string> order;
    for (const Module& module : set.modules) {
        order.push_back(module.tileAsset->name());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"z_9", "a_0", "a_1"}));
}

TEST_F(TileModules, ACloneDropsEmptySidesAndSidesWrapAround)
{
    Module module;
    // This sets the side to a list with no tiles, which still has a value. Clone turns it into a
    // side without one.
    module.top.emplace();
    module.bottom = std::vector{Named("b")};
    const Module clone = module.Clone();
    EXPECT_FALSE(clone.top.has_value());
    EXPECT_FALSE(clone.showTop());
    EXPECT_TRUE(clone.showBottom());

    struct Case {
        int32_t index;
        Module::Tiles Module::* side;
        Vector3Int delta;
    };
    // The sides run top, bottom, left, right and wrap both ways: 5 is 1 past a full round, thus
    // bottom, -1 is 3, thus right, and -6 is 2, thus left. In C++ -6 % 4 is -2, so a remainder
    // alone would not do for negative indices.
    for (const Case& c : {Case{0, &Module::top, {0, 1, 0}}, Case{5, &Module::bottom, {0, -1, 0}},
                          Case{-1, &Module::right, {1, 0, 0}}, Case{-6, &Module::left, {-1, 0, 0}}}) {
        SCOPED_TRACE(c.index);
        Vector3Int delta;
        // Addresses are compared, so the side returned must be the module's own list and not a
        // copy of it.
        EXPECT_EQ(&module.GetAdjacency(c.index, delta), &(module.*c.side));
        EXPECT_EQ(delta, c.delta);
    }
}

TEST_F(TileModules, TrainingLearnsEachTileWithItsWeightAndNeighbours)
{
    // y 1:  sea_1 sea_1
    // y 0:  sand  (empty) sea_1
    const Ref<Tile> sand = Named("sand");
    const Ref<Tile> sea = Named("sea_1");
    const auto map = Engine::SceneObject::Create("Map")->AddComponent<Engine::Tilemap>();
    map->SetTile({0, 0}, sand);
    map->SetTile({2, 0}, sea);
    map->SetTile({0, 1}, sea);
    map->SetTile({1, 1}, sea);
    const auto training = map->sceneObject()->AddComponent<WFCTilemapTraining>();
    EXPECT_EQ(training->m_tilemap, map);
    const Ref<WFCTilemapModuleSet> set = Create<WFCTilemapModuleSet>();
    // A module from before, which must be gone after a training that does not append.
    set->modules.emplace_back().tileAsset = Named("old");

    training->Training(nullptr, set);
    ASSERT_EQ(set->modules.size(), 2U);
    const Module& first = set->modules[0];
    const Module& second = set->modules[1];
    EXPECT_EQ(first.tileAsset, sand);
    EXPECT_EQ(first.weight, 1);
    EXPECT_EQ(Names(first.top), std::vector<std::string>{"sea_1"});
    EXPECT_FALSE(first.right.has_value() || first.left.has_value() || first.bottom.has_value());
    EXPECT_EQ(second.tileAsset, sea);
    // Three cells hold the sea tile. (0, 1) gives it sand below and sea to its right, (1, 1) gives
    // it sea to its left, and (2, 0) has no neighbour at all, so the top stays unset.
    EXPECT_EQ(second.weight, 3);
    EXPECT_EQ(Names(second.bottom), std::vector<std::string>{"sand"});
    EXPECT_EQ(Names(second.left), std::vector<std::string>{"sea_1"});
    EXPECT_EQ(Names(second.right), std::vector<std::string>{"sea_1"});
    EXPECT_FALSE(second.top.has_value());

    // Appending keeps what is there; an empty map changes nothing.
    training->Training(nullptr, set, true);
    // The same map learnt twice adds its weight again, 3 + 3, while the lists of neighbours do not
    // grow.
    EXPECT_EQ(set->modules[1].weight, 6);
    EXPECT_EQ(Names(set->modules[1].left), std::vector<std::string>{"sea_1"}) << "each neighbour once";
    map->ClearAllTiles();
    // This call does not append, yet the two modules stay: a map without tiles leaves the set
    // alone rather than emptying it.
    training->Training(nullptr, set);
    EXPECT_EQ(set->modules.size(), 2U);
}

TEST_F(TileModules, TrainingASparseMapVisitsOnlyItsTiles)
{
    // Two tiles in one corner and one in the other: the bounds span four billion billion cells.
    constexpr int32_t reach = Engine::Tilemap::kReach;
    const Ref<Tile> sand = Named("sand");
    const Ref<Tile> sea = Named("sea_1");
    const auto map = Engine::SceneObject::Create("Map")->AddComponent<Engine::Tilemap>();
    map->SetTile({-reach, -reach}, sand);
    // The cell just right of the corner, so the two sand tiles are neighbours.
    map->SetTile({1 - reach, -reach}, sand);
    map->SetTile({reach, reach}, sea);
    const auto training = map->sceneObject()->AddComponent<WFCTilemapTraining>();
    const Ref<WFCTilemapModuleSet> set = Create<WFCTilemapModuleSet>();

    training->Training(nullptr, set);
    ASSERT_EQ(set->modules.size(), 2U);
    // Sea was painted last but weighs 1 against sand's 2, so it comes first.
    EXPECT_EQ(set->modules[0].tileAsset, sea);
    EXPECT_EQ(set->modules[0].weight, 1);
    EXPECT_FALSE(set->modules[0].left.has_value() || set->modules[0].bottom.has_value());
    EXPECT_EQ(set->modules[1].tileAsset, sand);
    EXPECT_EQ(set->modules[1].weight, 2);
    // The left neighbour comes from the second sand cell and the right one from the first.
    EXPECT_EQ(Names(set->modules[1].left), std::vector<std::string>{"sand"});
    EXPECT_EQ(Names(set->modules[1].right), std::vector<std::string>{"sand"});
    EXPECT_FALSE(set->modules[1].top.has_value() || set->modules[1].bottom.has_value());
}

} // namespace
} // namespace WFC
