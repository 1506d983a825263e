/*
 * Keeps a scroll list of mail rows in step with the inbox data and runs two bulk requests on it.
 * Enabling the page shows the loading look and asks for the list by message; the answer comes back
 * through OnGetInboxInfo, which rebuilds the rows over several frames. Claim-all and delete-all
 * gather ids, send them joined by commas and change the cached data only after an accepted answer.
 * They share one hold, so neither starts while the other's hold lasts.
 */
#include "rewards/GiftWindow.h"

#include <algorithm>

#include "data/DataCache.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UI.h"
#include "net/AcceptedAnswer.h"
#include "net/HttpNetWork.h"
#include "rewards/GetRewardWindow.h"
#include "rewards/InboxCell.h"
#include "shell/HomePageContent.h"
#include "shell/MessageDefine.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

using M = MessageDefine;

namespace {

// Distance between the centres of two rows; a row is 150 tall, which leaves a gap of 15.
constexpr float kRowStep = 165.0f;
constexpr float kViewHeight = 1180.0f;

std::string T(const char* term) {
    return engine::LocalizationManager::GetTranslation(term);
}

std::string Join(const std::vector<std::string>& ids) {
    std::string out;
    for (const std::string& id : ids) out += (out.empty() ? "" : ",") + id;
    return out;
}

// The ids an accepted delete answer names as removed: its "data.delete_list" (a list, or ids joined by
// ","), else every id that was sent.
std::vector<std::string> Removed(const engine::JsonValue& answer, const std::vector<std::string>& sent) {
    // Stays null when the answer names no list. An empty list is different: it means nothing was
    // removed and gives no ids.
    const engine::JsonValue* list = nullptr;
    if (answer.contains("data") && answer["data"].is_object() && answer["data"].contains("delete_list"))
        list = &answer["data"]["delete_list"];
    if (!list) return sent;
    std::vector<std::string> named;
    if (list->is_array()) {
        for (const auto& v : *list)
            if (v.is_string()) named.push_back(v.get<std::string>());
    } else if (list->is_string()) {
        std::string text = list->get<std::string>();
        size_t start = 0;
        // "4,,7" gives "4" and "7": a comma right at start adds nothing, and the end of the text
        // counts as a last comma. start then becomes size + 1, which ends the loop.
        while (start <= text.size()) {
            size_t comma = text.find(',', start);
            if (comma == std::string::npos) comma = text.size();
            if (comma > start) named.push_back(text.substr(start, comma - start));
            start = comma + 1;
        }
    }
    // Keeps only ids that were sent, in the order sent, so an id the answer names beyond those
    // deletes nothing here.
    std::vector<std::string> out;
    for (const std::string& id : sent)
        if (std::find(named.begin(), named.end(), id) != named.end()) out.push_back(id);
    return out;
}

}  // namespace

void GiftWindow::Awake() {
    Listen(M::Msg_RequestInboxInfoComplete, &GiftWindow::OnGetInboxInfo);
    Listen(M::Msg_EmailDelete, &GiftWindow::OnDeleteEmail);
    Listen(M::Msg_EmailReward, &GiftWindow::OnGetRewqardEmail);
}

// The old rows go before the request, so they don't stand behind the loading text. Without a login
// no request leaves, and the loading look stays until a successful list message arrives.
void GiftWindow::OnEnable() {
    if (waiting) waiting->SetActive(true);
    if (empty) empty->SetActive(false);
    ClearRows();
    RequestList();
}

void GiftWindow::OnDisable() {
    // A row build still suspended holds the older token and stops if it resumes.
    ++buildToken_;
    building_ = false;
    UnsafeMsgCenter::Send(M::Msg_UploadReadEmail);
}

void GiftWindow::RequestList() {
    if (HttpNetWork::isLogin) UnsafeMsgCenter::Send(M::Msg_RequestInboxInfo);
}

void GiftWindow::ClearRows() {
    // Raised before the rows go, so an unfinished build can't add its remaining rows to the next
    // list.
    ++buildToken_;
    building_ = false;
    cells.clear();
    if (!root) return;
    // Runs from the last child down, so the indices still to visit stay valid even if a child
    // leaves the parent at once.
    for (int i = root->childCount() - 1; i >= 0; --i) engine::Object::Destroy(root->GetChild(i)->gameObject());
}

void GiftWindow::OnGetInboxInfo(bool success) {
    // A hidden page drops the answer; OnEnable asks again at the next showing.
    if (!gameObject()->activeInHierarchy()) return;
    if (!success) {
        // The page may be destroyed during the wait, hence the handle instead of this. It is
        // passed as a parameter because a coroutine copies its parameters into its own frame,
        // while a capture would die with this temporary lambda.
        StartCoroutine([](engine::Handle<GiftWindow> self) -> engine::Routine {
            co_await engine::WaitForSeconds(1.0f);
            if (GiftWindow* w = self.Get()) w->RequestList();
        }(engine::Handle<GiftWindow>(this)));
        return;
    }
    if (waiting) waiting->SetActive(false);
    if (btnGetAll) btnGetAll->SetActive(true);
    if (btnDeleteAll) btnDeleteAll->SetActive(true);
    ClearRows();
    const auto& inbox = DataCache::Instance()->inboxData;
    if (empty) empty->SetActive(!inbox || inbox->list.empty());
    building_ = true;
    StartCoroutine(BuildRows(buildToken_));
}

