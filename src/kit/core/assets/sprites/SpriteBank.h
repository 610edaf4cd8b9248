#pragma once

#include "kit/base/Kit.h"
#include "kit/base/collections/Dictionary.h"
#include "kit/base/collections/HashSet.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {
class Value;
}

namespace OrvenKit {

/// One sprite database: which sprites lie on which sheet, and which sheets form a group.
class SpriteBank {
public:
    SpriteBank() = default;
    /// Throws when a sheet or a group is named twice.
    SpriteBank(const Value& json, std::string name, std::string patchName = {});

    /// These give the index of the sheet that holds the sprite, or -1.
    int32_t FindOnSheet(std::string_view sprite, std::string_view sheetPath) const;
    int32_t FindInGroup(std::string_view sprite, std::string_view groupName) const;

    /// Empties the sheets that do not exist, and returns their paths.
    std::vector<std::string> DropMissingSheets(const std::function<bool(std::string_view path)>& exists);
    /// Removes the groups that have no sprites, and returns their names.
    std::vector<std::string> DropUnusableGroups();

    const std::string& sheetPath(int32_t index) const { return m_sheets.at(index).path; }
    const std::string& name() const { return m_name; }
    /// The variant of a patch; empty for a main bank.
    const std::string& patchName() const { return m_patchName; }

private:
    struct Sheet {
        std::string path;
        HashSet<std::string> sprites;
    };

    struct SheetGroup {
        std::vector<int32_t> sheets;
        /// Only for large groups. Of two sheets with one sprite name it has the later, where a search finds the
        /// earlier.
        Dictionary<std::string, int32_t> spriteDataLut;
    };

    void ReadSheets(const Value& paths, const Value& contents);
    void ReadGroups(const Value& groups);
    void BuildLookup(SheetGroup& group) const;
    bool Holds(int32_t index, std::string_view sprite) const;

    std::string m_name;
    std::string m_patchName;
    std::vector<Sheet> m_sheets;
    Dictionary<std::string, int32_t> m_spriteSheetPath2Index;
    Dictionary<std::string, SheetGroup> m_groups;
};

} // namespace OrvenKit
