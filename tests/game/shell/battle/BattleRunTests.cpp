// Whole battles of every kind, played on the sample game's content from the lobby to their result.

#include "devserver/wire/ArenaWire.h"
#include "devserver/wire/WarGameWire.h"
#include "engine/core/Frame.h"
#include "engine/core/Time.h"
#include "game/assets/AssetSystemSetup.h"
#include "game/battle/session/BattleScene.h"
#include "game/features/growth/NetRole.h"
#include "game/features/social/NetArena.h"
#include "game/features/stages/BattleArgs.h"
#include "game/features/stages/BattleCache.h"
#include "game/features/stages/CommonUtilsBattle.h"
#include "game/features/stages/NetWarGame.h"
#include "game/messages/ArenaMessages.h"
#include "game/net/GameTime.h"
#include "game/shell/GameScene.h"
#include "game/shell/GameSceneManager.h"
#include "game/shell/loading/LevelLoadingState.h"
#include "game/tables/system/Global.h"
#include "game/tools/CommonUtils.h"
#include "game/tools/StaticData.h"
#include "game/units/PlayerUnit.h"
#include "support/engine/LogLines.h"
#include "support/game/AssetTest.h"
#include "support/game/Lobby.h"
#include "support/game/NetTest.h"
#include "support/game/Tables.h"
#include "support/game/WindowTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace TansyGame {
namespace {

using Type = BattleArgs::Type;
using Result = BattleScene::E_BattleResult;

constexpr uint16_t kRivalsPlace = 5;

std::string SampleTable(std::string_view path)
{
    std::ifstream file(BRIGHTMOOR_SOURCE_DIR "/content/tables/" + std::string(path));
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

/// The sample hero's row with these properties in place of its own.
std::string RoleTable(std::string_view props)
{
    return std::regex_replace(SampleTable("Role.csv"), std::regex("\n101,(\\d+),[^,]*,"),
                              "\n101,$1," + std::string(props) + ",");
}

/// The fields of a line of a table, empty ones included.
std::vector<std::string> Fields(std::string_view line)
{
    std::vector<std::string> fields;
    for (size_t begin = 0;;) {
        const size_t comma = line.find(',', begin);
        fields.emplace_back(line.substr(begin, comma - begin));
        if (comma == std::string_view::npos) {
            return fields;
        }
        begin = comma + 1;
    }
}

/// The sample table at `path` with these columns left empty in every row.
std::string WithoutColumns(std::string_view path, std::initializer_list<std::string_view> columns)
{
    std::istringstream lines(SampleTable(path));
    std::string line;
    std::getline(lines, line);
    const std::vector<std::string> header = Fields(line);
    std::string out = line + "\n";
    while (std::getline(lines, line)) {
        if (!line.starts_with('#')) {
            std::vector<std::string> fields = Fields(line);
            for (size_t index = 0; index < fields.size() && index < header.size(); ++index) {
                if (std::ranges::find(columns, header[index]) != columns.end()) {
                    fields[index].clear();
                }
            }
            line.clear();
            for (size_t index = 0; index < fields.size(); ++index) {
                line += (index == 0 ? "" : ",") + fields[index];
            }
        }
        out += line + "\n";
    }
    return out;
}

/// A logged-in player in the lobby of the sample game, who starts battles as the stage windows do and stands still in
/// them: the story, the map's buffs and skill boxes are passed, each skill or effect choice takes its first card and a
/// revive is turned down.
class WholeBattle : public Testing::NetTest, public Testing::WindowPlayer {
protected:
    WholeBattle() : WindowPlayer(static_cast<Testing::TestRun&>(*this)) {}

    /// Starts again in the lobby with a hero of these properties, whether its own or lent by the trial.
    void Start(std::string_view heroProps)
    {
        Testing::RestartWithAssets(*this);
        Connect();
        Testing::LoadSampleTables({
            {"Role", RoleTable(heroProps)},
            // What the sample account has grown adds nothing to the hero: the leaders' level, the partners' levels
            // and the portraits' bonuses.
            {"LeaderLevel", WithoutColumns("LeaderLevel.csv", {"base_prop"})},
            {"PartnerLevel", WithoutColumns("PartnerLevel/partners.csv", {"base_prop"})},
            {"Head", WithoutColumns("Head.csv", {"popType1", "popType1_para"})},
            {"TrialMaps", "id,map_id,trial_equip,trial_prop\n1,9101,10101," + std::string(heroProps)},
        });
        AssetSystemSetup::LoadAllShaders();
        windows = Testing::StartWindows();
        Testing::EnterTheLobby(*this);
        LogIn();
        Exchange();
        TakeSentNames();
    }
    void TearDown() override
    {
        // The resume record is named by a user that the development login leaves unset; the hero reports a speed of 0
        // as it is made; the sample game has no daily stage window to come back to, and its account no partner to
        // report on.
        log.Take(BattleCache::kNoUserLine);
        log.Take(PlayerUnit::kNoSpeedLine);
        log.Take(Testing::HeadOf(NetRole::kNoChallengeLine));
        log.Take("Window Prefab on DailyStageWindow is null");
        NetTest::TearDown();
    }

    /// Enters a battle of this kind and plays it until it has a result, or for at most `seconds` of game time.
    void Play(Type type, int32_t cfgId, int32_t mapId, float seconds = 600)
    {
        CommonUtils::SetBattleResult(type);
        results.clear();
        served.clear();
        if (type == Type::WarGame) {
            // The server assigns the stage whose waves are fought, and begins the battle.
            NetWarGame::sharedInstance().RequestWarMainUi();
            NetWarGame::sharedInstance().RequestWarChanllengeBegin(mapId);
            Serve();
        } else if (type == Type::Arena) {
            // The fifth place of the ladder, as the list of rivals offers it; the server sends its robot. The arena
            // takes no challenge while it settles the day, in the first minutes after the server's midnight.
            const auto settling = [] {
                const OrvenKit::DateTime now = GameTime::GetServerDate();
                return now.hour() == 0 && now.minute() < DBConfig::Global::ArenaEndProtection();
            };
            while (settling()) {
                RunSeconds(30);
            }
            auto rival = MakeShared<Msg::ArenaRivalInfo>();
            rival->m_topInfo = NetArena::CreateRobotRankInfo(1, kRivalsPlace);
            rival->m_defendInfo = NetArena::CreateRobotFightInfo(1, kRivalsPlace);
            NetArena::sharedInstance().ReqArenaChallengeBegin(rival);
            Serve();
        } else {
            auto args = MakeShared<BattleArgs>(type, cfgId);
            if (args->mapId == 0) {
                // The sample game has no table for this kind: its battle is put together from the map alone.
                args->mapId = mapId;
            }
            LevelLoadingState::ChangeStateToBattle(args);
        }
        // The lobby's end of the battle's kind marks the kind as the battle reports its result, and the lobby that the
        // player comes back to clears the mark.
        StaticData::current().s_LastBattleType = Type::GMTest;
        const Engine::Subscription reported = Frame::On(Phase::Update).Subscribe([this, type] {
            const Ref<BattleScene> battle = BattleScene::Current();
            if (battle && results.empty() && StaticData::current().s_LastBattleType == type) {
                results.push_back(static_cast<int8_t>(battle->battleResult()));
            }
        });
        for (float played = 0; played < seconds && results.empty(); played += 1) {
            Serve();
            RunSeconds(1);
            for (const char* button :
                 {"NarrativeWindow/SkipBtn", "BattleSkillWindow/SkillPool/#1", "ReviveWindow/BtnClose",
                  "BuffShowWindow/BtnClose", "BattleBoxWindow/BtnSkip", "GetBoxSkillWindow/BtnClose",
                  "BattleRandomEffectWindow/EffectList/#1/BtnSelect"}) {
                if (Exists(button)) {
                    Tap(button);
                }
            }
        }
        // A win that was still on its way must not come after the result.
        Serve();
        RunSeconds(5);
        Serve();
    }

    /// The requests that the development server answers during the battle: the war game's, where each wave cleared is
    /// told to it and its answer brings the next, and the arena's, whose begin is answered with the rival.
    void Serve()
    {
        static constexpr uint16_t kRequests[] = {
            Testing::Wire::U2G_WarMainUi::kId,        Testing::Wire::U2G_WarChallengeBegin::kId,
            Testing::Wire::U2G_WarWaveSuccess::kId,   Testing::Wire::U2G_WarChallengeEnd::kId,
            Testing::Wire::U2G_ArenaBaseInfo::kId,    Testing::Wire::U2G_ArenaChallengeBegin::kId,
            Testing::Wire::U2G_ArenaChallengeEnd::kId};
        std::ranges::move(Exchange(kRequests), std::back_inserter(served));
    }

    static Ref<BattleScene> scene() { return BattleScene::Create(); }

    Ref<WindowsManager> windows;
    std::vector<int8_t> results;
    /// The requests of the last battle that the server answered.
    std::vector<std::string> served;
};

constexpr std::string_view kWeakHero = "102 10; 103 1; 104 0; 105 300; 106 150; 107 0; 109 0";
constexpr std::string_view kStrongHero = "102 100000000; 103 10000000; 104 20; 105 300; 106 150; 107 500; 109 5000";

struct Case {
    const char* name;
    Type type;
    int32_t cfgId;
    int32_t mapId;
    /// What tells the server the result; none for a partner that the sample account does not have.
    const char* endRequest;
};

const Case kCases[] = {
    {"main", Type::Main, 1002, 0, "U2G_StageMainEnd"},
    {"challenge", Type::Challenge, 1, 10003, "U2G_StageChallengeEnd"},
    {"daily", Type::Daily, 1, 10004, "U2G_StageDailyEnd"},
    {"daily challenge", Type::DailyChallenge, 1, 10005, "U2G_StageChallengeDayEnd"},
    {"boss rush", Type::BossRush, 1, 8001, "U2G_BossRushStageEnd"},
    {"trial", Type::Trial, 1, 9101, "U2G_StageTrialEnd"},
    {"partner", Type::Partner, 1, 10001, nullptr},
    {"tower", Type::Tower, 1, 9001, "U2G_TowerStageEnd"},
    {"war game", Type::WarGame, 0, 6001, "U2G_WarChallengeEnd"},
    {"arena", Type::Arena, 7001, 7001, "U2G_ArenaChallengeEnd"},
};

TEST_F(WholeBattle, EachKindOfBattleEndsOnceWithTheHerosFallOrItsWin)
{
    struct Hero {
        std::string_view props;
        Result result;
    };
    for (const Hero& hero : {Hero{kWeakHero, Result::Lose}, Hero{kStrongHero, Result::Win}}) {
        SCOPED_TRACE(static_cast<int>(hero.result));
        Start(hero.props);
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.name);
            Play(c.type, c.cfgId, c.mapId);
            EXPECT_EQ(results, std::vector<int8_t>{static_cast<int8_t>(hero.result)});
            std::vector<std::string> sent = TakeSentNames();
            sent.insert(sent.end(), served.begin(), served.end());
            EXPECT_EQ(std::ranges::count(sent, std::string(c.endRequest ? c.endRequest : "")), c.endRequest ? 1 : 0);
            LevelLoadingState::ChangeState(GameStateId::Lobby);
            RunSeconds(3);
        }
        GameSceneManager::sharedInstance().OnApplicationQuit();
    }
}

} // namespace
} // namespace TansyGame
