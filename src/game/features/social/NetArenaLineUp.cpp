// The player's attack line-up for the arena, the pet and the partners, kept in the local settings under the player's
// code.

#include "game/features/player/NetPlayer.h"
#include "game/features/player/PlayerData.h"
#include "game/features/social/NetArena.h"
#include "kit/base/runtime/text/Format.h"
#include "kit/core/locale/LocalPrefs.h"

#include <charconv>

namespace TansyGame {

using namespace OrvenKit;

namespace {

// Both names are part of keys already stored on devices; changing one would orphan the line-ups
// saved under it.
constexpr std::string_view ARENA_FIGHT_PET = "arena_fight_pet";
constexpr std::string_view ARENA_FIGHT_PARTNERS = "arena_fight_partners";

} // namespace

// Keeps players who share a device apart: code 42 turns `arena_fight_pet` into
// `42_arena_fight_pet`. With code 0 the bare name is used.
std::string NetArena::PrefsKey(std::string_view name) const
{
    const int32_t code = NetPlayer::sharedInstance().playerData().code;
    return code == 0 ? std::string(name) : StringUtils::FormatFast("{0}_{1}", code, name);
}

// Reads the settings on the first call only; afterwards the list in memory is returned, and the
// setters change that same list.
const List<int32_t>& NetArena::fightPartners()
{
    if (!m_fightPartners) {
        m_fightPartners.emplace(MAX_FIGHT_PARTNER);
        const std::string text = LocalPrefs::GetString(PrefsKey(ARENA_FIGHT_PARTNERS));
        std::string_view rest = text;
        while (!rest.empty()) {
            const size_t comma = rest.find(',');
            const std::string_view piece = rest.substr(0, comma);
            int32_t id = 0;
            const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
            // A piece counts only if all of it is a number: "12,x7,,15" gives 12 and 15.
            if (error == std::errc() && end == piece.data() + piece.size() && !piece.empty()) {
                m_fightPartners->Add(id);
            }
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
    }
    return *m_fightPartners;
}

int32_t NetArena::fightPet()
{
    return LocalPrefs::GetInt(PrefsKey(ARENA_FIGHT_PET), 0);
}

void NetArena::SetFightPet(int32_t petId, bool set)
{
    if (set) {
        LocalPrefs::SetInt(PrefsKey(ARENA_FIGHT_PET), petId);
    } else if (fightPet() == petId) {
        // Clears the choice only if this pet is the one kept, so taking off another pet changes
        // nothing.
        LocalPrefs::SetInt(PrefsKey(ARENA_FIGHT_PET), 0);
    }
    LocalPrefs::Save();
}

void NetArena::SetFightPartner(int32_t partnerId, bool add)
{
    // Called for its effect: it fills the optional, which is dereferenced below.
    fightPartners();
    if (add) {
        if (!m_fightPartners->Contains(partnerId)) {
            m_fightPartners->Add(partnerId);
        }
    } else {
        m_fightPartners->Remove(partnerId);
    }
    SaveFightPartners();
}

void NetArena::SaveFightPartners()
{
    std::string text;
    for (const int32_t id : fightPartners()) {
        // Commas go between ids only, so 12 and 15 become "12,15", which `fightPartners` splits
        // again. An empty list is stored as empty text and reads back as no partners.
        if (!text.empty()) {
            text += ',';
        }
        text += std::to_string(id);
    }
    LocalPrefs::SetString(PrefsKey(ARENA_FIGHT_PARTNERS), text);
    LocalPrefs::Save();
}

} // namespace TansyGame
