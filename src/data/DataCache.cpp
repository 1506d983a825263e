/*
 * Keeps the last answers received and turns mail attachments into balances and items. The single
 * instance is made on first use and dropped by the engine's reset hook. Both ways of claiming mail
 * take the attachment off the record first, skip a mail whose id is already settled, and pass the
 * rewards with the ids to Grant, which commits them together. The inbox operations look mails up
 * by id and do nothing while there is no inbox answer.
 */
#include "data/DataCache.h"

#include <algorithm>

#include "data/GameData.h"
#include "data/Grant.h"
#include "data/UserData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"

namespace {

std::unique_ptr<DataCache> g_instance;

void AddOnce(std::vector<int>& list, int value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

}  // namespace

DataCache::DataCache() {
    // Trailing slashes are cut because the path appended below starts with its own.
    std::string server = engine::Settings::GetString("update_server_url", "https://update.example.com");
    while (!server.empty() && server.back() == '/') server.pop_back();
    apkUrl = server + "/pellorn_config/download?type=1&fileName=Vantoril.apk";
}

DataCache* DataCache::Instance() {
    if (g_instance) return g_instance.get();
    // The flag outlives the instance, so a cache rebuilt after a reset does not add a second hook.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        engine::Engine::AddResetHook([] { g_instance.reset(); });
    }
    g_instance.reset(new DataCache());
    return g_instance.get();
}

void DataCache::ResetForTests() {
    g_instance.reset();
}

// The ladder fields and readEmails stay. Slots are cleared in place and not removed, so references
// returned by Slot remain valid across logins.
void DataCache::ClearPerLoginData() {
    inboxData = nullptr;
    normalAnnoucementPoped = false;
    newBoxes.clear();
    GameData::GetInstance()->LevelSync = false;
    for (const SlotEntry& entry : slots_) entry.clearPerLogin();
}

void DataCache::ClearLostConnectionData() {
    for (const SlotEntry& entry : slots_)
        if (entry.clearOnLostConnection) entry.clearOnLostConnection();
}

void DataCache::CalLadderRule(int current, const std::vector<LadderRule>& ladderRules) {
    ladder_level = current;
    rules = ladderRules;
    // The lists are rebuilt from the base set on each call, so a drop in level takes unlocks away
    // again. With level 2 and five rules, rules 0, 1 and 2 add their heads and frames; with level
    // 7 and three rules, the same three unlock but currentRule stays empty.
    unlockFrames = {0};
    unlockHeads.clear();
    for (int i = 0; i <= 15; ++i) unlockHeads.push_back(i);
    currentRule.reset();
    if (current == -1) return;
    int count = static_cast<int>(rules.size());
    if (current < -1 || current >= count) {
        engine::Debug::LogError("DataCache: ladder level " + std::to_string(current) + " has no rule (" +
                                std::to_string(count) + " rules)");
    } else {
        currentRule = rules[current];
    }
    for (int i = 0; i <= current && i < count; ++i) {
        AddOnce(unlockHeads, rules[i].head_id);
        AddOnce(unlockFrames, rules[i].frame_id);
    }
}

void DataCache::UnlockLadder() {
    UnlockJustNow = true;
    // CalLadderRule assigns its argument to rules, so it gets a copy and not a reference to rules
    // itself. Without stored rules, level 0 is logged and gives no current rule.
    std::vector<LadderRule> stored = rules;
    CalLadderRule(0, stored);
}

bool DataCache::IsInNewBox(int slotPosition) const {
    return std::any_of(newBoxes.begin(), newBoxes.end(),
                       [slotPosition](const RewardBox& b) { return b.box_position == slotPosition; });
}

EmailCellData* DataCache::FindMail(const std::string& id) {
    if (!inboxData) return nullptr;
    for (auto& mail : inboxData->list)
        if (mail.id == id) return &mail;
    return nullptr;
}

void DataCache::ReadEmail(const std::string& id) {
    EmailCellData* mail = FindMail(id);
    if (!mail) return;
    mail->have_read = true;
    // The id is kept once however often the mail is opened; the list outlives the inbox it came
    // from.
    if (std::find(readEmails.begin(), readEmails.end(), id) == readEmails.end()) readEmails.push_back(id);
}

void DataCache::DeleteEmail(const std::string& id) {
    // An unknown id ends here, so listeners hear only of mails that are in the inbox at that
    // moment.
    if (!FindMail(id)) return;
    readEmails.erase(std::remove(readEmails.begin(), readEmails.end(), id), readEmails.end());
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_EmailDelete, id);
    // Listeners may have changed the inbox: look the mail up again.
    if (!inboxData) return;
    auto& list = inboxData->list;
    auto it = std::find_if(list.begin(), list.end(), [&id](const EmailCellData& m) { return m.id == id; });
    if (it != list.end()) list.erase(it);
}

void DataCache::DeleteEmails(const std::vector<std::string>& ids) {
    for (const std::string& id : ids) DeleteEmail(id);
}

