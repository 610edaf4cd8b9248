/*
 * Runs the guilds: founding, joining, leaving, the chair, chat, gifts of energy, and daily tasks
 * with their boxes. The guilds themselves lie in world state that players share, and each player's
 * Membership holds the guild's code and what that player asked and claimed. Handlers reach the
 * guild through MyGuild, which checks both sides against each other, and the player's side through
 * Mine. Both Mine and FindGuild start a new day when they are first called in it, so daily values
 * should be read through them.
 */
#include "devserver/game/features/Guild.h"
#include "devserver/game/features/Head.h"
#include "devserver/game/features/Items.h"
#include "devserver/game/features/Player.h"
#include "devserver/game/features/Stage.h"
#include "devserver/game/features/Tasks.h"
#include "devserver/game/realm/BitWords.h"
#include "devserver/game/realm/Calendar.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/GuildWire.h"
#include "game/tables/Cond.h"
#include "game/tables/Guild.h"
#include "game/tables/GuildIcon.h"
#include "game/tables/GuildMessage.h"
#include "game/tables/GuildTask.h"
#include "game/tables/GuildTaskTotal.h"
#include "game/tables/economy/Drop.h"
#include "game/tables/system/Global.h"
#include "game/tables/system/Names.h"

#include <algorithm>
#include <set>

