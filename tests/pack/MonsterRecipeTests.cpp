/*
 * Tests that a monster can be added without touching the game's own content. The fixture packs two
 * content roots, the game's folder and a temporary one laid over it. The test writes a script and
 * two table files into the second root, packs, installs the package and loads the prefab and
 * portrait from its bundles. It then compiles the merged tables and looks the new rows up by id.
 */
#include "engine/render/textures/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "game/tables/MapsTimeline.h"
#include "game/tables/Monster.h"
#include "pack/PackTest.h"
#include "sprites/sheets/SpriteAuth.h"
#include "tables/loader/TableLoader.h"

#include <gmock/gmock.h>

namespace PackTests {

using namespace Engine;

/// The game's content with a designer's folder of changes over it, as docs/content.md tells how to add a monster.
class MonsterRecipe : public Testing::PackTest {
protected:
    MonsterRecipe()
    {
        // These two roots replace the small content folder that PackTest set, so its scripts take
        // no part here; the output folder is kept.
        packing.content = {BRIGHTMOOR_SOURCE_DIR "/content", folder / "my-changes"};
        // The build's own packing has made nearly all of it already.
        packing.cache = BRIGHTMOOR_BUILD_DIR "/content/cache";
    }

    void Change(const std::string& name, std::string_view text) { folder.Write("my-changes/" + name, text); }

    /// Makes the game's tables read the rows of the content with the changes over it, as the packer reads them.
    void ServeTables()
    {
        Pack::TextFiles sources = Pack::ReadTableSources(BRIGHTMOOR_SOURCE_DIR "/content");
        for (auto& [name, text] : Pack::ReadTableSources(folder / "my-changes")) {
            // Sources are keyed by file name. A change with the name of an existing file replaces
            // its whole text, while a new name such as bear.csv is added beside the others, so row
            // 101 is still found below.
            sources[name] = std::move(text);
        }
        Pack::ServeDatasets(Pack::CompileTables(sources), folder / "db");
    }
};

TEST_F(MonsterRecipe, AFolderOfChangesAddsAMonsterThatTheFirstStageSpawns)
{
    Change("art/bear.lua", R"(
        local monster = require("monsters").monster
        monster("bear", {look = {"🐻", hue = 20, boots = "#5A3A2E"}, radius = 0.5}))");
    Change("tables/Monster/bear.csv",
           "id,type,res_id,hp_monster,spd_monster,spd_min_monster,atk_cd,borntime,camp,face_type,mass,repel_cd,race,"
           "mark_res\n"
           "191,0,Prefab/role/monster/bear,300,110,70,1000,300,2,1,60,300,4,Portrait/bear\n");
    // The third column ties this row to the monster: 191 is the id given in the Monster table
    // above.
    Change("tables/MapsTimeline/bear.csv",
           "id,group,monster_id,monster_base,monster_num,summon,summon_value,time_start,time_end,time_cut,exp_drop,"
           "exp_pro\n"
           "1000190,10001,191,1,2,1,14 0,5000,170000,6000,1,9000\n");
    const Pack::Report report = Pack::Run(packing);

    Install(report.package);
    const Ref<SceneObject> bear = LoadAll<SceneObject>("Prefab/role/monster/bear.prefab").at(0);
    const Ref<SSR::SpriteAuth> sprite = bear->GetComponent<SSR::SpriteAuth>();
    ASSERT_TRUE(sprite) << "without one, the battle makes no entity of it";
    EXPECT_TRUE(sprite->CheckHasAnimation());
    ASSERT_EQ(sprite->m_animations.size(), 4U);
    for (const SSR::AnimationData& animation : sprite->m_animations) {
        EXPECT_TRUE(animation.IsValid());
    }
    EXPECT_FALSE(LoadAll<Sprite>("UI/Atlas/Portrait.png").empty());

    ServeTables();
    const DBConfig::Row<DBConfig::Monster> row = DBConfig::Monster::Get(191);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->ResId, "Prefab/role/monster/bear");
    EXPECT_EQ(row->MarkRes, "Portrait/bear");
    const DBConfig::Row<DBConfig::MapsTimeline> spawn = DBConfig::MapsTimeline::Get(1000190);
    ASSERT_TRUE(spawn);
    EXPECT_EQ(spawn->Group, 10001);
    EXPECT_THAT(spawn->MonsterId, testing::ElementsAre(191));
    EXPECT_TRUE(DBConfig::Monster::Get(101)) << "the content's own rows stay";
}

} // namespace PackTests
