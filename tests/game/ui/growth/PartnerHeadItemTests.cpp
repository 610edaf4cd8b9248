/*
 * Puts one PartnerHeadItem in a small window of its own and checks what it shows for a partner's
 * stars, level, first skill, selection and lock. The fixture restarts the game with a Lua template
 * and three tables made for the test, then opens the template through a borrowed window id. The
 * test sends a partner list as the server would, calls SetInfo with the partner's id and two
 * flags, and lets the window settle before it looks at the nodes.
 */
#include "devserver/wire/RoleWire.h"
#include "game/features/growth/NetRole.h"
#include "game/ui/BattleWindowTest.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/growth/PartnerHeadItem.h"

namespace TansyGame {
namespace {

// selected and lockGo start inactive, so finding them later proves that the cell turned them on;
// skill_bg and starList start active, so their absence proves that it hid them.
constexpr std::string_view kCell = R"(
use "ui"
template("UI/Window/Prefabs/HeadProbe", box "HeadProbe" {
    component "CommonBgWindow" {},
    box "Head" {
        size = {200, 260},
        component "PartnerHeadItem" {},
        icon "role_icon" {size = {160, 160}, at = "top"},
        caption "role_lv_text" {size = {100, 40}, at = "bottomLeft"},
        list "starList" {size = {200, 30}, at = "bottom", spacing = 0, box "Star" {size = {30, 30}, icon "icon" {inset = 0}}},
        box "skill_bg" {size = {60, 60}, at = "topRight", icon "skill_icon" {inset = 0}, icon "skill_tag" {size = {20, 20}}},
        image "selected" {sprite = "@Common/select", active = false},
        icon "lockGo" {sprite = "@Menu/lock", size = {50, 50}, active = false},
    },
})
)";

/// Partner 10 has a first skill of group 901 and stars 1 to 15; partner 11 has no skill.
class PartnerHeadItemTest : public Testing::BattleWindowTest {
protected:
    PartnerHeadItemTest()
    {
        std::string stars = "id,partner_mainid,level,star_Bg\n";
        for (int32_t level = 1; level <= 15; ++level) {
            stars += fmt::format("{},10,{},Item/gem\n", 10000 + level, level);
        }
        RestartWith({{"templates/headprobe.lua", std::string(kCell)}},
                    {{"PartnerMain", "id,type,role_id,base_skill1,base_skill2\n10,0,1,901,902\n11,0,1,0,0\n"},
                     {"PartnerStars", stars},
                     {"Skill", "id,group_id,lv,icon,icon_tag\n90101,901,1,Item/gem,Item/key\n"}});
        Connect();
        NetRole::Create();
        // The renamed id makes Open show the probe's template, so the name has to be set first.
        WindowIDsStatic::SupermarketWindow()->SetName("HeadProbe");
        Open(WindowIDsStatic::SupermarketWindow());
    }
    ~PartnerHeadItemTest() override { NetRole::Destroy(); }
};

TEST_F(PartnerHeadItemTest, StarsShowInBlocksOfFive)
{
    const Ref<PartnerHeadItem> head = Node("HeadProbe/Head")->GetComponent<PartnerHeadItem>();
    struct Case {
        int8_t star;
        int32_t shown;
    };
    // The count shown is (star - 1) % 5 + 1: 6 gives 1 and 12 gives 2. One cell serves the whole
    // loop, so the step from 5 to 6 also needs four stars to go away.
    for (const Case& c : {Case{1, 1}, Case{5, 5}, Case{6, 1}, Case{10, 5}, Case{15, 5}, Case{12, 2}}) {
        SCOPED_TRACE(int{c.star});
        Receive(DevServer::Wire::G2U_RolePartnerInfo{.list = {{.cfgId = 10, .lv = 3, .star = c.star}}});
        head->SetInfo(10, true, false);
        Settle();
        EXPECT_TRUE(Exists(fmt::format("HeadProbe/Head/starList/#{}", c.shown)));
        EXPECT_FALSE(Exists(fmt::format("HeadProbe/Head/starList/#{}", c.shown + 1)));
    }
    EXPECT_EQ(TextOf("HeadProbe/Head/role_lv_text"), "3");
    EXPECT_TRUE(Exists("HeadProbe/Head/selected"));
    EXPECT_TRUE(Exists("HeadProbe/Head/skill_bg/skill_tag"));

    Receive(DevServer::Wire::G2U_RolePartnerInfo{.list = {{.cfgId = 11, .lv = 1, .star = 0}}});
    head->SetInfo(11, false, true);
    Settle();
    EXPECT_FALSE(Exists("HeadProbe/Head/skill_bg")) << "no first skill";
    EXPECT_FALSE(Exists("HeadProbe/Head/starList")) << "no star";
    EXPECT_TRUE(Exists("HeadProbe/Head/lockGo"));
    EXPECT_FALSE(Exists("HeadProbe/Head/selected"));
}

} // namespace
} // namespace TansyGame