namespace DevServer {

using DBConfig::Row;

namespace {

using Member = GuildMemberRecord;
using EnergyRequest = GuildEnergyRequest;

constexpr int8_t kChairman = 1;
constexpr int8_t kMember = 0;
// The other type that ValidSettings takes is 0, which Enter refuses as private.
constexpr int8_t kPublic = 1;
constexpr int32_t kFirstGuildCode = 1001;
constexpr int32_t kTaskGroup = 1;
constexpr size_t kRecommended = 10;
/// The most guilds that a search finds, the first founded first: a page of the guild list.
constexpr size_t kFoundAtMost = 20;
constexpr size_t kChatKept = 50;
// Claimed boxes travel as the bits of one int8_t, which leaves room for eight.
constexpr int32_t kBitsOfBoxes = 8;
constexpr int32_t kJoinLevels = 5;

/// The player's side: the guild, the day's requests for energy, the gifts that wait, and the day's guild tasks and
/// boxes claimed.
struct Membership {
    // The code of the guild, or 0 for none. MyGuild trusts it only while the guild's own list
    // names the player too.
    int32_t guild = 0;
    int32_t day = 0;
    int32_t powerApplyCount = 0;
    // When energy was last asked for, 0 for never. It outlives the change of day, so the wait
    // between two requests runs on past midnight.
    int32_t powerApplyTime = 0;
    // The givers' names, one entry for each gift not yet collected; the number of entries decides
    // how much energy they bring.
    std::vector<std::string> rewardPower;
    std::set<int32_t> claimedTasks;
    // One bit for each box, the lowest for `Index` 1: boxes 1 and 3 claimed make 0b101.
    int32_t claimedBoxes = 0;
    SAVED(Membership, guild, day, powerApplyCount, powerApplyTime, rewardPower, claimedTasks, claimedBoxes);
};

// Computer players get negative user ids, and a test of the sign is how the rest of the code tells
// them from real ones. An `id` of 2 gives user id -2, code 90002, contribution 80 and help 6.
Member ComputerPlayer(int64_t id, std::string name, int8_t type, int32_t stage, int32_t away, bool gifts = false)
{
    return {.userId = -id,
            .code = 90000 + static_cast<int32_t>(id),
            .name = std::move(name),
            .memberType = type,
            .contribution = static_cast<int32_t>(40 * id),
            .help = static_cast<int32_t>(3 * id),
            .mainStageId = stage,
            .lastOffLine = away,
            .gifts = gifts};
}

// Copies the name and portrait as they are now, so an old line does not change when its speaker
// does. The phrase is kept as its id, not as text.
Wire::GuildChat Line(const Member& member, int32_t phrase, int32_t time)
{
    return {.code = member.code,
            .name = member.name,
            .head = member.head,
            .headBox = member.headBox,
            .chatCfgId = static_cast<int8_t>(phrase),
            .time = time};
}

// Fills the world with two guilds of computer players. In the first, Willow has `gifts` set, so a
// request for energy there is met at once; the second has nobody like that, so requests wait in
// its list. Each guild starts with one open request, which gives a new member someone to help.
void Seed(Player& player, Guilds& guilds)
{
    const int32_t now = player.now();
    GuildRecord wardens{.code = kFirstGuildCode, .name = "Meadow Wardens", .icon = 2, .exp = 150, .taskTotal = 0};
    wardens.setInfo = {.label = 0b101, .type = kPublic, .joinLevel = 1};
    wardens.members = {ComputerPlayer(1, "Old Bram", kChairman, 1003, 0),
                       ComputerPlayer(2, "Willow", kMember, 1002, 0, true),
                       ComputerPlayer(3, "Pip", kMember, 1001, now - 5 * 3600)};
    wardens.chat = {Line(wardens.members[0], 1, now - 3600), Line(wardens.members[1], 2, now - 1800),
                    Line(wardens.members[2], 5, now - 600)};
    wardens.requests = {{.userId = wardens.members[2].userId, .name = wardens.members[2].name}};

    GuildRecord keepers{.code = kFirstGuildCode + 1, .name = "Lantern Keepers", .icon = 3, .exp = 40};
    keepers.setInfo = {.label = 0b10, .type = kPublic, .joinLevel = 1};
    keepers.members = {ComputerPlayer(4, "Marigold", kChairman, 1002, now - 2 * Calendar::kDaySeconds),
                       ComputerPlayer(5, "Tumble", kMember, 1001, 0)};
    keepers.chat = {Line(keepers.members[0], 3, now - 7200)};
    keepers.requests = {{.userId = keepers.members[1].userId, .name = keepers.members[1].name}};

    // The records are moved from here on, so whatever reads `wardens` or `keepers` has to come
    // before.
    guilds.all = {std::move(wardens), std::move(keepers)};
    // Must be the highest code in use, since Found counts on from it.
    guilds.lastCode = kFirstGuildCode + 1;
    guilds.seeded = true;
}

// Tests the flag and not whether the list is empty, so a world whose guilds have all ended is not
// filled again.
Guilds& World(Player& player)
{
    Guilds& guilds = player.World().State<Guilds>();
    if (!guilds.seeded) {
        Seed(player, guilds);
    }
    return guilds;
}

/// The guild's task points start again each day, as its members' tasks do.
GuildRecord* FindGuild(Player& player, int32_t code)
{
    // The pointer handed out leads into the shared collection; do not keep it past a step that
    // adds or erases a guild.
    auto& all = World(player).all;
    const auto found = std::ranges::find(all, code, &GuildRecord::code);
    if (found == all.end()) {
        return nullptr;
    }
    if (found->taskDay != player.today()) {
        found->taskDay = player.today();
        found->taskTotal = 0;
    }
    return &*found;
}

Member* FindMember(GuildRecord& guild, int64_t userId)
{
    const auto found = std::ranges::find(guild.members, userId, &Member::userId);
    return found == guild.members.end() ? nullptr : &*found;
}

/// The day's requests, tasks and boxes start again each day.
Membership& Mine(Player& player)
{
    Membership& mine = player.State<Membership>();
    // The guild, the time of the last request and the gifts that wait are left alone, so a gift
    // made yesterday can be collected today.
    if (mine.day != player.today()) {
        mine.day = player.today();
        mine.powerApplyCount = 0;
        mine.claimedTasks.clear();
        mine.claimedBoxes = 0;
    }
    return mine;
}

/// The player's guild, or null; a guild that has gone is forgotten.
GuildRecord* MyGuild(Player& player)
{
    Membership& mine = Mine(player);
    GuildRecord* guild = mine.guild == 0 ? nullptr : FindGuild(player, mine.guild);
    // The guild's member list decides. When it no longer names the player, the code on the
    // player's side is cleared here, so even a caller that only reads may change saved state.
    if (guild == nullptr || FindMember(*guild, player.userId()) == nullptr) {
        mine.guild = 0;
        return nullptr;
    }
    return guild;
}

// Each row's `Exp` is the total at which its level ends, and a row without one is the top level.
// With 100, 300 and 0, an exp of 99 is the first level, 100 the second and 300 the third. Past the
// last threshold the last row holds, and an empty table gives 1.
int32_t LevelOf(int32_t exp)
{
    const auto levels = DBConfig::Guild::All();
    for (const Row<DBConfig::Guild>& row : levels) {
        if (row->Exp < 1 || exp < row->Exp) {
            return row->id;
        }
    }
    return levels.Count() > 0 ? levels[levels.Count() - 1]->id : 1;
}

// A level without a row has room for nobody, so Recommend leaves such a guild out and Enter calls
// it full.
int32_t CapOf(int32_t level)
{
    const Row<DBConfig::Guild> row = DBConfig::Guild::Get(level);
    return row ? row->Num : 0;
}

// The level is not stored but worked out from the exp, so adding exp is all that it takes to raise
// a guild.
Wire::GuildBaseInfo BaseOf(const GuildRecord& guild)
{
    return {.code = guild.code,
            .name = guild.name,
            .icon = static_cast<uint8_t>(guild.icon),
            .level = static_cast<uint16_t>(LevelOf(guild.exp)),
            .num = static_cast<uint8_t>(guild.members.size())};
}

Wire::GuildHomePageInfo HomePageOf(Player& player, const GuildRecord& guild)
{
    Wire::GuildHomePageInfo page{.chat = guild.chat,
                                 .rewardPower = Mine(player).rewardPower,
                                 .exp = guild.exp,
                                 .taskTotal = guild.taskTotal,
                                 .guildBaseInfo = BaseOf(guild)};
    for (const EnergyRequest& request : guild.requests) {
        // The player's own request is left out, as GiftEnergy would pass over it too.
        if (request.userId != player.userId()) {
            page.power.push_back({.name = request.name, .head = request.head, .headBox = request.headBox});
        }
    }
    return page;
}

Wire::PlayerGuildInfo OwnInfoOf(Player& player)
{
    const Membership& mine = Mine(player);
    Wire::PlayerGuildInfo own{.powerApplyCount = static_cast<uint8_t>(mine.powerApplyCount),
                              .powerApplyTime = mine.powerApplyTime,
                              .taskGroup = kTaskGroup,
                              .taskTotalReward = static_cast<int8_t>(mine.claimedBoxes)};
    for (const Row<DBConfig::GuildTask>& task : DBConfig::GuildTask::All()) {
        if (task->Group == kTaskGroup) {
            // A claimed task shows `kClaimedProgress` in place of its count, and that is how the
            // client learns of the claim.
            const bool claimed = mine.claimedTasks.contains(task->id);
            own.task.push_back(
                {.id = task->id, .count = claimed ? kClaimedProgress : DayGoalProgress(player, task->CondId)});
        }
    }
    return own;
}

/// A player's own record follows the player: the name, the portrait and its frame, the furthest stage.
void Follow(Player& player, Member& member)
{
    // The guild holds copies, which stay as they were until this runs again: when the player joins
    // or founds a guild, opens the member list or chats.
    const Portrait& portrait = player.State<Portrait>();
    member.name = Record(player).name;
    member.head = portrait.head;
    member.headBox = portrait.frame;
    member.mainStageId = FinishedStage(player);
}

Member MemberOf(Player& player, int8_t type)
{
    Member member{.userId = player.userId(), .code = PlayerCode(player), .memberType = type};
    Follow(player, member);
    return member;
}

/// Tells every member who is online but `except`.
template <class Message>
void TellMembers(Player& player, const GuildRecord& guild, const Message& message, int64_t except = 0)
{
    for (const Member& member : guild.members) {
        // Computer players, with ids below 0, are passed over. The default `except` of 0 matches
        // no member who is sent to.
        if (member.userId > 0 && member.userId != except) {
            (member.userId == player.userId() ? player : player.Other(member.userId)).Send(message);
        }
    }
}

void AddChat(GuildRecord& guild, Wire::GuildChat line)
{
    guild.chat.push_back(std::move(line));
    // Lines come one at a time, so dropping the oldest one is enough to hold the limit.
    if (guild.chat.size() > kChatKept) {
        guild.chat.erase(guild.chat.begin());
    }
}

// Folds only the letters A to Z. Other bytes, such as those of accented letters in UTF-8, must
// match exactly.
bool SameLetter(char x, char y)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
}

// Both names must match over their full length, unlike the search by a part of the name.
bool SameName(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, SameLetter);
}

