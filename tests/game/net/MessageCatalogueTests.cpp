/*
 * Checks that the client's messages (Msg) and the server's (Wire) agree byte for byte, and that
 * the factory knows which ids it can create and which requests have answers. BodyOf and Receive
 * are the client's two ends, writing a request and reading a message, while Wire::Encode and
 * Wire::Decode are the server's. The round trip fills a message on one side with Walker and reads
 * it back on the other; tables of bytes worked out by hand then pin what a round trip cannot show.
 * The factory's registry and the requests' shared instances outlive a single test, so tests
 * initialise the first and reset the second.
 */
#include "devserver/wire/AllWire.h"
#include "game/messages/AllMessages.h"
#include "game/net/messages/MessageFactory.h"
#include "game/net/messages/MessageSerializer.h"
#include "game/net/messages/MessageValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

using namespace Engine;
using namespace TansyGame;
using namespace OrvenKit;
using MessageSerializer::RecordField;
namespace Wire = DevServer::Wire;

namespace {

using Body = std::vector<uint8_t>;

// Gives the bytes of a request as the client writes them. The buffer starts at the full
// BYTE_BUFFER_SIZE, because the writer fills the room it is given; Serialize returns how many
// bytes it used, and the rest is cut off.
Body BodyOf(const BaseMessage& request)
{
    Body body(BaseMessage::BYTE_BUFFER_SIZE);
    FastestBinaryWriter writer{std::span(body)};
    body.resize(request.Serialize(writer));
    return body;
}

// Reads a body as the client does, through the factory. Initialize runs on every call so that a
// test can run alone or in any order, and so it must bear being called again. The result is null
// for an id the factory does not know; a body that is too short throws.
Shared<BaseMessage> Receive(MessageType id, const Body& body)
{
    MessageFactory::Initialize();
    FastestBinaryReader reader;
    reader.BindBuffer(body);
    return MessageFactory::Create(id, reader);
}

/// Walks a message of either side, and lists its values. Filling, it first gives each a value that uses all its bytes.
struct Walker {
    // The branch is picked by the field's type, and records and lists call back into this
    // operator, so values end up flat and in the order of the fields. Both sides must give the
    // same list. The name is ignored, since the two sides name their fields differently.
    template <class T>
    void operator()(const char*, T& field)
    {
        if constexpr (std::is_integral_v<T>) {
            // The cast keeps the low bytes, and the lowest counts the values so far, so neighbours
            // of one width differ. The first value as 16 bits is 0x8700, the next 0x8701; a signed
            // field reads them as negative, which shows a lost sign. A bool is true at any count.
            field = fills ? static_cast<T>(0x8182838485868700 + values.size()) : field;
            values.push_back(std::to_string(field));
        } else if constexpr (std::is_same_v<T, std::string>) {
            // The "é" takes two bytes in UTF-8, so a count of characters would not pass for a
            // count of bytes. A string has begin() too, so this branch must stay ahead of the one
            // for lists.
            values.push_back(field = fills ? "é" + std::to_string(values.size()) : field);
        } else if constexpr (RecordField<T>) {
            field = fills ? MakeShared<typename T::element_type>() : field;
            (*this)("", *field);
        } else if constexpr (requires { field.begin(); }) {
            // Two empty items, which the loop then fills: with more than one, a wrong item size or
            // a wrong count shifts all that follows.
            field = fills ? T{{}, {}} : field;
            for (auto& item : field) {
                (*this)("", item);
            }
        } else {
            // What is left is a message or a record held by value, which hands each of its fields
            // to this walker in turn.
            T::VisitFields(field, *this);
        }
    }