// Makes the rows in batches and gives up once its token is out of date. With 30 mails the passes
// make 12, 12 and 6 rows, with a frame between them.
engine::Routine GiftWindow::BuildRows(int token) {
    size_t next = 0;
    for (;;) {
        if (token != buildToken_) co_return;
        // Fetched again on each pass, since a refresh can replace the inbox data while the
        // coroutine is suspended.
        const auto& inbox = DataCache::Instance()->inboxData;
        if (!inbox || next >= inbox->list.size()) break;
        for (int made = 0; made < kRowsPerFrame && next < inbox->list.size(); ++made, ++next) {
            engine::GameObject* go = engine::Instantiate(InboxCell::Template(), root, false);
            auto* cell = go->GetComponent<InboxCell>();
            // Must be set before Init, which finds the mail by this id.
            cell->mailId = inbox->list[next].id;
            go->SetName("mail_" + cell->mailId);
            go->SetActive(true);
            cell->Init();
            cells.push_back(cell);
        }
        LayRows();
        if (next < inbox->list.size()) co_await engine::NextFrame();
    }
    building_ = false;
    // Also covers an empty inbox, where no batch ran and the content would otherwise not get its
    // height.
    LayRows();
}

// Places the rows by their index in cells and sizes the content to fit. Seven rows need 1155, so
// the view height of 1180 wins; eight need 1320 and the list scrolls.
void GiftWindow::LayRows() {
    for (size_t i = 0; i < cells.size(); ++i) {
        auto* rt = cells[i] ? dynamic_cast<engine::RectTransform*>(cells[i]->transform()) : nullptr;
        if (!rt) continue;
        rt->SetAnchorMin({0.5f, 1});
        rt->SetAnchorMax({0.5f, 1});
        // Measured down from the top edge: row 0 sits at -82.5, row 1 at -247.5.
        rt->SetAnchoredPosition({0, -kRowStep * 0.5f - kRowStep * static_cast<float>(i)});
    }
    // Never shorter than the view, so a short list starts at the top.
    if (root) root->SetSizeDelta({root->sizeDelta().x, std::max(kViewHeight, kRowStep * static_cast<float>(cells.size()))});
}

// ---------------------------------------------------------------- claim all

void GiftWindow::OnClickGetAll() {
    if (hold_.Held()) return;
    rewardIds = DataCache::Instance()->GenarateAllRewardEmail();
    if (rewardIds.empty()) {
        TipsSingleButtonWindow::Tell(T("no_mail_reward"), T("OK"));
        return;
    }
    hold_.Begin(kRequestWaitSeconds);
    // A copy, because the answer comes later and rewardIds may have been filled anew by then.
    const std::vector<std::string> sent = rewardIds;
    HttpNetWork::GetInstance()->GetEmailReward(
        Join(sent), NetCallback(this, [this, sent](NetResponse r) { OnGetallRewards(sent, r); }));
}

void GiftWindow::OnGetallRewards(const std::vector<std::string>& sent, const NetResponse& r) {
    // Ended before the check, so that Retry in the failure dialog isn't turned away by the hold.
    hold_.End();
    if (!AcceptedAnswer::Check(r, "GiftWindow: claim all")) {
        TipsDoubleButtonWindow::Ask(T("Network error: Failed to receive"), T("Retry"), T("Cancel"),
                                    [self = engine::Handle<GiftWindow>(this)] {
                                        // Retry gathers the ids afresh, so a mail claimed singly
                                        // in the meantime is not sent again.
                                        if (GiftWindow* w = self.Get()) w->OnClickGetAll();
                                    },
                                    nullptr);
        return;
    }
    rewards = DataCache::Instance()->GetAllReward(sent);
    // When no reward comes out, no empty window pops up, but the rows and the dot are still
    // updated.
    if (!rewards.empty())
        if (UIManager* ui = UIManager::Instance())
            ui->Show(UIWindowName::GetReward, true, [list = rewards](BaseWindow* w) {
                if (auto* pop = dynamic_cast<GetRewardWindow*>(w)) pop->rewardList = list;
            });
    for (InboxCell* cell : cells)
        if (cell) cell->Refresh();
    UnsafeMsgCenter::Send(M::Msg_UpdateInboxDot);
}

// ---------------------------------------------------------------- delete all