bool ValidSettings(const Wire::GuildSetInfo& info)
{
    return info.joinLevel >= 1 && info.joinLevel <= kJoinLevels && (info.type == 0 || info.type == kPublic);
}

// Finding a guild.

void SendGuildInfo(Player& player)
{
    GuildRecord* guild = MyGuild(player);
    if (guild == nullptr) {
        return;
    }
    // Not null, since MyGuild has just found the player in the list.
    const Member* me = FindMember(*guild, player.userId());
    player.Send(Wire::G2U_GuildInfo{.code = guild->code,
                                    .memberType = me->memberType,
                                    .ownInfo = OwnInfoOf(player),
                                    .red = !Mine(player).rewardPower.empty()});
}

void Recommend(Player& player, const Wire::U2G_GuildList& /*request*/)
{
    Wire::G2U_GuildList reply;
    for (const GuildRecord& guild : World(player).all) {
        const int32_t cap = CapOf(LevelOf(guild.exp));
        // Private and full guilds are left out, and the rest come in the order in which the list
        // holds them.
        if (guild.setInfo.type == kPublic && static_cast<int32_t>(guild.members.size()) < cap &&
            reply.list.size() < kRecommended) {
            reply.list.push_back(BaseOf(guild));
        }
    }
    player.Send(reply);
}

