#!/usr/bin/env python3
"""Fails when a request that the development server serves is not accounted for by the cut journeys.

The served requests are those that a feature of tools/devserver/game/features/ takes as `const Wire::U2G_...&` and
those that the gate serves (`ServeAnyOf` of tools/devserver/game/sessions/Gate.cpp). Each of them must be either a row
of the table "Cuts at what pays or grants" of docs/network.md, or one that this script lists as paying and granting
nothing. A row names the journeys and their cases that cut the link and kill the game at its request, and each journey
named must send that request by name; a row that names no journey must say why it has none. A row or a name listed here
that the server no longer serves fails too, so that the table does not outlive its requests.

    tools/check/cut_cases.py
"""

import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
FEATURES = ROOT / "tools" / "devserver" / "game" / "features"
GATE = ROOT / "tools" / "devserver" / "game" / "sessions" / "Gate.cpp"
JOURNEYS = ROOT / "tests" / "journeys"
DOC = ROOT / "docs" / "network.md"
SECTION = "## Cuts at what pays or grants"

# What the server serves without taking or giving anything: it tells, or it changes what the player chose. Read from
# the handlers, not from the names; a request that starts to pay or grant moves to the table with its case.
NEITHER = {
    # The gate: the link, the login's keys and accounts. The login's grants come after it, from U2G_LoginFast.
    "U2G_Heart": "a heartbeat",
    "U2G_Ping": "a ping",
    "U2G_ClientMsgKeySetSuccess": "the session key taken",
    "U2G_RequestLogin": "a login by account; the grants of the day come as the lobby's features open",
    "U2G_RequestLoginAndBind": "a guest's account bound as it logs in",
    "U2G_Reconect": "a session resumed",
    "U2G_UserIsExist": "whether an account exists",
    "U2G_BindToken": "a token for binding a guest's account",
    "U2G_PlayerRemove": "the account forgotten",
    # What is told on asking.
    "U2G_ArenaChallengeHistory": "the arena's fights",
    "U2G_ArenaDefendInfo": "the arena's defence",
    "U2G_ArenaSelectRival": "the arena's rivals",
    "U2G_ArenaTopInfo": "the arena's ladder",
    "U2G_BossRushBaseRankInfo": "the boss rush's ranking",
    "U2G_BossRushBossRank": "a boss's ranking",
    "U2G_BossRushGuildRank": "the guilds' ranking",
    "U2G_Competition": "the competitions",
    "U2G_CompetitionRankInfo": "a competition's ranking",
    "U2G_GachaInfo": "the draws",
    "U2G_GuildHomePage": "the guild's home page",
    "U2G_GuildList": "guilds to join",
    "U2G_GuildLook": "a guild's details",
    "U2G_GuildMember": "the guild's members",
    "U2G_GuildSearch": "guilds by name or code",
    "U2G_LoopActivityInfo": "the festival's round",
    "U2G_NoticeInfo": "the notices",
    "U2G_OptionalItem": "how often each pack of choice was had",
    "U2G_PlayerEnergyBuyInfo": "the energy bought today",
    "U2G_RequestMailList": "the mails",
    "U2G_RoleTalent": "the talents",
    "U2G_ShopGoodsInfo": "the shops' goods",
    "U2G_StageChallengeDayInfo": "the daily challenge's day",
    "U2G_StageChallengeInfo": "the challenge stages",
    "U2G_StageDailyInfo": "the daily stages' entries",
    "U2G_StageMainPatrolInfo": "the patrol's hours so far",
    "U2G_TowerStageRank": "the tower's ranking",
    "U2G_WarRank": "the war game's ranking",
    # What the player chooses, or tells.
    "U2G_AdBegin": "a video begun; its reward is U2G_ActivityTvReward's or U2G_PlayerEnergyBuy's",
    "U2G_AdStatue": "how a video went",
    "U2G_ArenaDefendInfoSet": "the arena's defence chosen",
    "U2G_CompetitionSignUp": "a competition joined, for nothing",
    "U2G_DeleteMail": "mails deleted, those with an attachment only once it is taken",
    "U2G_Equip": "a piece worn",
    "U2G_Flag": "a flag chosen",
    "U2G_GuideInfo": "the guide's step",
    "U2G_GuildChangeChairMan": "the chair handed over",
    "U2G_GuildChat": "a line of the guild's chat",
    "U2G_GuildJoin": "a guild joined, for nothing",
    "U2G_GuildKickOut": "a member sent away",
    "U2G_GuildQuit": "the guild left",
    "U2G_GuildSet": "the guild's settings",
    "U2G_HeadSet": "a portrait or frame chosen",
    "U2G_PetUp": "a pet's place in the line-up",
    "U2G_PushGift": "an offer shown or put off",
    "U2G_ReadMail": "a mail read",
    "U2G_RoleLeaderSet": "the leader who fights",
    "U2G_StageSelectSkill": "the skills chosen in a battle",
}

ROW = re.compile(r"^\| `(U2G_\w+)` \| ([^|]+) \| ([^|]+) \|$")
NAMED = re.compile(r"`(connection_cuts\w*\.lua)`: ((?:`\w+`(?:, )?)+|its table of cases)")


def served():
    names = set()
    for source in FEATURES.glob("*.cpp"):
        names.update(re.findall(r"const Wire::(U2G_\w+)&", source.read_text()))
    gate = re.search(r"ServeAnyOf<([^>]*)>", GATE.read_text())
    names.update(re.findall(r"U2G_\w+", gate[1]))
    return names


def table():
    text = DOC.read_text()
    if SECTION not in text:
        sys.exit(f"{DOC.relative_to(ROOT)} has no section {SECTION!r}")
    section = text[text.index(SECTION):]
    following = section.find("\n## ", 1)
    rows = {}
    for line in section[:following if following > 0 else None].splitlines():
        if row := ROW.match(line):
            rows[row[1]] = (row[2].strip(), row[3].strip())
    return rows


def main():
    serving, rows = served(), table()
    faults = []
    for name in sorted(serving - rows.keys() - NEITHER.keys()):
        faults.append(f"{name} is served but neither in the table nor among those that pay and grant nothing")
    for name in sorted((rows.keys() | NEITHER.keys()) - serving):
        faults.append(f"{name} is accounted for but the server no longer serves it")
    for name in sorted(rows.keys() & NEITHER.keys()):
        faults.append(f"{name} is both in the table and among those that pay and grant nothing")
    for name, (_, cases) in sorted(rows.items()):
        named = NAMED.findall(cases)
        if not named:
            if not cases.startswith("None"):
                faults.append(f"{name} names no journey and gives no reason: {cases}")
            continue
        for journey, case_names in named:
            path = JOURNEYS / journey
            script = path.read_text() if path.exists() else ""
            if f'"{name}"' not in script:
                faults.append(f"{journey} does not send {name}")
            for case in re.findall(r"`(\w+)`", case_names):
                if not re.search(rf"\b{case}\b", script):
                    faults.append(f"{journey} has no case {case} for {name}")
    for fault in faults:
        print(fault)
    covered = sum(1 for _, cases in rows.values() if NAMED.search(cases))
    print(f"{len(serving)} requests served: {covered} with cases, {len(rows) - covered} without, "
          f"{len(NEITHER)} that pay and grant nothing")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
