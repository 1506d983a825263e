#pragma once
// One grant (money, items, progress, and the record that settles it) saved as one commit: every save the
// grant's code asks for while the Grant is open (the balances, "/ownData.txt", the progress file, the chest
// record, the pending-purchase record, any per-user record, queued preference writes) lands together or
// not at all (engine::SaveCommit), whenever the process dies.
//
// A grant settles ids ("purchase:<order>", "pvp:<code>", "chest:<slot>:<unlock time>"): they are kept in
// the settled record "/settledGrants.txt", written in the same commit. A record file that is damaged and
// read from its last good copy drops the entries whose ids are settled, so a copy older than the commit
// never brings back what it settled.
//
//   {
//       Grant grant("cash pack " + record.oder);
//       grant.Settles("purchase:" + record.oder);
//       user->SetCash(user->GetCash() + record.cashNum, true);
//       pending_purchases::Erase(record.oder);
//       grant.Commit();  // also done when the grant leaves scope
//   }
#include <string>
#include <vector>

#include "engine/SaveCommit.h"

class Grant {
public:
    explicit Grant(const std::string& label);
    ~Grant();
    Grant(const Grant&) = delete;
    Grant& operator=(const Grant&) = delete;

    // Remembers `id` as settled by this grant's commit.
    Grant& Settles(const std::string& id);
    // Writes everything the grant saved (see engine::SaveCommit::Commit); later calls do nothing.
    bool Commit();

    // True when a commit on this device settled `id` (the newest kSettledKept ids are remembered).
    static bool IsSettled(const std::string& id);
    // True while a grant is open on this thread.
    static bool Open() { return engine::SaveCommit::Open(); }
    static std::string SettledPath();
    // Forgets the settled ids read from disk (a new run on the same folder reads them again).
    static void ResetForTests();

    static constexpr size_t kSettledKept = 2000;

private:
    void WriteSettled();
    engine::SaveCommit commit_;
    std::vector<std::string> settles_;
    bool done_ = false;
};