/// By a part of the name, in any case, or by the whole number.
void Search(Player& player, const Wire::U2G_GuildSearch& request)
{
    Wire::G2U_GuildSearch reply;
    const std::string wanted = request.name;
    for (const GuildRecord& guild : World(player).all) {
        const bool byCode = !wanted.empty() && std::to_string(guild.code) == wanted;
        // A hit is a range as long as the text, and no hit is an empty one. So "lant" finds
        // Lantern Keepers, while "100" does not find the code 1001.
        const bool byName = !wanted.empty() && !std::ranges::search(guild.name, wanted, SameLetter).empty();
        if ((byCode || byName) && reply.list.size() < kFoundAtMost) {
            reply.list.push_back(BaseOf(guild));
        }
    }
    player.Send(reply);
}

/// A look at a guild that does not exist goes unanswered: the client has nothing to show for it.
void Look(Player& player, const Wire::U2G_GuildLook& request)
{
    if (const GuildRecord* guild = FindGuild(player, request.code)) {
        player.Send(Wire::G2U_GuildLook{.info = {.base = BaseOf(*guild), .setInfo = guild->setInfo}});
    }
}

// Founding, joining and leaving.

int8_t Found(Player& player, const Wire::U2G_GuildCreate& request)
{
    // The refusals come first and the payment last among them, so a refused founding costs
    // nothing.
    if (MyGuild(player) != nullptr) {
        return Wire::GuildCreateRefusal::kInAGuild;
    }
    // The name is kept as the game shows it, without the white space around it.
    const DBConfig::Names::Checked name = DBConfig::Names::Check(request.name, DBConfig::Names::kGuildBounds);
    // Settings out of range share the refusal for a bad name.
    if (name.fault != DBConfig::Names::Fault::None || !ValidSettings(request.setInfo)) {
        return Wire::GuildCreateRefusal::kBadName;
    }
    Guilds& guilds = World(player);
    // Case does not make a name new: "meadow wardens" is taken while Meadow Wardens exists.
    if (std::ranges::any_of(guilds.all, [&](const GuildRecord& guild) { return SameName(guild.name, name.name); })) {
        return Wire::GuildCreateRefusal::kNameTaken;
    }
    const auto cost = DBConfig::Global::GetIntArrayValue("Guild_create");
    // A cost entry with fewer than two values makes founding free.
    if (cost.Length() >= 2 && !Pay(player, {{.cfgId = cost[0], .num = cost[1]}}, kNoItemReason)) {
        return Wire::GuildCreateRefusal::kCannotPay;
    }
    // Codes count up and are not given out again after a guild ends, so a code that a player still
    // holds cannot come to mean another guild. An unknown icon becomes icon 1 and does not refuse
    // the founding.
    GuildRecord guild{.code = ++guilds.lastCode,
                      .name = name.name,
                      .icon = DBConfig::GuildIcon::Get(request.icon) ? request.icon : 1,
                      .setInfo = request.setInfo};
    // MyGuild needs both halves, the entry in the member list here and the code in Membership
    // below.
    guild.members.push_back(MemberOf(player, kChairman));
    guilds.all.push_back(std::move(guild));
    Membership& mine = Mine(player);
    mine.guild = guilds.lastCode;
    // Gifts and boxes belong to the guild left behind and are dropped. The day's claimed tasks and
    // requests for energy stay, so changing guilds does not renew them.
    mine.rewardPower.clear();
    mine.claimedBoxes = 0;
    return 0;
}

void Create(Player& player, const Wire::U2G_GuildCreate& request)
{
    const int8_t reason = Found(player, request);
    if (reason != 0) {
        player.Send(Wire::G2U_GuildCreateFailed{.reason = reason});
        return;
    }
    player.Send(Wire::G2U_GuildCreateSuccess{.code = Mine(player).guild, .ownInfo = OwnInfoOf(player)});
}

// Only decides whether the player may join, and leaves the joining to Join. `guild` may be null,
// for a code that was not found, so that test has to stand before those that read it.
int8_t Enter(Player& player, GuildRecord* guild)
{
    if (MyGuild(player) != nullptr) {
        return Wire::GuildJoinRefusal::kInAGuild;
    }
    if (guild == nullptr) {
        return Wire::GuildJoinRefusal::kNoSuchGuild;
    }
    // The cap follows the guild's level, so exp earned by tasks can open places in a full guild.
    if (static_cast<int32_t>(guild->members.size()) >= CapOf(LevelOf(guild->exp))) {
        return Wire::GuildJoinRefusal::kFull;
    }
    if (guild->setInfo.type != kPublic) {
        return Wire::GuildJoinRefusal::kPrivate;
    }
    if (Record(player).level < guild->setInfo.joinLevel) {
        return Wire::GuildJoinRefusal::kLevelTooLow;
    }
    return 0;
}