// Only the attachment counts: an unread mail without one is listed too, and a mail whose
// attachment was claimed becomes deletable.
std::vector<std::string> DataCache::GenarateDeletAbleEmail() const {
    std::vector<std::string> out;
    if (inboxData)
        for (const auto& mail : inboxData->list)
            if (!mail.have_attachment) out.push_back(mail.id);
    return out;
}

std::vector<std::string> DataCache::GenarateAllRewardEmail() const {
    std::vector<std::string> out;
    if (inboxData)
        for (const auto& mail : inboxData->list)
            if (mail.have_attachment) out.push_back(mail.id);
    return out;
}

int DataCache::GenarateUnreadEmailNumber() const {
    if (!inboxData) return 0;
    return static_cast<int>(std::count_if(inboxData->list.begin(), inboxData->list.end(),
                                          [](const EmailCellData& m) { return !m.have_read; }));
}

// Applies the rewards inside one grant. Nothing is checked for earlier payment here; the callers
// test IsSettled before they pass an id in settles.
void DataCache::Grant(const std::vector<RewardData>& rewards, bool countersJump,
                      const std::vector<std::string>& settles, const std::string& label) {
    // The balances, the owned items and the settled mail ids land together, so a kill never pays a mail
    // twice nor takes it without its attachment.
    ::Grant grant(label);
    for (const std::string& id : settles) grant.Settles(id);
    UserData* user = UserData::GetInstance();
    bool items = false;
    for (const RewardData& r : rewards) {
        // Item id 800 adds to the coins and 900 to the cash; any other id is handed on as
        // equipment.
        if (r.item_id == 800) {
            user->SetCoin(user->GetCoin() + r.count, countersJump);
        } else if (r.item_id == 900) {
            user->SetCash(user->GetCash() + r.count, countersJump);
        } else {
            GameData::GetInstance()->AddItem(r.item_id, r.count, true);
            items = true;
        }
    }
    // The item table is saved once after the whole list, and before the commit, so that it belongs
    // to the same grant. Rewards of coins and cash alone skip the save.
    if (items && !GameData::GetInstance()->RefreshAndUpdateItemTable())
        engine::Debug::LogError("DataCache: the granted equipment could not be saved");
    if (!grant.Commit()) engine::Debug::LogError("DataCache: the grant \"" + label + "\" could not be saved");
}

// Mail 17 settles as "mail:17". Claiming and checking must use the same form, or a claimed mail
// would no longer be recognised.
std::string DataCache::MailGrantId(const std::string& mailId) {
    return "mail:" + mailId;
}

std::vector<RewardData> DataCache::GetEmailReward(const std::string& id) {
    EmailCellData* mail = FindMail(id);
    if (!mail) return {};
    mail->have_read = true;
    if (!mail->have_attachment) return {};
    // Cleared before the settled check, so a repeated call stops at the line above and
    // GenarateAllRewardEmail no longer lists the mail, whether or not it pays.
    mail->have_attachment = false;
    // A mail this device was already paid for (an answer repeated, a list fetched again) pays nothing.
    if (::Grant::IsSettled(MailGrantId(id))) {
        engine::Debug::LogWarning("DataCache: mail " + id + " was already claimed");
        return {};
    }
    std::vector<RewardData> taken = mail->rewards;
    Grant(taken, false, {MailGrantId(id)}, "mail " + id);
    return taken;
}

std::vector<RewardData> DataCache::GetAllReward() {
    return GetAllReward(GenarateAllRewardEmail());
}

// Claims the listed mails as a single grant and returns one row per item id, in order of first
// appearance. Ids without a mail, or whose mail has no attachment left, are passed over.
std::vector<RewardData> DataCache::GetAllReward(const std::vector<std::string>& ids) {
    std::vector<RewardData> merged;
    std::vector<std::string> settles;
    if (inboxData) {
        for (auto& mail : inboxData->list) {
            if (!mail.have_attachment || std::find(ids.begin(), ids.end(), mail.id) == ids.end()) continue;
            mail.have_read = true;
            mail.have_attachment = false;
            if (::Grant::IsSettled(MailGrantId(mail.id))) {
                engine::Debug::LogWarning("DataCache: mail " + mail.id + " was already claimed");
                continue;
            }
            settles.push_back(MailGrantId(mail.id));
            for (const RewardData& r : mail.rewards) {
                // Two mails holding 50 and 30 of item 800 give one row with a count of 80.
                auto it = std::find_if(merged.begin(), merged.end(),
                                       [&r](const RewardData& m) { return m.item_id == r.item_id; });
                if (it == merged.end())
                    merged.push_back(r);
                else
                    it->count += r.count;
            }
        }
    }
    // The test is on the mails and not on the rewards: a mail whose reward list is empty still
    // gets its id settled.
    if (!settles.empty()) Grant(merged, true, settles, "mails");
    return merged;
}

// No id is settled for these rewards, so each call pays them in full; the caller decides that they
// are due.
std::vector<RewardData> DataCache::GetAllReward(const std::vector<RewardData>& rewards) {
    Grant(rewards, true, {}, "gift code");
    return rewards;
}
