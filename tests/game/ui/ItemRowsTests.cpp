#include "engine/scene/SceneObject.h"
#include "engine/ui/controls/Button.h"
#include "game/features/lobby/NetMail.h"
#include "game/features/lobby/NetShop.h"
#include "game/features/player/NetItem.h"
#include "game/messages/ItemMessages.h"
#include "game/messages/MailMessages.h"
#include "game/net/GameTime.h"
#include "game/tables/Language.h"
#include "game/tables/OptionalItem.h"
#include "game/ui/UI.h"
#include "game/ui/widgets/ItemRows.h"
#include "support/game/WindowTest.h"

namespace TansyGame {
namespace {

constexpr std::string_view kRows = R"(
use "ui"
template("UI/Window/Prefabs/Rows", box "Rows" {
    component "CommonBgWindow" {},
    page {
        box "Simple" {size = {200, 80}, component "SimpleItem" {}, icon "Icon" {}, caption "Num" {}},
        box "Mail" {
            size = {800, 160}, component "MailItem" {},
            icon "MailIcon" {}, caption "MailName" {}, caption "MailDate" {}, caption "DeleteTime" {}, box "Mask" {},
            tapArea "BtnMail" {},
        },
        box "Pack" {
            size = {900, 300}, component "OpentionalItemComponent" {m_BtnPrice = false},
            caption "ShopGoodsName" {}, caption "BuyCount" {}, box "BtnGot" {}, button "BtnBuy" {},
            list "ItemList" {cell "Item" {button "Add" {}}},
        },
    },
})
)";

Shared<Msg::Item> Item(int32_t id, int32_t num)
{
    auto item = MakeShared<Msg::Item>();
    item->m_cfgId = id;
    item->m_num = num;
    return item;
}

/// Pack 1 holds 100 gold and two choices; pack 2, sold once, may be had once.
class ItemRows : public Testing::WindowTest {
protected:
    ItemRows()
    {
        RestartWith({{"templates/rows.lua", std::string(kRows)}},
                    {{"OptionalItem", "id,cost_num,item1,num1,optional_drop1,optional_drop2,name,item2,num2\n"
                                      "1,-1,201,100,1,2,3400001,,\n2,1,202,5,0,0,3400002,,\n"
                                      "3,1,201,100,1,0,3400002,202,7\n"},
                     {"OptionalDrop", "id,group,object_id,object_num\n11,1,202,10\n21,2,201,50\n"}});
        NetItem::Create();
        NetMail::Create();
        NetShop::Create();
        WindowIDsStatic::MailWindow()->SetName("Rows");
        Open(WindowIDsStatic::MailWindow());
    }
};

TEST_F(ItemRows, AMailTitleMayNameATextAndACollectedMailIsDimmed)
{
    const Ref<MailItem> row = Get<MailItem>("Mail");
    auto mail = MakeShared<Msg::MailInfo>();
    mail->m_mailTitle = "@1000200";
    mail->m_items.Add(Item(201, 5));
    mail->m_read = true;
    row->SetMailData(mail);
    EXPECT_EQ(TextOf("Mail/MailName"), "No advert is ready. Try again later.");
    EXPECT_FALSE(Exists("Mail/Mask")) << "read, but its items are not collected yet";

    auto other = MakeShared<Msg::MailInfo>();
    other->m_mailTitle = "@abc";
    other->m_read = true;
    row->SetMailData(other);
    EXPECT_EQ(TextOf("Mail/MailName"), "") << "a title that names no text clears the last mail's";
    EXPECT_TRUE(Exists("Mail/Mask"));

    // A date reads as the player's language writes one.
    GameTime::SetTimeZone(0);
    other->m_time = 1'780'000'000; // 2026-05-28 20:26:40
    row->SetMailData(other);
    EXPECT_EQ(TextOf("Mail/MailDate"), "2026-05-28 20:26");
    DBConfig::Language::SetCurrent(OrvenKit::Language::zh);
    row->SetMailData(other);
    EXPECT_EQ(TextOf("Mail/MailDate"), "2026年5月28日 20:26");
    DBConfig::Language::SetCurrent(OrvenKit::Language::en);
    // It is deleted thirty days after it was sent: a day and two hours later, 28 days and 22 hours are left.
    GameTime::SetServerTime(1'780'000'000 + 26 * 3600);
    row->SetMailData(other);
    EXPECT_EQ(TextOf("Mail/DeleteTime"), "Deleted in 28d 22h");
    // The days left are counted on the server's clock, whatever the zone of its days.
    GameTime::SetTimeZone(8 * 3600);
    row->SetMailData(other);
    EXPECT_EQ(TextOf("Mail/DeleteTime"), "Deleted in 28d 22h");
    GameTime::SetTimeZone(0);

    Get<SimpleItem>("Simple")->SetData(201, 30);
    EXPECT_EQ(TextOf("Simple/Num"), "x30");
}

TEST_F(ItemRows, AMailShowsTheIconOfWhatItHoldsUntilItIsDoneWithAndIsThenDimmed)
{
    // A mail with items is done once they are collected, one without once it is read.
    const Ref<MailItem> row = Get<MailItem>("Mail");
    struct Case {
        bool items, read, collected;
        std::string_view icon;
        bool done;
    };
    for (const Case& c : {Case{false, false, false, "mail_03", false}, Case{false, true, false, "mail_04", true},
                          Case{true, true, false, "box_close", false}, Case{true, true, true, "mail_04", true}}) {
        SCOPED_TRACE(testing::Message() << c.items << c.read << c.collected);
        auto mail = MakeShared<Msg::MailInfo>();
        if (c.items) {
            mail->m_items.Add(Item(201, 5));
        }
        mail->m_read = c.read;
        mail->m_receive = c.collected;
        row->SetMailData(mail);
        EXPECT_EQ(SpriteOf("Mail/MailIcon"), c.icon);
        EXPECT_EQ(Exists("Mail/Mask"), c.done);
    }
}

TEST_F(ItemRows, APackShowsItsFixedItemsThenAPlaceForEachChoiceStillToMake)
{
    const Ref<OpentionalItemComponent> pack = Get<OpentionalItemComponent>("Pack");
    pack->SetData(DBConfig::OptionalItem::Get(1));
    Screenshot("pack");
    std::vector<int32_t> ids;
    for (const Shared<Msg::Item>& item : pack->contents()) {
        ids.push_back(item->m_cfgId);
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{201, 0, 0}));
    EXPECT_FALSE(Exists("Pack/ItemList/#1/Add"));
    EXPECT_TRUE(Exists("Pack/ItemList/#2/Add"));
    EXPECT_TRUE(Exists("Pack/ItemList/#3/Add"));
    EXPECT_EQ(TextOf("Pack/BuyCount"), "") << "a pack without a limit counts nothing";
    EXPECT_FALSE(Exists("Pack/BtnGot"));
    // Its choices not yet made, the buy button asks for them before anything is bought.
    // Pressed through its button, since the bare fixture lays the list over it.
    Get<Button>("Pack/BtnBuy")->onClick.Raise();
    Settle();
    EXPECT_TRUE(Exists("SelectRewardWindow"));
    manager->Close(WindowIDsStatic::SelectRewardWindow());
    Settle();

    // Pack 3 has two fixed items, each with its own count, and one choice; it may be had once.
    pack->SetData(DBConfig::OptionalItem::Get(3));
    std::vector<std::pair<int32_t, int32_t>> contents;
    for (const Shared<Msg::Item>& item : pack->contents()) {
        contents.emplace_back(item->m_cfgId, item->m_num);
    }
    EXPECT_EQ(contents, (std::vector<std::pair<int32_t, int32_t>>{{201, 100}, {202, 7}, {0, 0}}));
    EXPECT_FALSE(Exists("Pack/ItemList/#2/Add"));
    EXPECT_TRUE(Exists("Pack/ItemList/#3/Add"));
    EXPECT_EQ(TextOf("Pack/BuyCount"), "Left: 1");
    EXPECT_FALSE(Exists("Pack/BtnGot"));
}

} // namespace
} // namespace TansyGame