void Join(Player& player, const Wire::U2G_GuildJoin& request)
{
    GuildRecord* guild = FindGuild(player, request.code);
    const int8_t reason = Enter(player, guild);
    if (reason != 0) {
        player.Send(Wire::G2U_GuildJoinFailed{.reason = reason});
        return;
    }
    const Member joined = MemberOf(player, kMember);
    // Told before the newcomer is in the list, so the others hear of the join and the newcomer
    // gets the success message instead.
    TellMembers(player, *guild, Wire::G2U_GuildJoin{.name = joined.name, .code = joined.code});
    guild->members.push_back(joined);
    // Done before the answer is built, since HomePageOf and OwnInfoOf read these fields.
    Membership& mine = Mine(player);
    mine.guild = guild->code;
    mine.rewardPower.clear();
    mine.claimedBoxes = 0;
    player.Send(Wire::G2U_GuildJoinSuccess{
        .code = guild->code, .homePageInfo = HomePageOf(player, *guild), .ownInfo = OwnInfoOf(player)});
}

/// Takes a member out, telling every member online, the one who leaves too. A chairman who leaves hands the chair to
/// the next member; the last one to leave ends the guild.
void Remove(Player& player, GuildRecord& guild, int64_t userId)
{
    // The id must belong to a member, as the result is used unchecked. Quit makes sure of it
    // through MyGuild, KickOut through Chair.
    const auto found = std::ranges::find(guild.members, userId, &Member::userId);
    // A copy, because the code, name and type are still needed once the entry is erased.
    const Member gone = *found;
    TellMembers(player, guild, Wire::G2U_GuildQuit{.code = gone.code, .name = gone.name});
    guild.members.erase(found);
    // The open request goes too, or members could still spend energy on someone who has left.
    std::erase_if(guild.requests, [&](const EnergyRequest& request) { return request.userId == userId; });
    // Computer players have no Membership to clear.
    if (userId > 0) {
        (userId == player.userId() ? player : player.Other(userId)).State<Membership>().guild = 0;
    }
    if (guild.members.empty()) {
        // `guild` refers to the very record erased here, so nothing may use it afterwards. A guild
        // where computer players remain is not empty and goes on.
        std::erase_if(World(player).all, [&](const GuildRecord& each) { return each.code == guild.code; });
        return;
    }
    if (gone.memberType == kChairman) {
        // New members are added at the back, so the front is the one who has been in the guild
        // longest. That can be a computer player.
        Member& next = guild.members.front();
        next.memberType = kChairman;
        TellMembers(player, guild, Wire::G2U_GuildChangeChairMan{.code = next.code, .name = next.name});
    }
}

void Quit(Player& player, const Wire::U2G_GuildQuit& /*request*/)
{
    GuildRecord* guild = MyGuild(player);
    if (guild == nullptr) {
        player.Send(Wire::G2U_GuildQuitFailed{.result = Wire::GuildMemberRefusal::kNotInAGuild});
        return;
    }
    // No answer of its own follows: the G2U_GuildQuit that Remove sends to the members reaches the
    // one who quits as well.
    Remove(player, *guild, player.userId());
}

/// What the chairman may do to another member: the member, or why not.
int8_t Chair(Player& player, GuildRecord*& guild, Member*& target, int64_t userId)
{
    // `guild` and `target` are handed back through the references and may both be used only when
    // the result is 0.
    guild = MyGuild(player);
    if (guild == nullptr) {
        return Wire::GuildMemberRefusal::kNotInAGuild;
    }
    if (FindMember(*guild, player.userId())->memberType != kChairman) {
        return Wire::GuildMemberRefusal::kNotChairman;
    }
    // Chairmen cannot pick themselves, so they can neither expel themselves nor hand the chair to
    // themselves; both are refused as no such member.
    target = userId == player.userId() ? nullptr : FindMember(*guild, userId);
    return target == nullptr ? Wire::GuildMemberRefusal::kNoSuchMember : int8_t{0};
}

void KickOut(Player& player, const Wire::U2G_GuildKickOut& request)
{
    GuildRecord* guild = nullptr;
    Member* target = nullptr;
    const int8_t result = Chair(player, guild, target, request.userId);
    // The answer goes out before Remove tells the members, so the chairman's client knows the
    // order was taken when the news of it arrives.
    player.Send(Wire::AnswerTo(request, result));
    if (result == 0) {
        Remove(player, *guild, request.userId);
    }
}

