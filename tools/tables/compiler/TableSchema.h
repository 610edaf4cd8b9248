#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace Pack {

enum class CellKind : uint8_t { Int, String, Text, IntArray, IntArray2d };

struct ColumnSchema {
    std::string_view key;
    CellKind kind;
    /// Written like a cell.
    std::string_view defaultCell;
    /// "Item", "Skill.group_id" or, by position, "Item,_". For a string, the kind of asset that it names: "sprite",
    /// "template", "effect", "sound", "scene" or "data".
    std::string_view references;
    /// Whether its numbers are held to those that carry them, such as a field of 8 bits in a message: `lowest` to
    /// `highest`.
    bool isBounded = false;
    int32_t lowest = 0;
    int32_t highest = 0;
};

/// A table as schema/tables/ describes it.
struct TableSchema {
    std::string_view name;
    std::string_view dataset;
    int32_t hash;
    bool hasStringKey;
    /// In the order of their mask bits.
    std::span<const ColumnSchema> columns;
    /// What gives each row its flag among the claimed (or owned) ones, from 1: "id", "id%N" (the id's remainder by N,
    /// as the last digit of ids that count in tens), "place" (its place by id) or a column's key, alone or followed by
    /// ":" and the keys, joined by "+", of the columns whose values the rows of one word share. Comma-separated, for
    /// the ways in which the game reads the one flag.
    std::string_view flags;
    /// The width of the word that holds those flags; 0 when they run over as many words as they need.
    int32_t flagBits = 0;
    /// The ids that the numbers which carry them hold, as in a field of 8 bits; `highestId` 0 for any.
    int32_t lowestId = 0;
    int32_t highestId = 0;
};

/// The game's tables, in ordinal order of their names.
std::span<const TableSchema> TableSchemas();

} // namespace Pack
