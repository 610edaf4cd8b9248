/*
 * Sorts an asset path into a pool and a group by its text alone, then uses the group to choose
 * what is loaded in its place. ClassifyResource feeds both GetPlaceholderPath, which also weighs
 * the levels held in one shared Levels, and GetFallbackResourcePath, which ignores them. Both
 * return views of the constants below or empty views, so a result stays valid after the path it
 * was asked for is gone.
 */
#include "game/tools/ResourcePathConfig.h"

#include "engine/core/Service.h"
#include "engine/core/Text.h"

#include <algorithm>
#include <charconv>

namespace TansyGame::ResourcePathConfig {

namespace {

constexpr std::string_view PrefabLeading = "Prefab";
constexpr std::string_view VFXLeading = "VFX";
constexpr std::string_view UILeading = "UI";
constexpr std::string_view PlayerPrefabLeading = "Prefab/role/player_";
constexpr std::string_view PlayerPrefabTag = "/role/player_";
// Player weapons numbered up to and including this get a "ww_right_" group; from 100 on the group
// is "ww_left_".
constexpr int32_t kLastRightHandWeapon = 99;

constexpr std::string_view EmptyVFXModel = "Default/PlaceHolder/VFX/PlaceHolder_VFXffect";
constexpr std::string_view EmptyWeaponModel = "Default/PlaceHolder/Model/PlaceHolder_weapon";
constexpr std::string_view EmptyModelVFX = "Default/PlaceHolder/Model/PlaceHolder_equipvfx";
constexpr std::string_view EmptyOther = "Default/PlaceHolder/Model/PlaceHolder_artifact";
constexpr std::string_view DefaultOtherModel = "Prefab/other/other_1";

/// What stands in for the models of a group.
struct Substitutes {
    std::string_view group;
    std::string_view placeholder;
    std::string_view hidden;
    /// Whether the placeholder also serves when a model is missing.
    bool isFallback = true;
};

// Stands apart from kGroups because its group is matched as a prefix, so "player_1" and "player_2"
// share these models.
constexpr Substitutes kPlayers{"player_", "Prefab/role/player_1/player_1_1",
                               "Default/PlaceHolder/Model/PlaceHolder_player"};
// The groups are folder names joined by "-", as FoldersBelow builds them, and must match whole. A
// row with `false` still serves at a lowered level, but gives GetFallbackResourcePath nothing.
constexpr Substitutes kGroups[] = {
    {"role-weapon", EmptyWeaponModel, EmptyWeaponModel},
    {"role-aura", EmptyModelVFX, EmptyModelVFX},
    {"role-addfx", EmptyModelVFX, EmptyModelVFX},
    {"role-mount", "Prefab/role/mount/mount_1", "Default/PlaceHolder/Model/PlaceHolder_mount"},
    {"role-monster", "Prefab/role/monster/m_1", "Default/PlaceHolder/Model/PlaceHolder_monster"},
    {"role-npc", "Prefab/role/npc/npc_1", "Default/PlaceHolder/Model/PlaceHolder_npc"},
    {"role-player", DefaultOtherModel, EmptyOther, false},
    {"role-lottery", DefaultOtherModel, EmptyOther, false},
    {"objects", DefaultOtherModel, EmptyOther, false},
    {"other", DefaultOtherModel, EmptyOther},
};

struct Levels {
    ModelLODLevel model = ModelLODLevel::Default;
    ModelLODLevel vfx = ModelLODLevel::Default;
};

// Any group outside both, such as "default", gets empty paths, which the callers pass on as no
// substitute.
Substitutes SubstitutesOf(std::string_view group)
{
    if (const auto found = std::ranges::find(kGroups, group, &Substitutes::group); found != std::end(kGroups)) {
        return *found;
    }
    return group.starts_with(kPlayers.group) ? kPlayers : Substitutes{};
}

/// The number that a text begins with.
std::optional<int32_t> LeadingNumber(std::string_view text)
{
    text = Text::BareNumber(text);
    int32_t number = 0;
    // Reading stops at the first character that cannot continue the number, so text after it is
    // ignored. No number at the start, or one too large for int32_t, gives nullopt.
    const bool isRead = std::from_chars(text.data(), text.data() + text.size(), number).ec == std::errc();
    return isRead ? std::optional(number) : std::nullopt;
}

/// Of "Prefab/role/player_<n>/<kind>_<id>_<number>".
std::optional<std::string> PlayerGroup(std::string_view path)
{
    path = path.substr(0, path.rfind('.'));
    // Cutting at the dot can leave less than the prefix, and the min keeps substr from throwing
    // then. "Prefab/role/player_1/w_5_100" leaves "1/w_5_100", so the tokens are 1, w, 5 and 100
    // and the group is "ww_left_5".
    const auto tokens = Text::SplitAny(path.substr(std::min(PlayerPrefabLeading.size(), path.size())), "/_");
    // A number is set only when there are four tokens or more, so testing it first also covers
    // tokens[1] and tokens[2] below.
    const std::optional<int32_t> number = tokens.size() > 3 ? LeadingNumber(tokens[3]) : std::nullopt;
    if (number && tokens[1] == "player") {
        return "player_" + tokens[2];
    }
    if (number && tokens[1] == "w") {
        return (*number <= kLastRightHandWeapon ? "ww_right_" : "ww_left_") + tokens[2];
    }
    return std::nullopt;
}

/// The folders between a root and the slash at `end`.
std::optional<std::string> FoldersBelow(std::string_view root, std::string_view path, size_t end)
{
    const size_t begin = root.size() + 1;
    // For "Prefab/x" the last slash is at 6 and `begin` is 7; without this check the unsigned
    // length would wrap around.
    if (end == path.npos || end < begin) {
        return std::nullopt;
    }
    return Text::Replace(path.substr(begin, end - begin), "/", "-");
}

} // namespace

ModelLODLevel playerModelLOD()
{
    return Service<Levels>().model;
}

ModelLODLevel playerVFXLOD()
{
    return Service<Levels>().vfx;
}

void SetPlayerModelLOD(ModelLODLevel level)
{
    Service<Levels>().model = level;
}

void SetPlayerVFXLOD(ModelLODLevel level)
{
    Service<Levels>().vfx = level;
}

Classification ClassifyResource(std::string_view filePath)
{
    Classification result;
    std::optional<std::string> group;
    if (filePath.starts_with(VFXLeading)) {
        result.poolName = PoolName_VFX;
        // Takes the first folder only: "VFX/skill/hit/x" gives "skill", while a model's group runs
        // to the last slash.
        group = FoldersBelow(VFXLeading, filePath, filePath.find('/', VFXLeading.size() + 1));
    } else if (filePath.starts_with(PrefabLeading)) {
        result.poolName = PoolName_Model;
        group = Text::Contains(filePath, PlayerPrefabTag) ? PlayerGroup(filePath)
                                                          : FoldersBelow(PrefabLeading, filePath, filePath.rfind('/'));
    } else if (filePath.starts_with(UILeading)) {
        result.poolName = PoolName_UI;
        if (filePath.find("Panel", UILeading.size() + 1) != filePath.npos) {
            group = "panel";
        }
    }
    // A path whose layout gives no group keeps "default", even when its pool was recognised.
    result.groupName = group.value_or(result.groupName);
    return result;
}

std::string_view GetPlaceholderPath(std::string_view filePath, ModelLODLevel& lod, ModelLODLevel userLod)
{
    const auto [pool, group] = ClassifyResource(filePath);
    Substitutes substitutes;
    // Written before the pool is looked at, so a path of neither pool reports Default whatever
    // `userLod` asks for.
    lod = ModelLODLevel::Default;
    if (pool == PoolName_Model) {
        lod = std::max(playerModelLOD(), userLod);
        substitutes = SubstitutesOf(group);
    } else if (pool == PoolName_VFX) {
        lod = std::max(playerVFXLOD(), userLod);
        substitutes = {.placeholder = EmptyVFXModel, .hidden = EmptyVFXModel};
    }
    std::string_view substitute;
    if (lod == ModelLODLevel::Placeholder) {
        substitute = substitutes.placeholder;
    } else if (lod == ModelLODLevel::Hide) {
        substitute = substitutes.hidden;
    }
    // A path that is its own substitute is loaded as it stands. A group without substitutes comes
    // out empty too, though `lod` may still say Placeholder or Hide.
    return substitute == filePath ? std::string_view() : substitute;
}

std::string_view GetFallbackResourcePath(std::string_view filePath)
{
    const std::string group = ClassifyResource(filePath).groupName;
    // No row of kGroups bears this name, so it is answered before the lookup.
    if (group == "object") {
        return DefaultOtherModel;
    }
    const Substitutes substitutes = SubstitutesOf(group);
    return substitutes.isFallback ? substitutes.placeholder : std::string_view();
}

} // namespace TansyGame::ResourcePathConfig