void ChangeChairman(Player& player, const Wire::U2G_GuildChangeChairMan& request)
{
    GuildRecord* guild = nullptr;
    Member* target = nullptr;
    const int8_t result = Chair(player, guild, target, request.userId);
    player.Send(Wire::AnswerTo(request, result));
    if (result == 0) {
        // Both changes belong together: Chair and Remove rely on the guild having one chairman.
        FindMember(*guild, player.userId())->memberType = kMember;
        target->memberType = kChairman;
        TellMembers(player, *guild, Wire::G2U_GuildChangeChairMan{.code = target->code, .name = target->name});
    }
}

/// A player who is in no guild any more hears of it, as when expelled while away.
bool InAGuild(Player& player, GuildRecord*& guild)
{
    guild = MyGuild(player);
    if (guild == nullptr) {
        // Sent with the player's own code, this is the same message that a member gets on leaving.
        // Handlers that have a refusal to give, such as Quit and Settings, use MyGuild directly
        // instead.
        player.Send(Wire::G2U_GuildQuit{.code = PlayerCode(player), .name = Record(player).name});
    }
    return guild != nullptr;
}

/// Answers lost with the link may have changed the gifts that wait and the chat.
void ResumeGuild(Player& player)
{
    SendGuildInfo(player);
    if (const GuildRecord* guild = MyGuild(player)) {
        player.Send(Wire::G2U_GuildHomePage{.homePageInfo = HomePageOf(player, *guild)});
    }
}

void HomePage(Player& player, const Wire::U2G_GuildHomePage& /*request*/)
{
    GuildRecord* guild = nullptr;
    if (InAGuild(player, guild)) {
        player.Send(Wire::G2U_GuildHomePage{.homePageInfo = HomePageOf(player, *guild)});
    }
}

void Members(Player& player, const Wire::U2G_GuildMember& /*request*/)
{
    GuildRecord* guild = nullptr;
    if (!InAGuild(player, guild)) {
        return;
    }
    Member& me = *FindMember(*guild, player.userId());
    // Brings the player's own row up to date before the list is copied; the other rows show what
    // their players last had copied.
    Follow(player, me);
    Wire::G2U_GuildMemberList reply{.setInfo = guild->setInfo};
    for (const Member& member : guild->members) {
        reply.list.push_back({.userId = member.userId,
                              .code = member.code,
                              .name = member.name,
                              .head = member.head,
                              .headBox = member.headBox,
                              .lastOffLine = member.lastOffLine,
                              .contribution = member.contribution,
                              .help = member.help,
                              .mainStageId = member.mainStageId,
                              .memberType = member.memberType});
    }
    player.Send(reply);
}

void Settings(Player& player, const Wire::U2G_GuildSet& request)
{
    GuildRecord* guild = MyGuild(player);
    int8_t reason = 0;
    // The tests run in this order because the second looks into the guild. A refusal leaves both
    // icon and settings as they were.
    if (guild == nullptr) {
        reason = Wire::GuildMemberRefusal::kNotInAGuild;
    } else if (FindMember(*guild, player.userId())->memberType != kChairman) {
        reason = Wire::GuildMemberRefusal::kNotChairman;
    } else if (!ValidSettings(request.setInfo) || !DBConfig::GuildIcon::Get(request.icon)) {
        reason = Wire::GuildMemberRefusal::kBadSettings;
    }
    if (reason != 0) {
        player.Send(Wire::G2U_GuildSetFailed{.reason = reason});
        return;
    }
    // Unlike in founding, an icon reaches this point only if `GuildIcon` has it.
    guild->icon = request.icon;
    guild->setInfo = request.setInfo;
    // The chairman is a member too, so this message also serves as the answer.
    TellMembers(player, *guild, Wire::G2U_GuildSet{.icon = request.icon, .setInfo = request.setInfo});
}

// The chat: a phrase goes back to its sender, who writes it in, and the others read it on their next home page. A
// computer player of the guild, if there is one, answers with a greeting.

void Chat(Player& player, const Wire::U2G_GuildChat& request)
{
    GuildRecord* guild = nullptr;
    // InAGuild has to run first, as it sets `guild`. An unknown phrase gets no answer.
    if (!InAGuild(player, guild) || !DBConfig::GuildMessage::Get(request.chatCfgId)) {
        return;
    }
    Member& me = *FindMember(*guild, player.userId());
    Follow(player, me);
    AddChat(*guild, Line(me, request.chatCfgId, player.now()));
    player.Send(Wire::AnswerTo(request));
    // The first computer player in the list answers, with phrase 1. The line is only written to
    // the chat and not sent, so it shows on the next home page.
    const auto answer = std::ranges::find_if(guild->members, [](const Member& m) { return m.userId < 0; });
    if (answer != guild->members.end()) {
        AddChat(*guild, Line(*answer, 1, player.now()));
    }
}