void GiftWindow::OnClickDeleteAll() {
    if (hold_.Held()) return;
    // Gathered before the question is asked; SureDeleteAll later sends this list, not a new one.
    deleteIds = DataCache::Instance()->GenarateDeletAbleEmail();
    if (deleteIds.empty()) {
        TipsSingleButtonWindow::Tell(T("no_mail_delete"), T("OK"));
        return;
    }
    // The second button carries the action here, whereas in the failure dialogs it is the first.
    TipsDoubleButtonWindow::Ask(T("After this mail is deleted, it can't be recovered. Are you sure you want to delete it?"),
                                T("Cancel"), T("Continue"), nullptr, [self = engine::Handle<GiftWindow>(this)] {
                                    if (GiftWindow* w = self.Get()) w->SureDeleteAll();
                                });
}

void GiftWindow::SureDeleteAll() {
    // Tested again because time passes while the dialog is open: another request may hold the
    // page, or the list may have been cleared.
    if (deleteIds.empty() || hold_.Held()) return;
    hold_.Begin(kRequestWaitSeconds);
    const std::vector<std::string> sent = deleteIds;
    HttpNetWork::GetInstance()->DeleteEmail(
        Join(sent), NetCallback(this, [this, sent](NetResponse r) { OnDeleteAllEmails(sent, r); }));
}

void GiftWindow::OnDeleteAllEmails(const std::vector<std::string>& sent, const NetResponse& r) {
    hold_.End();
    engine::JsonValue answer;
    if (!AcceptedAnswer::Check(r, "GiftWindow: delete all", {}, &answer)) {
        TipsDoubleButtonWindow::Ask(T("Network error: Failed to delete"), T("Retry"), T("Cancel"),
                                    [self = engine::Handle<GiftWindow>(this)] {
                                        // deleteIds is still filled after a failure, so Retry
                                        // sends the same mails without asking for confirmation
                                        // again.
                                        if (GiftWindow* w = self.Get()) w->SureDeleteAll();
                                    },
                                    nullptr);
        return;
    }
    DataCache* cache = DataCache::Instance();
    // A mail that took an attachment meanwhile is no longer one to delete.
    std::vector<std::string> removed;
    for (const std::string& id : Removed(answer, sent))
        if (const EmailCellData* mail = cache->FindMail(id); mail && !mail->have_attachment) removed.push_back(id);
    cache->DeleteEmails(removed);
    // Cleared only on success; from here SureDeleteAll does nothing until delete-all gathers new
    // ids.
    deleteIds.clear();
    // Goes by the rows, not the data: cells shrinks only in OnDeleteEmail and ClearRows.
    if (empty) empty->SetActive(cells.empty());
    UnsafeMsgCenter::Send(M::Msg_UpdateInboxDot);
}

void GiftWindow::OnDeleteEmail(std::string id) {
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
        if (*it && (*it)->mailId == id) {
            (*it)->DeleteEmail();
            // base() of a reverse iterator points one element further on, so the next one's base()
            // is the row found: in {a, b, c} with b found, it.base() is c and std::next(it).base()
            // is b. The erase invalidates the iterator, hence the return below.
            cells.erase(std::next(it).base());
            LayRows();
            return;
        }
    }
}

void GiftWindow::OnGetRewqardEmail(std::string id) {
    for (InboxCell* cell : cells)
        if (cell && cell->mailId == id) cell->Refresh();
    UnsafeMsgCenter::Send(M::Msg_UpdateInboxDot);
}

// ---------------------------------------------------------------- template

void GiftWindow::Build(engine::GameObject* page) {
    using WF = WindowFactory;
    engine::Transform* t = page->transform();
    auto* w = page->AddComponent<GiftWindow>();
    engine::RectTransform* view = WF::AddRect("scroll", t, {960, kViewHeight});
    view->SetAnchoredPosition({0, 90});
    w->root = WF::ScrollList(view, "root", engine::Color(0, 0, 0, 0), true);
    w->waiting = WF::Label("waiting", t, {800, 80}, 42, T("Loading"), {0, 200})->gameObject();
    w->empty = WF::Label("empty", t, {800, 80}, 42, T("No mail"), {0, 200})->gameObject();
    w->empty->SetActive(false);
    const engine::Color green(0.25f, 0.62f, 0.3f, 1), grey(0.45f, 0.45f, 0.5f, 1);
    w->btnGetAll = WF::LabelledButton("btnGetAll", t, {420, 120}, w, [w] { w->OnClickGetAll(); }, T("Claim all"),
                                      {230, -590}, green)->gameObject();
    w->btnDeleteAll = WF::LabelledButton("btnDeleteAll", t, {420, 120}, w, [w] { w->OnClickDeleteAll(); },
                                         T("Delete all"), {-230, -590}, grey)->gameObject();
    // Both stay hidden until the first list arrives. OnEnable doesn't hide them again, so later
    // showings have them while loading.
    w->btnGetAll->SetActive(false);
    w->btnDeleteAll->SetActive(false);
}

REGISTER_HOME_PAGE(Inbox, {.build = GiftWindow::Build, .onBack = nullptr, .showAgain = nullptr});