    // Left false, the walker changes nothing and only lists what it finds, as it does on the
    // receiving side.
    bool fills = false;
    std::vector<std::string> values;
};

// Sends one message from the side that writes it to the side that reads it, and compares the
// values. Which way it goes follows from the client's class: the one with a sharedInstance is a
// request, the other comes from the server.
template <class Client, class Server>
void ExpectRoundTrip()
{
    Walker sent{.fills = true};
    Walker received;
    if constexpr (requires { Client::sharedInstance(); }) {
        // A request of its own is filled, not the shared instance, so no values are left behind
        // for other tests. Its clone is what gets written, so a field that Clone forgets fails
        // here as well.
        Client request;
        sent("", request);
        Server decoded = Wire::Decode<Server>(BodyOf(*request.Clone()));
        received("", decoded);
    } else {
        Server message;
        sent("", message);
        // The cast to a reference throws std::bad_cast if the factory makes another class for the
        // server's id, so the two ids are checked along with the fields.
        received("", dynamic_cast<Client&>(*Receive(MessageType{Server::kId}, Wire::Encode(message))));
    }
    EXPECT_TRUE(sent.values == received.values) << EnumName(Client::ID);
}

// MessageList.inc calls MESSAGE once for each message it lists, so a message added there is tested
// with no change here, but it must exist under the same name in both Msg and Wire. The macro is
// undefined afterwards because the next test gives it another meaning.
TEST(MessageCatalogue, EveryMessageCrossesBetweenTheTwoSides)
{
#define MESSAGE(Name) ExpectRoundTrip<Msg::Name, Wire::Name>();
#include "game/messages/MessageList.inc"
#undef MESSAGE
}

/// A message is described as a map of its fields, by name and in order.
template <class Message>
void ExpectDescribed()
{
    const Message message;
    std::vector<std::string> fields;
    // VisitFields gives the names in the order the class declares, and that serves as the expected
    // list of keys.
    Message::VisitFields(message, [&](const char* name, const auto&) { fields.emplace_back(name); });
    const Value described = Msg::DescribeMessage(message);
    std::vector<std::string> keys;
    if (described.isMap()) {
        for (const Value::Entry& entry : described.AsMap()) {
            keys.push_back(entry.key);
        }
    }
    // The check for a map is needed beside the keys: for a message with no fields both lists are
    // empty, and a description that is no map would pass on the keys alone.
    EXPECT_TRUE(described.isMap() && keys == fields) << EnumName(Message::ID);
}

TEST(MessageCatalogue, DescribesEveryMessageByItsFields)
{
#define MESSAGE(Name) ExpectDescribed<Msg::Name>();
#include "game/messages/MessageList.inc"
#undef MESSAGE
}

TEST(MessageCatalogue, ReadsBytesWorkedOutByHand)
{
    // Numbers go low byte first. Four bytes are the cfgId 7, two the list's count 1; the record is
    // a four-byte 1, the text's count 3 and "abc", then four numbers of four bytes. The last of
    // them, 20 and 1, is 20 + 256 = 276, which a reader of single bytes or of the other order
    // would get wrong.
    const Body body{7, 0, 0, 0, 1, 0, 1, 0,  0, 0, 3, 0,  'a', 'b', 'c', 2,
                    0, 0, 0, 3, 0, 0, 0, 10, 0, 0, 0, 20, 1,   0,   0};
    const MessageType id = Msg::G2U_CompetitionRankInfo::ID;
    const auto ranking = Receive(id, body).As<Msg::G2U_CompetitionRankInfo>();
    EXPECT_EQ(ranking->m_cfgId, 7);
    EXPECT_EQ(ranking->m_list[0]->m_name, "abc");
    EXPECT_EQ(ranking->m_list[0]->m_time, 276);

    // A list's count is signed too: 0xFFFF is -1 and gives an empty list, not one of 65535 items.
    EXPECT_EQ(Receive(id, {7, 0, 0, 0, 0xFF, 0xFF}).As<Msg::G2U_CompetitionRankInfo>()->m_list.Count(), 0);
    // A text whose count is negative is "" and takes no more bytes.
    const auto unnamed =
        Receive(id, {7, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0x00, 0x80, 2, 0, 0, 0, 3, 0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0})
            .As<Msg::G2U_CompetitionRankInfo>();
    // The count 0x00, 0x80 is -32768. The head and the time after it still read 2 and 20, which
    // shows that the reader stood at the right byte.
    EXPECT_EQ(unnamed->m_list[0]->m_name, "");
    EXPECT_EQ(unnamed->m_list[0]->m_head, 2);
    EXPECT_EQ(unnamed->m_list[0]->m_time, 20);
    // One byte short cuts the last number in half, and the reader throws instead of giving a
    // partial value.
    EXPECT_THROW(Receive(id, Body(body.begin(), body.end() - 1)), std::out_of_range);
    // The two failures differ: an id that belongs to a request, which the client only sends,
    // throws, while 65535 gives a null message. A caller has to handle both.
    EXPECT_THROW(Receive(Msg::U2G_LoginFast::ID, {}), std::invalid_argument);
    EXPECT_FALSE(Receive(MessageType{65535}, {}));

    // A text's count takes two bytes: a notice's body longer than a byte can count comes whole, and so does what
    // follows it.
    const std::string content(300, 'n');
    // The count 0x2C, 0x01 is 44 + 256 = 300. Read as one byte it would be 44, and the adverts
    // would then be looked for in the middle of the text.
    Body notice{1, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 'T', 0x2C, 0x01};
    notice.insert(notice.end(), content.begin(), content.end());
    notice.insert(notice.end(), {1, 0, 3, 0, 0, 0});
    const auto notices = Receive(Msg::G2U_NoticeInfo::ID, notice).As<Msg::G2U_NoticeInfo>();
    EXPECT_EQ(notices->m_list[0]->m_content, content);
    EXPECT_EQ(notices->m_advert.Count(), 1);
    EXPECT_EQ(notices->m_advert[0], 3);
}

TEST(MessageCatalogue, TheServerSendsATextAsLongAsItsCountReachesAndRefusesALongerOne)
{
    // 32767 is the highest count that two signed bytes hold. One more would turn negative, and the
    // client would read that as "" and take the text's bytes for the next fields, so Encode must
    // throw.
    const std::string longest(32767, 'n');
    const Body body = Wire::Encode(Wire::G2U_NoticeInfo{.list = {{.id = 1, .title = "T", .content = longest}}});
    const auto notices = Receive(Msg::G2U_NoticeInfo::ID, body).As<Msg::G2U_NoticeInfo>();
    EXPECT_EQ(notices->m_list[0]->m_content, longest);
    EXPECT_THROW(Wire::Encode(Wire::G2U_NoticeInfo{.list = {{.content = longest + "n"}}}), std::length_error);
}

TEST(MessageCatalogue, WritesBytesWorkedOutByHand)
{
    // These are the shared instances that requests are sent from, so what is set here stays set
    // until the resets at the end of the test.
    auto& reward = Msg::U2G_AchievementReward::sharedInstance();
    reward.m_cfgId = 5;
    auto& user = Msg::U2G_UserIsExist::sharedInstance();
    user.m_accountType = -2;
    user.m_uid = "aé";
    auto& begin = Msg::U2G_BossRushStageBegin::sharedInstance();
    begin.m_type = 2;
    begin.m_role = {1, -1};
    begin.m_cfgId = 7;
    auto& gacha = Msg::U2G_PetGachaBegin::sharedInstance();
    gacha.m_cfgId = -1;
    gacha.m_continuous = true;

    // Fields named alike need not be equally wide: m_cfgId takes four bytes in the achievement's
    // request and one in those of the boss rush and the pets. Negative numbers are two's
    // complement, so -2 in a byte is 0xFE and -1 in four bytes is four times 0xFF. A request
    // without fields has an empty body.
    const std::pair<const BaseMessage*, Body> cases[] = {
        {&reward, {0x05, 0, 0, 0}},
        // A text counts its UTF-8 bytes, not its characters.
        {&user, {0xFE, 0x03, 0x00, 'a', 0xC3, 0xA9}},
        {&begin, {0x02, 0x02, 0x00, 0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x07}},
        {&gacha, {0xFF, 0x01}},
        {&Msg::U2G_Competition::sharedInstance(), {}},
    };
    for (const auto& [request, bytes] : cases) {
        EXPECT_EQ(BodyOf(*request), bytes) << EnumName(request->GetId());
    }

    // After a reset a text and a list are the count 0 alone, like an empty one.
    user.DoReset();
    begin.DoReset();
    // One byte for the account type and two for the text's count; the next has a byte for the
    // type, two for the list's count and one for the cfgId.
    EXPECT_EQ(BodyOf(user), (Body{0, 0, 0}));
    EXPECT_EQ(BodyOf(begin), (Body{0, 0, 0, 0}));
    // A list set to empty must write the same bytes as one that was reset.
    begin.m_role = {};
    EXPECT_EQ(BodyOf(begin), (Body{0, 0, 0, 0}));
    // The other two were reset above; these still hold their values, which the next user of the
    // shared instances would otherwise send.
    reward.DoReset();
    gacha.DoReset();
}

/// The bytes of a message of each family, worked out by hand from the order and the width of its fields as the
/// protocol lays them out. Both ends come from one description in schema/messages/, so the round trip above cannot see
/// two fields in the wrong order: these can. Each field holds a value of its own, so that a swap moves bytes.
TEST(MessageCatalogue, EachFamilyLaysOutItsFieldsInTheOrderOfItsTable)
{
    // One row is one message. The family is only the label of a failure, and several rows may
    // share it. A row is encoded while the table is built, so an Encode that throws ends the test
    // before any row is compared.
    struct Case {
        std::string_view family;
        Body encoded;
        Body expected;
    };
    // Low bytes come first, so 0x01020304 is laid out as 04 03 02 01, and the count before a list
    // or a text takes two bytes. A field that a row does not name is still written, as zeros: the
    // boss rush info ends in two zero bytes after its buyCount of 7. A new row should give each
    // field its own value, and wide ones a value of several bytes where the width matters.
    const Case cases[] = {
        {"Achievement",
         Wire::Encode(Wire::G2U_AchievementRewardResult{.cfgId = 5, .result = -2}),
         {0x05, 0, 0, 0, 0xFE}},
        {"Activity",
         Wire::Encode(Wire::G2U_ActivitySignInInfo{.type = 2, .id = 7, .days = 3, .signInTime = 0x01020304}),
         {0x02, 0x07, 0, 0, 0, 0x03, 0x04, 0x03, 0x02, 0x01}},
        {"Activity",
         Wire::Encode(Wire::G2U_ActivityShopInfo{.type = 2, .id = 3, .list = {{.cfgId = 4, .buyCount = 5, .time = 6}}}),
         {0x02, 0x03, 0, 0, 0, 0x01, 0x00, 0x04, 0, 0, 0, 0x05, 0x06, 0, 0, 0}},
        {"Arena",
         Wire::Encode(Wire::G2U_ArenaTopReward{.dayReward = 1, .weekReward = 2, .seasonReward = 3}),
         {0x01, 0, 0, 0, 0x02, 0, 0, 0, 0x03, 0, 0, 0}},
        // The base info's counts of a byte each, whose width the round trip cannot see.
        {"Arena",
         Wire::Encode(Wire::G2U_ArenaBaseInfo{.info = {.seasonId = 1,
                                                       .dayReward = 2,
                                                       .weekReward = 3,
                                                       .seasonReward = 4,
                                                       .level = 5,
                                                       .challengeCount = 6,
                                                       .buyCount = 7,
                                                       .allFightCount = 8}}),
         {0x01, 0x02, 0, 0, 0, 0x03, 0, 0, 0, 0x04, 0, 0, 0, 0x05, 0x06, 0x07, 0x08, 0, 0, 0}},
        {"BossRush",
         Wire::Encode(Wire::G2U_BossRushStageBeginResult{.type = 2, .role = {9}, .cfgId = 3, .result = -4}),
         {0x02, 0x01, 0x00, 0x09, 0, 0, 0, 0x03, 0xFC}},
        {"BossRush",
         Wire::Encode(Wire::G2U_BossRushInfo{.boss = {{.type = 1, .mapCfgId = 2, .count = 3, .dayReward = 4}},
                                             .role = {{.roleId = 5, .count = 6}},
                                             .buyCount = 7}),
         {0x01, 0x00, 0x01, 0x02, 0, 0, 0, 0x03, 0x04, 0, 0, 0, 0x01, 0x00, 0x05, 0, 0, 0, 0x06, 0x07, 0x00, 0x00}},
        {"Collection",
         Wire::Encode(Wire::G2U_CollectionUpLevelResult{.cfgId = 10, .level = 4, .result = -1}),
         {0x0A, 0, 0, 0, 0x04, 0xFF}},
        {"Collection",
         Wire::Encode(Wire::G2U_CollectionInfo{.list = {{.cfgId = 1, .level = 0x0102, .star = 3, .condCount = 4}},
                                               .trammels = {5}}),
         {0x01, 0x00, 0x01, 0, 0, 0, 0x02, 0x01, 0x03, 0x04, 0, 0, 0, 0x01, 0x00, 0x05, 0, 0, 0}},
        {"Common", Wire::Encode(Wire::G2U_ErrorMsgId{.versionId = 3, .id = 0x1234}), {0x03, 0, 0, 0, 0x34, 0x12}},
        {"Competition",
         Wire::Encode(Wire::G2U_CompetitionSignUpResult{.cfgId = 7, .result = -3, .beginTime = 0x100, .rankGroup = 2}),
         {0x07, 0, 0, 0, 0xFD, 0x00, 0x01, 0, 0, 0x02, 0, 0, 0}},
        {"FireExpansion",
         Wire::Encode(Wire::G2U_FireExpansionRewardResult{.cfgId = 5, .days = 2, .result = -5}),
         {0x05, 0, 0, 0, 0x02, 0xFB}},
        {"Gacha",
         Wire::Encode(Wire::G2U_GachaLotterySuccess{.cfgId = 1, .type = 3, .awardList = {7, 8}, .count = 12}),
         {0x01, 0, 0, 0, 0x03, 0x02, 0x00, 0x07, 0, 0, 0, 0x08, 0, 0, 0, 0x0C, 0, 0, 0}},
        {"Gm", Wire::Encode(Wire::U2G_GmOrder{.type = 2, .order = "ab"}), {0x02, 0, 0, 0, 0x02, 0x00, 'a', 'b'}},
        {"GoldTree", Wire::Encode(Wire::G2U_GoldShakeResult{.nowCount = 3, .result = -2}), {0x03, 0xFE}},
        {"GoldTree", Wire::Encode(Wire::G2U_GoldInfo{.count = 3}), {0x03}},
        {"Guide", Wire::Encode(Wire::U2G_GuideInfo{.info = {.group = 4, .process = 9}}), {0x04, 0x09}},
        {"Guild",
         Wire::Encode(
             Wire::U2G_GuildCreate{.name = "Oak", .icon = 2, .setInfo = {.label = 5, .type = 1, .joinLevel = 300}}),
         {0x03, 0x00, 'O', 'a', 'k', 0x02, 0x05, 0, 0, 0, 0x01, 0x2C, 0x01}},
        {"Guild",
         Wire::Encode(Wire::G2U_GuildInfo{.code = 0x0102,
                                          .memberType = 1,
                                          .ownInfo = {.powerApplyCount = 2,
                                                      .powerApplyTime = 0x03040506,
                                                      .task = {{.id = 7, .count = 8}},
                                                      .taskGroup = 3,
                                                      .taskTotalReward = 5},
                                          .red = true}),
         {0x02, 0x01, 0, 0, 0x01, 0x02, 0x06, 0x05, 0x04, 0x03, 0x01, 0x00,
          0x07, 0,    0, 0, 0x08, 0,    0,    0,    0x03, 0x05, 0x01}},
        {"Head",
         Wire::Encode(Wire::G2U_HeadList{.list = {0x0102}, .head = 3, .headBox = 4, .flagId = 5}),
         {0x01, 0x00, 0x02, 0x01, 0, 0, 0, 0, 0, 0, 0x03, 0, 0, 0, 0x04, 0, 0, 0, 0x05, 0, 0, 0}},
        {"Item",
         Wire::Encode(Wire::G2U_EquipResult{.pos = 1, .id = 0x0102030405060708, .result = -1}),
         {0x01, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0xFF}},
        {"Login",
         Wire::Encode(
             Wire::G2U_LoginSuccess{.userId = 0x0102, .timeZone = 8, .utcTime = 0x10203040, .newAccount = true}),
         {0x02, 0x01, 0, 0, 0, 0, 0, 0, 0x08, 0, 0, 0, 0x40, 0x30, 0x20, 0x10, 0x01}},
        {"LoopActivity",
         Wire::Encode(Wire::G2U_LoopActivityBoxOpenResult{.cfgId = 6, .pos = 2, .index = 3, .result = -5}),
         {0x06, 0, 0, 0, 0x02, 0x03, 0xFB}},
        {"LoopActivity",
         Wire::Encode(Wire::G2U_LoopActivityBoxInfo{.level = 2, .box = {{.pos = 3, .index = 4}}, .bigReward = true}),
         {0x02, 0x01, 0x00, 0x03, 0x04, 0x01}},
        {"Mail",
         Wire::Encode(Wire::G2U_ReceiveAttachmentResult{.mailId = 0x0A0B, .result = -1}),
         {0x0B, 0x0A, 0, 0, 0, 0, 0, 0, 0xFF}},
        {"MainMenu", Wire::Encode(Wire::G2U_MainMenuRewardResult{.id = 3, .result = -2}), {0x03, 0, 0, 0, 0xFE}},
        {"Medal",
         Wire::Encode(Wire::G2U_MedalInfo{.level = 2, .cond1 = 3, .cond2 = 4, .cond3 = 5}),
         {0x02, 0x03, 0, 0, 0, 0x04, 0, 0, 0, 0x05, 0, 0, 0}},
        {"Notice",
         Wire::Encode(
             Wire::G2U_NoticeInfo{.list = {{.id = 1, .sort = 2, .title = "T", .content = "C"}}, .advert = {3}}),
         {0x01, 0x00, 0x01, 0, 0, 0, 0x02, 0, 0, 0, 0x01, 0x00, 'T', 0x01, 0x00, 'C', 0x01, 0x00, 0x03, 0, 0, 0}},
        {"Pet",
         Wire::Encode(Wire::G2U_PetSlotResult{.cfgId = 4, .pos = 2, .skillGroupId = 9, .result = -1}),
         {0x04, 0, 0, 0, 0x02, 0x09, 0, 0, 0, 0xFF}},
        {"Pet",
         Wire::Encode(Wire::G2U_PetInfo{
             .info = {{.cfgId = 1, .lv = 0x0102, .breakLv = 3, .slot = {{.pos = 1, .skillGroupId = 4, .level = 2}}}},
             .gacha = {{.cfgId = 5, .count = 6, .canGachaTime = 7, .allCount = 8, .continuous = true}}}),
         {0x01, 0x00, 0x01, 0,    0,    0,    0x02, 0x01, 0x03, 0x01, 0x00, 0x01, 0x04, 0, 0, 0,
          0x02, 0x00, 0x00, 0x01, 0x00, 0x05, 0x06, 0x07, 0,    0,    0,    0x08, 0,    0, 0, 0x01}},
        {"Player",
         Wire::Encode(Wire::G2U_PlayerEnergy{.power = 100, .lastRecoverTime = 0x01020304, .reason = 19}),
         {0x64, 0x00, 0x04, 0x03, 0x02, 0x01, 0x13}},
        // The energy taken for adverts before the energy bought.
        {"Player",
         Wire::Encode(Wire::G2U_PlayerEnergyBuyInfo{.freeCount = 1, .buyCount = 2, .adTime = 0x01020304}),
         {0x01, 0x02, 0x04, 0x03, 0x02, 0x01}},
        // The request reports the state first, and its answer the offer first.
        {"PushGift", Wire::Encode(Wire::U2G_PushGift{.state = 1, .cfgId = 7}), {0x01, 0x07, 0, 0, 0}},
        {"PushGift", Wire::Encode(Wire::G2U_PushGiftResult{.cfgId = 7, .state = 1}), {0x07, 0, 0, 0, 0x01}},
        {"Role",
         Wire::Encode(Wire::G2U_RolePartnerInfo{.list = {{.cfgId = 3, .lv = 5, .changeLv = 2, .star = 1}}}),
         {0x01, 0x00, 0x03, 0, 0, 0, 0x05, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00}},
        {"Shop",
         Wire::Encode(Wire::G2U_ShopGoodsInfoBuyResult{.cfgId = 301, .count = 2, .result = -3}),
         {0x2D, 0x01, 0, 0, 0x02, 0, 0, 0, 0xFD}},
        // A free reward's free claims before its advert claims.
        {"Shop",
         Wire::Encode(Wire::G2U_FreeReward{.list = {{.cfgId = 5, .freeCount = 1, .adCount = 2, .lastAdTime = 3}}}),
         {0x01, 0x00, 0x05, 0, 0, 0, 0x01, 0x02, 0x03, 0, 0, 0}},
        {"Shop",
         Wire::Encode(Wire::G2U_OptionalItem{.list = {{.cfgId = 9, .count = 2}}}),
         {0x01, 0x00, 0x09, 0, 0, 0, 0x02}},
        {"SideStage",
         Wire::Encode(Wire::G2U_StageChallengeDayInfo{
             .rewardCfgId = 1, .gainBuffId = 2, .deBuffId = 3, .resetCount = 4, .bossKill = 5, .bossKillReward = 6}),
         {0x01, 0, 0, 0, 0x02, 0, 0, 0, 0x03, 0, 0, 0, 0x04, 0x05, 0x06}},
        // A daily stage's group and its entries, a byte each.
        {"SideStage",
         Wire::Encode(Wire::G2U_StageDailyInfo{.list = {{.group = 2, .count = 1}}}),
         {0x01, 0x00, 0x02, 0x01}},
        {"SignIn",
         Wire::Encode(Wire::G2U_SignInInfo{
             .dayReward = 3, .daySignIn = true, .totalSignin = 10, .totalLoop = 2, .totalLoopReward = 5}),
         {0x03, 0x01, 0x0A, 0, 0, 0, 0x02, 0x00, 0x05}},
        {"Stage",
         Wire::Encode(Wire::U2G_StageMainEnd{
             .cfgId = 1001,
             .usedTime = 90,
             .rewardList = {{.cfgId = 201, .num = 5}},
             .result = 1,
             .cheatValue =
                 {.monsterKill = 7, .bossKill = 1, .healthNum = 2, .bombNum = 3, .superSkill = 4, .score = 500}}),
         {0xE9, 0x03, 0,    0,    0x5A, 0, 0, 0,    0x01, 0x00, 0xC9, 0,    0,    0, 0x05, 0,
          0,    0,    0x01, 0x07, 0,    0, 0, 0x01, 0x02, 0x03, 0x04, 0xF4, 0x01, 0, 0}},
        {"Stage",
         Wire::Encode(Wire::G2U_StageMainInfo{.info = {.nowFinishStageId = 1,
                                                       .nowChallengeStageTime = 2,
                                                       .nowFinishRewardId = 3,
                                                       .haveGetRewardId = 4,
                                                       .patrolBeginTime = 5,
                                                       .canGetPatrolReward = true,
                                                       .dayEnergyRewardCount = 2,
                                                       .dayAdvRewardCount = 1,
                                                       .nowChallengeMaxScore = 0x0100}}),
         {0x01, 0, 0,    0, 0x02, 0, 0,    0,    0x03, 0,    0,    0, 0x04, 0,
          0,    0, 0x05, 0, 0,    0, 0x01, 0x02, 0x01, 0x00, 0x01, 0, 0}},
        {"Stage",
         Wire::Encode(Wire::G2U_StageMainPatrolInfo{.patrolBeginTime = 0x01020304,
                                                    .patrolNormalCount = 5,
                                                    .patrolDrop1Count = 1,
                                                    .patrolDrop2Count = 2,
                                                    .patrolDrop3Count = 3}),
         {0x04, 0x03, 0x02, 0x01, 0x05, 0x01, 0x02, 0x03}},
        {"Talent",
         Wire::Encode(Wire::G2U_RoleTalent{.list = {{.group = 2, .cfgId = 0x0105}}}),
         {0x01, 0x00, 0x02, 0x05, 0x01, 0, 0}},
        {"Task",
         Wire::Encode(Wire::G2U_TaskInfo{.list = {{.cfgId = 1001, .count = 3}}, .dayReward = 1, .weekReward = 2}),
         {0x01, 0x00, 0xE9, 0x03, 0, 0, 0x03, 0, 0, 0, 0x01, 0x02}},
        {"Task",
         Wire::Encode(Wire::G2U_MainTaskInfo{.mainTaskId = 0x0102, .mainTaskProcess = 3, .mainTaskBeginTime = 4}),
         {0x02, 0x01, 0x03, 0, 0, 0, 0x04, 0, 0, 0}},
        {"Tower",
         Wire::Encode(Wire::G2U_TowerInfo{.id = 12, .challengeCount = 2, .sweepCount = 1}),
         {0x0C, 0, 0, 0, 0x02, 0x01}},
        {"WarGame",
         Wire::Encode(Wire::G2U_WarInfo{
             .nowWave = 0x0103, .effectId = {4}, .rankRewardId = 5, .dayChallengeCount = 2, .dayRewardCount = 1}),
         {0x03, 0x01, 0x01, 0x00, 0x04, 0, 0, 0, 0x05, 0, 0, 0, 0x02, 0x01}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.encoded, c.expected) << c.family;
    }
}

// The request and info point at one and the same record, so the later change to 6 reaches the
// request. Only a clone with a record of its own still writes 5; one that copied the pointer would
// write 6.
TEST(MessageCatalogue, ARequestsCloneOutlivesItsResetAndChangesToItsRecords)
{
    Msg::U2G_GuideInfo request;
    const auto info = request.m_info = MakeShared<Msg::GuideInfo>();
    info->m_group = 5;
    const Body before = BodyOf(request);
    const Shared<BaseMessage> kept = request.Clone();
    info->m_group = 6;
    request.DoReset();

    // This shows that the group is the first byte written, so the comparison below would notice
    // the change.
    EXPECT_EQ(before.at(0), 5);
    EXPECT_EQ(BodyOf(*kept), before);
    // The reset drops the record, and a message without its record cannot be written, whereas a
    // missing text or list is written as the count 0.
    EXPECT_THROW(BodyOf(request), NullReference);
}

TEST(MessageCatalogue, KnowsTheAnswersOfTrackedRequests)
{
    MessageFactory::Initialize();
    // The comparison covers the order of the answers as well as their ids. The first of them is
    // G2U_LoginFailed, as the next check shows.
    const auto answers = MessageFactory::GetMessageResponses(MessageType{10392});
    EXPECT_EQ(std::vector(answers.begin(), answers.end()), (std::vector{MessageType{15921}, MessageType{32075}}));
    EXPECT_EQ(MessageFactory::GetMessageId<Msg::G2U_LoginFailed>(), MessageType{15921});
    // The way from a class to its id covers only classes registered with the factory. A request is
    // not among them and gives MSG_Undefined, though it has an ID of its own.
    EXPECT_EQ(MessageFactory::GetMessageId<Msg::U2G_LoginFast>(), MessageType::MSG_Undefined);
}

// The registry is shared by all tests here, so a refused registration must change nothing: the
// newcomer gets no id, and the class that came first keeps its own.
TEST(MessageCatalogue, AnIdThatIsTakenRefusesAnotherClass)
{
    MessageFactory::Initialize();
    struct Stranger {};
    EXPECT_FALSE(MessageFactory::RegisterMessageId(MessageType{15921}, typeid(Stranger), nullptr));
    EXPECT_EQ(MessageFactory::GetMessageId<Stranger>(), MessageType::MSG_Undefined);
    EXPECT_EQ(MessageFactory::GetMessageId<Msg::G2U_LoginFailed>(), MessageType{15921}) << "the first keeps its id";
}

TEST(MessageCatalogue, TracksOnlyTheRequestsWhoseReplayIsSafe)
{
    MessageFactory::Initialize();
    std::vector<std::string_view> tracked;
    // A request counts as tracked when the factory lists at least one answer for it. The names are
    // kept as views, not copies, so those in the enum's entries must outlive this loop.
    for (const EnumEntry& entry : EnumEntries<MessageType>()) {
        if (!MessageFactory::GetMessageResponses(static_cast<MessageType>(entry.value)).empty()) {
            tracked.push_back(entry.name);
        }
    }
    // The exact number makes any request added to the tracked ones, or taken from them, fail here,
    // even one that neither list below names.
    EXPECT_EQ(tracked.size(), 60U);
    // The end of every mode's battle is tracked so that a cut does not cost the player the win; the server answers a
    // second one as the first. The rest of the campaign's requests are sent once: a lost one is asked again by the
    // player.
    const auto has = [&](std::string_view name) { return std::ranges::find(tracked, name) != tracked.end(); };
    for (const std::string_view end :
         {"MSG_U2G_StageMainEnd", "MSG_U2G_StageDailyEnd", "MSG_U2G_StageChallengeDayEnd", "MSG_U2G_StageChallengeEnd",
          "MSG_U2G_TowerStageEnd", "MSG_U2G_ArenaChallengeEnd", "MSG_U2G_WarChallengeEnd", "MSG_U2G_BossRushStageEnd",
          "MSG_U2G_RolePartnerChangeEnd", "MSG_U2G_StageTrialEnd"}) {
        EXPECT_TRUE(has(end)) << end;
    }
    // A name that is not in the enum looks the same here as one that is not tracked, so a message
    // that is renamed must be renamed in this list too.
    for (const std::string_view once :
         {"MSG_U2G_StageMainBegin", "MSG_U2G_StageMainReward", "MSG_U2G_StageMainPatrolInfo",
          "MSG_U2G_StageMainPatrolReward", "MSG_U2G_StageMainFastPatrolReward", "MSG_U2G_StageRevive"}) {
        EXPECT_FALSE(has(once)) << once;
    }
}

} // namespace