// Energy between members.

int8_t Ask(Player& player, GuildRecord& guild)
{
    Membership& mine = Mine(player);
    if (mine.powerApplyCount >= DBConfig::Global::GetIntValue("Guild_askforEnergy")) {
        return Wire::GuildEnergyAskRefusal::kNoRequestsLeft;
    }
    // With a wait of 600 and a request at 1000, asking at 1599 is refused and at 1600 allowed.
    if (mine.powerApplyTime > 0 &&
        player.now() - mine.powerApplyTime < DBConfig::Global::GetIntValue("Guild_askforEnergyTime")) {
        return Wire::GuildEnergyAskRefusal::kCoolingDown;
    }
    ++mine.powerApplyCount;
    mine.powerApplyTime = player.now();
    // A member with `gifts` set meets the request on the spot: the gift waits for the player at
    // once and no request is left open.
    const auto giver = std::ranges::find_if(guild.members, &Member::gifts);
    if (giver != guild.members.end()) {
        ++giver->help;
        mine.rewardPower.push_back(giver->name);
        player.Send(Wire::G2U_GuildRed{});
    } else {
        // A new request replaces the player's old one, so each player has at most one open and
        // goes to the back of the line.
        std::erase_if(guild.requests, [&](const EnergyRequest& request) { return request.userId == player.userId(); });
        guild.requests.push_back({.userId = player.userId(), .name = Record(player).name});
    }
    return 0;
}

void ApplyForEnergy(Player& player, const Wire::U2G_GuildPowerApply& request)
{
    GuildRecord* guild = MyGuild(player);
    // Ask runs while the answer is being built, so its G2U_GuildRed goes out ahead of the answer.
    player.Send(
        Wire::AnswerTo(request, guild == nullptr ? Wire::GuildEnergyAskRefusal::kNotInAGuild : Ask(player, *guild)));
}

/// To the first open request of another member. Only a gift that is made is answered.
void GiftEnergy(Player& player, const Wire::U2G_GuildPowerGift& request)
{
    GuildRecord* guild = MyGuild(player);
    if (guild == nullptr) {
        return;
    }
    const auto asked = std::ranges::find_if(guild->requests,
                                            [&](const EnergyRequest& each) { return each.userId != player.userId(); });
    // The order matters: energy is spent only once a request is found, and a failed payment leaves
    // that request open.
    if (asked == guild->requests.end() || !SpendEnergy(player, DBConfig::Global::GetIntValue("Guild_EnergNum"))) {
        return;
    }
    // A real player gets the giver's name added to the gifts that wait, and collects the energy
    // later. For a computer player the request just closes.
    if (asked->userId > 0) {
        Player& other = player.Other(asked->userId);
        Mine(other).rewardPower.push_back(Record(player).name);
        other.Send(Wire::G2U_GuildRed{});
    }
    // Erased last, since `asked` is read above and is no longer valid after this.
    guild->requests.erase(asked);
    ++FindMember(*guild, player.userId())->help;
    player.Send(Wire::AnswerTo(request));
}

void CollectEnergy(Player& player, const Wire::U2G_GuildPowerReward& request)
{
    Membership& mine = Mine(player);
    // Without a guild the gifts cannot be collected.
    if (MyGuild(player) == nullptr || mine.rewardPower.empty()) {
        player.Send(Wire::AnswerTo(request, MyGuild(player) ? Wire::GuildEnergyCollectRefusal::kNothingToCollect
                                                            : Wire::GuildEnergyCollectRefusal::kNotInAGuild));
        return;
    }
    const auto gifts = static_cast<int32_t>(mine.rewardPower.size());
    mine.rewardPower.clear();
    // Each gift brings the amount that GiftEnergy takes from a giver: three gifts at a
    // `Guild_EnergNum` of 5 make 15.
    AddEnergy(player, gifts * DBConfig::Global::GetIntValue("Guild_EnergNum"), kNoEnergyReason);
    player.Send(Wire::AnswerTo(request, 0));
}

// Guild tasks and the boxes of the guild's task points.

