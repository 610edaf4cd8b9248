/*
 * Builds a sprite database from JSON and answers lookups with sheet indices. Sheets are read
 * first, since groups refer to them by index and are checked against their number. Lookups by path
 * and by group both end in Holds, which looks at the sheet as it is now. Dropped sheets are
 * emptied in place, so the indices kept in the path index, the groups and their tables still fit.
 */
#include "kit/core/assets/sprites/SpriteBank.h"

#include "engine/core/Value.h"

#include <algorithm>

namespace OrvenKit {

namespace {

constexpr size_t kMinLookupSheets = 4;
constexpr int32_t kMinLookupNames = 8;

std::span<const Value::Entry> MembersOf(const Value& json)
{
    return json.isMap() ? std::span(json.AsMap()) : std::span<const Value::Entry>();
}

} // namespace

SpriteBank::SpriteBank(const Value& json, std::string name, std::string patchName)
    : m_name(std::move(name)), m_patchName(std::move(patchName))
{
    ReadSheets(json["sheetPath2Index"], json["sheetsDataList"]);
    ReadGroups(json["sheetName2Index"]);
}

void SpriteBank::ReadSheets(const Value& paths, const Value& contents)
{
    // The two lists run in parallel: entry n of one is the path of sheet n, and entry n of the
    // other its sprites.
    m_sheets.resize(paths.isList() ? paths.size() : 0);
    for (size_t index = 0; index < m_sheets.size(); ++index) {
        Sheet& sheet = m_sheets[index];
        sheet.path = paths[index].StringOr("");
        // A sheet without a path keeps its place but is left out of the index, where a second
        // blank path would count as a duplicate.
        if (!sheet.path.empty()) {
            m_spriteSheetPath2Index.Add(sheet.path, static_cast<int32_t>(index));
        }
        for (const auto& [sprite, data] : MembersOf(contents[index])) {
            if (data.isMap()) {
                sheet.sprites.Add(sprite);
            }
        }
    }
}

void SpriteBank::ReadGroups(const Value& groups)
{
    for (const auto& [name, members] : MembersOf(groups)) {
        // A group is either one sheet number or a map whose values are sheet numbers; anything
        // else makes no group.
        if (!members.isNumber() && !members.isMap()) {
            continue;
        }
        SheetGroup& group = m_groups.Add(name, {});
        const auto add = [&](const Value& member) {
            // With 3 sheets, 2 is taken and 3 is dropped, so later calls of at() with a group's
            // indices stay in range.
            if (const int64_t index = member.IntegerOr(-1); index >= 0 && index < std::ssize(m_sheets)) {
                group.sheets.push_back(static_cast<int32_t>(index));
            }
        };
        add(members);
        for (const auto& [memberName, member] : MembersOf(members)) {
            add(member);
        }
        BuildLookup(group);
    }
}

void SpriteBank::BuildLookup(SheetGroup& group) const
{
    if (group.sheets.size() < kMinLookupSheets) {
        return;
    }
    for (const int32_t index : group.sheets) {
        for (const std::string& sprite : m_sheets.at(index).sprites) {
            group.spriteDataLut.Set(sprite, index);
        }
    }
    // Counts distinct names: four sheets that share the same 7 sprites give 7, and the table is
    // thrown away. An empty table is what tells FindInGroup to search the sheets in order.
    if (group.spriteDataLut.Count() < kMinLookupNames) {
        group.spriteDataLut = {};
    }
}

bool SpriteBank::Holds(int32_t index, std::string_view sprite) const
{
    if (index < 0) {
        return false;
    }
    const Sheet& sheet = m_sheets.at(index);
    return !sheet.path.empty() && sheet.sprites.Contains(sprite);
}

int32_t SpriteBank::FindOnSheet(std::string_view sprite, std::string_view sheetPath) const
{
    const int32_t index = m_spriteSheetPath2Index.GetValueOrDefault(sheetPath, -1);
    return Holds(index, sprite) ? index : -1;
}

int32_t SpriteBank::FindInGroup(std::string_view sprite, std::string_view groupName) const
{
    const SheetGroup* group = m_groups.Find(groupName);
    if (group == nullptr) {
        return -1;
    }
    if (!group->spriteDataLut.empty()) {
        const int32_t index = group->spriteDataLut.GetValueOrDefault(sprite, -1);
        return Holds(index, sprite) ? index : -1;
    }
    const auto found = std::ranges::find_if(group->sheets, [&](int32_t index) { return Holds(index, sprite); });
    return found != group->sheets.end() ? *found : -1;
}

std::vector<std::string> SpriteBank::DropMissingSheets(const std::function<bool(std::string_view path)>& exists)
{
    std::vector<std::string> missing;
    for (Sheet& sheet : m_sheets) {
        if (!sheet.path.empty() && !exists(sheet.path)) {
            // Emptying rather than erasing keeps the later sheets at their indices.
            missing.push_back(std::exchange(sheet, {}).path);
        }
    }
    return missing;
}

std::vector<std::string> SpriteBank::DropUnusableGroups()
{
    std::vector<std::string> unusable;
    for (const auto& [name, group] : m_groups) {
        // Also true of a group with no sheets at all. Names are gathered first, so that the
        // dictionary doesn't change while it is walked.
        if (std::ranges::all_of(group.sheets, [this](int32_t index) { return m_sheets.at(index).sprites.empty(); })) {
            unusable.push_back(name);
        }
    }
    for (const std::string& name : unusable) {
        m_groups.Remove(name);
    }
    return unusable;
}

} // namespace OrvenKit
