/*
 * Packs small CSV tables together with short Lua scripts and checks which cells are refused, and
 * in what words. Write puts a table in the content folder, and FaultsOf then packs it with the
 * given script and returns the faults as one text, empty when there are none. Tables must
 * therefore be written before FaultsOf is called, and a cell can be judged only beside the script
 * that makes what it names.
 */
#include "pack/PackTest.h"

#include <gmock/gmock.h>

namespace PackTests {

using testing::HasSubstr;
using testing::Not;

class TableAssets : public Testing::PackTest {};

TEST_F(TableAssets, ACellThatNamesAnAssetIsRefusedUnlessTheContentMakesIt)
{
    // Row 1 of each table names what the script makes; every later row gets one thing wrong.
    Write("tables/Monster.csv", "id,res_id,mark_res,vfx_born\n"
                                "1,Prefab/role/monster/wolf,Portrait/wolf,Common/dust\n"
                                "2,Prefab/role/monster/wofl,,\n"
                                "3,,Portrait,\n"
                                "4,,Portraits/wolf,\n"
                                "5,,Portrait/boar,\n"
                                "6,,,Common/dusty\n"
                                "7,,Portrait/Portrait,\n"
                                "8,,Portrait/wolf/1,\n");
    // Row 1 spells out Assets/Resources/ and row 2 leaves it out; both forms are looked up,
    // without the .asset ending that the script gives.
    Write("tables/Maps.csv", "id,mapres,music,battle_flow\n"
                             "1,Battle_moor,battle,Assets/Resources/BattleFlow/arena\n"
                             "2,Battle_mire,battles,BattleFlow/arna\n");
    // Some columns imply a folder: vfx_born 'Common/dust' stands for VFX/Common/dust, and music
    // 'battle' for Music/battle.
    const std::string faults = FaultsOf(R"(use "objects"
        atlas("Portrait", {wolf = {size = {1, 1}}})
        template("Prefab/role/monster/wolf", node "wolf" {})
        template("VFX/Common/dust", node "dust" {})
        sound("Music/battle", {{length = 0.01}})
        scene("Battle_moor", {})
        asset("BattleFlow/arena.asset", data "BattleFlowScriptable" {nodes = {}}))");

    for (const std::string_view fault : {
             "tables/Monster.csv:3: res_id: there is no template 'Prefab/role/monster/wofl': nothing makes "
             "Assets/Resources/Prefab/role/monster/wofl.prefab",
             "tables/Monster.csv:4: mark_res: the sprite 'Portrait' is not \"atlas/sprite\"",
             "tables/Monster.csv:5: mark_res: there is no atlas 'Portraits'",
             "tables/Monster.csv:6: mark_res: the atlas 'Portrait' has no sprite 'boar'",
             "tables/Monster.csv:7: vfx_born: there is no effect 'Common/dusty': nothing makes "
             "Assets/Resources/VFX/Common/dusty.prefab",
             // The atlas's own texture is no sprite.
             "tables/Monster.csv:8: mark_res: the atlas 'Portrait' has no sprite 'Portrait'",
             "tables/Monster.csv:9: mark_res: the sprite 'Portrait/wolf/1' is not \"atlas/sprite\"",
             "tables/Maps.csv:3: mapres: there is no scene 'Battle_mire'",
             "tables/Maps.csv:3: music: there is no sound 'battles' in the sound list",
             "tables/Maps.csv:3: battle_flow: there is no data asset 'BattleFlow/arna'",
         }) {
        EXPECT_THAT(faults, HasSubstr(fault));
    }
    EXPECT_THAT(faults, Not(HasSubstr("Monster.csv:2:")));
    EXPECT_THAT(faults, Not(HasSubstr("Maps.csv:2:")));
    EXPECT_FALSE(std::filesystem::exists(packing.output / "brightmoor.zip"));
}

TEST_F(TableAssets, AFaultNamesTheFolderThatItsFileCameFrom)
{
    Write("tables/Maps.csv", "id,mapres\n1\n");
    EXPECT_THAT(FaultsOf(""), HasSubstr(folder / "content/tables/Maps.csv:2: 1 cells for 2 columns"));

    // The added comma gives the row its second cell, so the count no longer fails.
    Write("tables/Maps.csv", "id,mapres\n1,\n");
    // Bytes count from 0: H is 0, the space 5 and the unclosed brace 6.
    folder.Write("changes/texts/a.csv", "id,en,zh\n5,\"Hello {0\",你好\n");
    packing.patches = {folder / "changes"};
    EXPECT_THAT(FaultsOf(""), HasSubstr(folder / "changes/texts/a.csv:2: en: the '{' at byte 6"));
}

TEST_F(TableAssets, ALevelMayBeMadeForARegionAlone)
{
    // Only Battle_moor_Universal is made, yet the cell Battle_moor passes.
    Write("tables/Maps.csv", "id,mapres\n1,Battle_moor\n");
    EXPECT_EQ(FaultsOf("scene('Battle_moor_Universal', {})"), "");
}

} // namespace PackTests
