/*
 * Splits, orders and looks up the modules of a tile set. Split cuts a tile name into prefix and
 * number, String_CompareOrdinal compares the two, and that order serves both the neighbour lists
 * in Module::Sort and the ties between equal weights in CompareTo. GetAdjacency hands out a
 * writable side list with its step, which is how WFCTilemapTraining fills a module that it got
 * from Find. Sort reorders the modules in place, so a pointer from Find may lead to a different
 * module afterwards.
 */
#include "game/tools/wfc/WFCTilemapModuleSet.h"

#include "engine/core/Text.h"
#include "engine/core/types/Register.h"
#include "engine/render/tiles/Tilemap.h"

#include <algorithm>
#include <array>

namespace WFC {

ENGINE_REGISTER(WFCTilemapModuleSet)
{
    type.Field("modules", &WFCTilemapModuleSet::modules);
}

using Module = WFCTilemapModuleSet::Module;

ENGINE_REGISTER(Module)
{
    type.Field("weight", &Module::weight);
    type.Field("tileAsset", &Module::tileAsset).Optional();
    type.Field("top", &Module::top);
    type.Field("bottom", &Module::bottom);
    type.Field("left", &Module::left);
    type.Field("right", &Module::right);
}

namespace {

std::string_view TileName(const Ref<Engine::Tile>& tile)
{
    return tile ? std::string_view(tile->name()) : std::string_view();
}

// Cuts at the last underscore only, so "a_1_10" gives "a_1" and 10. A tail that does not parse is
// dropped and counts as 0, so "a_b" compares equal to "a".
std::pair<std::string_view, int32_t> Split(std::string_view name)
{
    const size_t underscore = name.rfind('_');
    if (underscore == std::string_view::npos) {
        return {name, 0};
    }
    return {name.substr(0, underscore), Engine::Text::ParseInt32(name.substr(underscore + 1)).value_or(0)};
}

int32_t Sign(auto difference)
{
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

Module::Tiles Copied(const Module::Tiles& tiles)
{
    return tiles && !tiles->empty() ? tiles : std::nullopt;
}

} // namespace

int32_t Module::String_CompareOrdinal(std::string_view left, std::string_view right)
{
    const auto [leftPrefix, leftNumber] = Split(left);
    const auto [rightPrefix, rightNumber] = Split(right);
    if (const int32_t prefixes = Sign(leftPrefix.compare(rightPrefix)); prefixes != 0) {
        return prefixes;
    }
    // Widened before subtracting, as the difference of two int32_t values can overflow 32 bits.
    return Sign(static_cast<int64_t>(leftNumber) - rightNumber);
}

Module Module::Clone() const
{
    Module copy;
    copy.weight = weight;
    copy.tileAsset = tileAsset;
    copy.top = Copied(top);
    copy.bottom = Copied(bottom);
    copy.left = Copied(left);
    copy.right = Copied(right);
    return copy;
}

void Module::Sort()
{
    for (Tiles* side : {&top, &bottom, &left, &right}) {
        if (*side) {
            std::ranges::stable_sort(**side, [](const Ref<Engine::Tile>& a, const Ref<Engine::Tile>& b) {
                return String_CompareOrdinal(TileName(a), TileName(b)) < 0;
            });
        }
    }
}

int32_t Module::CompareTo(const Module& other) const
{
    if (weight != other.weight) {
        return weight < other.weight ? -1 : 1;
    }
    return String_CompareOrdinal(TileName(tileAsset), TileName(other.tileAsset));
}

Module::Tiles& Module::GetAdjacency(int32_t deltaIndex, Engine::Vector3Int& delta)
{
    static constexpr std::array<Engine::Vector3Int, kSideCount> kSteps = {
        Engine::Vector3Int{0, 1, 0}, Engine::Vector3Int{0, -1, 0}, Engine::Vector3Int{-1, 0, 0},
        Engine::Vector3Int{1, 0, 0}};
    // Adding the side count brings a negative index into range: -1 % 4 is -1, which becomes 3, the
    // right side. The steps and the sides must keep the same order, or a list would come with
    // another side's step.
    const int32_t side = ((deltaIndex % kSideCount) + kSideCount) % kSideCount;
    delta = kSteps[static_cast<size_t>(side)];
    const std::array<Tiles*, kSideCount> sides = {&top, &bottom, &left, &right};
    return *sides[static_cast<size_t>(side)];
}

void WFCTilemapModuleSet::Sort()
{
    std::ranges::stable_sort(modules, [](const Module& a, const Module& b) { return a.CompareTo(b) < 0; });
}

// Matches by tile reference, not by name, and takes the first hit. The pointer leads into the
// vector, so adding modules can invalidate it.
Module* WFCTilemapModuleSet::Find(const Ref<Engine::Tile>& tile)
{
    const auto found = std::ranges::find_if(modules, [&](const Module& module) { return module.tileAsset == tile; });
    return found == modules.end() ? nullptr : &*found;
}

} // namespace WFC