int8_t ClaimTask(Player& player, int32_t id)
{
    GuildRecord* guild = MyGuild(player);
    if (guild == nullptr) {
        return Wire::GuildTaskRefusal::kNotInAGuild;
    }
    const Row<DBConfig::GuildTask> task = DBConfig::GuildTask::Get(id);
    // Stays null when the task is unknown, so the test of `cond` below covers both and makes it
    // right to read `task->Group` after it.
    const Row<DBConfig::Cond> cond = task ? DBConfig::Cond::Get(task->CondId) : nullptr;
    Membership& mine = Mine(player);
    if (!cond || task->Group != kTaskGroup) {
        return Wire::GuildTaskRefusal::kNoSuchTask;
    }
    if (mine.claimedTasks.contains(id)) {
        return Wire::GuildTaskRefusal::kClaimedBefore;
    }
    if (DayGoalProgress(player, task->CondId) < cond->Count) {
        return Wire::GuildTaskRefusal::kNotReached;
    }
    mine.claimedTasks.insert(id);
    // `Total` counts twice, in the guild's points of the day, which open the boxes, and in the
    // member's lasting contribution. The exp is lasting too and may raise the guild's level.
    guild->taskTotal += task->Total;
    guild->exp += task->GuildExp;
    FindMember(*guild, player.userId())->contribution += task->Total;
    std::vector<Wire::Item> rewards;
    for (const auto& [item, num] : {std::pair{task->Showitem1, task->Num1}, std::pair{task->Showitem2, task->Num2},
                                    std::pair{task->Showitem3, task->Num3}}) {
        // Reward slots without an item or a number are skipped.
        if (item > 0 && num > 0) {
            rewards.push_back({.cfgId = item, .num = num});
        }
    }
    Give(player, rewards, kNoItemReason);
    return 0;
}

void TaskReward(Player& player, const Wire::U2G_GuildTaskReward& request)
{
    player.Send(Wire::AnswerTo(request, ClaimTask(player, request.cfgId)));
}

int8_t ClaimBox(Player& player, int32_t id)
{
    const GuildRecord* guild = MyGuild(player);
    if (guild == nullptr) {
        return Wire::GuildTaskRefusal::kNotInAGuild;
    }
    const Row<DBConfig::GuildTaskTotal> box = DBConfig::GuildTaskTotal::Get(id);
    // The range keeps the bit number `Index - 1` between 0 and 7.
    if (!box || box->Index < 1 || box->Index > kBitsOfBoxes) {
        return Wire::GuildTaskRefusal::kNoSuchTask;
    }
    Membership& mine = Mine(player);
    if (BitWords::Has(mine.claimedBoxes, box->Index - 1)) {
        return Wire::GuildTaskRefusal::kClaimedBefore;
    }
    // The points are those of the whole guild, so a box can be open to a member who did no task.
    // The claim is each member's own.
    if (guild->taskTotal < box->NeedTotal) {
        return Wire::GuildTaskRefusal::kNotReached;
    }
    // With box 1 claimed, taking the one at `Index` 3 sets bit 2 and turns 0b001 into 0b101.
    mine.claimedBoxes = BitWords::With(mine.claimedBoxes, box->Index - 1);
    std::vector<Wire::Item> rewards;
    // Gives all rows of the drop, each as item id and number, with no roll among them.
    for (const auto& row : DBConfig::Drop::GetView(box->Drop)) {
        rewards.push_back({.cfgId = row[0], .num = row[1]});
    }
    Give(player, rewards, kNoItemReason);
    return 0;
}

void TaskTotalReward(Player& player, const Wire::U2G_GuildTaskTotal& request)
{
    player.Send(Wire::AnswerTo(request, ClaimBox(player, request.cfgId)));
}

GuildBadge BadgeOf(const GuildRecord& guild)
{
    return {.code = guild.code, .name = guild.name, .icon = guild.icon};
}

} // namespace

// Hands out a copy, so callers hold nothing that points into the guild list. Being built on
// MyGuild, it is empty for a player who has been expelled.
std::optional<GuildBadge> GuildOf(Player& player)
{
    const GuildRecord* guild = MyGuild(player);
    return guild ? std::optional(BadgeOf(*guild)) : std::nullopt;
}

// Takes any code, whether or not the player belongs to that guild.
std::optional<GuildBadge> GuildByCode(Player& player, int32_t code)
{
    const GuildRecord* guild = FindGuild(player, code);
    return guild ? std::optional(BadgeOf(*guild)) : std::nullopt;
}

// Login sends just the guild's summary and leaves the home page to the client's request, while a
// resume sends both.
DEVSERVER_FEATURE(Guild)
{
    feature.OnLogin(LoginStage::Goals, SendGuildInfo);
    feature.OnResume(ResumeGuild);
    feature.On(Recommend);
    feature.On(Search);
    feature.On(Look);
    feature.On(Create);
    feature.On(Join);
    feature.On(Quit);
    feature.On(KickOut);
    feature.On(ChangeChairman);
    feature.On(HomePage);
    feature.On(Members);
    feature.On(Settings);
    feature.On(Chat);
    feature.On(ApplyForEnergy);
    feature.On(GiftEnergy);
    feature.On(CollectEnergy);
    feature.On(TaskReward);
    feature.On(TaskTotalReward);
}

} // namespace DevServer
