#include "devserver/game/features/Items.h"
#include "devserver/game/realm/Feature.h"
#include "devserver/wire/MailWire.h"
#include "game/tables/system/Global.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace DevServer {

namespace {

constexpr int64_t kAllMails = -1;

/// The account's mails. Each has an id of its own, never used again.
struct Mailbox {
    std::vector<Wire::MailInfo> mails;
    int64_t lastId = 0;
    SAVED(Mailbox, mails, lastId);
};

bool IsSettled(const Wire::MailInfo& mail)
{
    return mail.items.empty() ? mail.read : mail.receive;
}

/// Gives an id of its own to each mail that has none: one not above 0, which on the wire may stand for every mail, or
/// one that an earlier mail has, which the client would take for that mail. Mails that came other than by `Post`, as a
/// save's own do, may have either.
void GiveOwnIds(Mailbox& box)
{
    for (const Wire::MailInfo& mail : box.mails) {
        box.lastId = std::max(box.lastId, mail.mailId);
    }
    std::set<int64_t> taken;
    for (Wire::MailInfo& mail : box.mails) {
        if (mail.mailId <= 0 || !taken.insert(mail.mailId).second) {
            mail.mailId = ++box.lastId;
            taken.insert(mail.mailId);
        }
    }
}

/// Leaves at most `most` mails, dropping the oldest settled ones first and then the oldest, so that whatever was
/// posted, the mailbox fits the one message that brings it at each login.
void KeepAtMost(Mailbox& box, size_t most)
{
    if (box.mails.size() <= most) {
        return;
    }
    std::vector<const Wire::MailInfo*> byAge;
    for (const Wire::MailInfo& mail : box.mails) {
        byAge.push_back(&mail);
    }
    const auto key = [](const Wire::MailInfo* mail) { return std::tuple(!IsSettled(*mail), mail->time, mail->mailId); };
    std::ranges::stable_sort(byAge, {}, key);
    std::set<int64_t> dropped;
    for (size_t i = 0; i < box.mails.size() - most; ++i) {
        dropped.insert(byAge[i]->mailId);
    }
    std::erase_if(box.mails, [&](const Wire::MailInfo& mail) { return dropped.contains(mail.mailId); });
}

/// The mailbox without the mails that are past their time, each with an id of its own, and within its bound.
Mailbox& MailCurrent(Player& player)
{
    Mailbox& box = player.State<Mailbox>();
    GiveOwnIds(box);
    const int32_t keep = DBConfig::Global::GetIntValue("EmailDeleteTime1");
    if (keep > 0) {
        std::erase_if(box.mails, [&](const Wire::MailInfo& mail) { return player.now() - mail.time > keep; });
    }
    if (const int32_t most = DBConfig::Global::GetIntValue("EmailMaxNum"); most > 0) {
        KeepAtMost(box, static_cast<size_t>(most));
    }
    return box;
}

void Post(Mailbox& box, Wire::MailInfo mail)
{
    mail.mailId = ++box.lastId;
    box.mails.push_back(std::move(mail));
}

/// What a new player finds: a welcome, a gift, a note from the team, and energy for the first days, all sent as the
/// account is made, in that order.
void WelcomeMails(Player& player)
{
    Mailbox& box = player.State<Mailbox>();
    const int32_t now = player.now();
    Post(box, {.mailTitle = "@3700210", .mailContent = 3700211, .time = now});
    Post(box, {.mailTitle = "@3700212",
               .mailContent = 3700213,
               .time = now,
               .items = {{.cfgId = kGold, .num = 500}, {.cfgId = kDiamonds, .num = 20}}});
    Post(box, {.mailTitle = "@3700216", .mailContent = 3700217, .time = now});
    Post(box, {.mailTitle = "@3700214",
               .mailContent = 3700215,
               .mailContentParm = {"20"},
               .time = now,
               .items = {{.cfgId = kEnergy, .num = 20}}});
}

void SendMails(Player& player)
{
    player.Send(Wire::G2U_PlayerAllMail{.all = MailCurrent(player).mails});
}

void SendMailList(Player& player, const Wire::U2G_RequestMailList& /*request*/)
{
    SendMails(player);
}

Wire::MailInfo* Find(Mailbox& box, int64_t id)
{
    const auto found = std::ranges::find(box.mails, id, &Wire::MailInfo::mailId);
    return found == box.mails.end() ? nullptr : &*found;
}

void ReadMail(Player& player, const Wire::U2G_ReadMail& request)
{
    Wire::MailInfo* mail = Find(MailCurrent(player), request.mailId);
    if (mail != nullptr) {
        mail->read = true;
    }
    player.Send(Wire::AnswerTo(request, mail ? int8_t{0} : Wire::MailRefusal::kNoSuchMail));
}

/// Collecting them all settles every mail, as the client counts it, also where only mails that bring nothing are left
/// unsettled: the client offers it while any mail is not marked collected. Nothing is left for it once every mail is.
int8_t Collect(Player& player, int64_t id)
{
    Mailbox& box = MailCurrent(player);
    std::vector<Wire::MailInfo*> collected;
    if (id == kAllMails) {
        if (std::ranges::all_of(box.mails, &Wire::MailInfo::receive)) {
            return Wire::MailCollectRefusal::kNothingToCollect;
        }
        for (Wire::MailInfo& mail : box.mails) {
            if (!mail.items.empty() && !mail.receive) {
                collected.push_back(&mail);
            }
        }
    } else if (Wire::MailInfo* mail = Find(box, id)) {
        if (!mail->items.empty() && !mail->receive) {
            collected.push_back(mail);
        }
    } else {
        return Wire::MailCollectRefusal::kNoSuchMail;
    }
    if (collected.empty() && id != kAllMails) {
        return Wire::MailCollectRefusal::kNothingToCollect;
    }
    std::vector<Wire::Item> items;
    for (const Wire::MailInfo* mail : collected) {
        items.insert(items.end(), mail->items.begin(), mail->items.end());
    }
    if (!Fits(player, items)) {
        return Wire::MailCollectRefusal::kBagFull;
    }
    Give(player, items, kNoItemReason);
    for (Wire::MailInfo* mail : collected) {
        mail->receive = true;
    }
    if (id == kAllMails) {
        for (Wire::MailInfo& mail : box.mails) {
            mail.read = true;
            mail.receive = true;
        }
    }
    return 0;
}

void CollectAttachment(Player& player, const Wire::U2G_ReceiveAttachment& request)
{
    player.Send(Wire::AnswerTo(request, Collect(player, request.mailId)));
}

/// Deleting them all deletes the settled ones; the client, which forgets them all, is told what is left.
void DeleteMail(Player& player, const Wire::U2G_DeleteMail& request)
{
    Mailbox& box = MailCurrent(player);
    if (request.mailId == kAllMails) {
        std::erase_if(box.mails, IsSettled);
        player.Send(Wire::AnswerTo(request, 0));
        SendMails(player);
        return;
    }
    const auto removed =
        std::erase_if(box.mails, [&](const Wire::MailInfo& mail) { return mail.mailId == request.mailId; });
    player.Send(Wire::AnswerTo(request, removed > 0 ? int8_t{0} : Wire::MailRefusal::kNoSuchMail));
}

} // namespace

DEVSERVER_FEATURE(Mail)
{
    feature.OnNewAccount(WelcomeMails);
    feature.OnLogin(LoginStage::Features, SendMails);
    feature.OnResume(SendMails);
    feature.On(SendMailList);
    feature.On(ReadMail);
    feature.On(CollectAttachment);
    feature.On(DeleteMail);
}

} // namespace DevServer
