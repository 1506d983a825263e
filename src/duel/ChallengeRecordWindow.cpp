/*
 * Asks for the challenge history and turns the answer into totals and a list of rows. OnEnter
 * sends the request and OnCareerComplete takes the reply, either scheduling another request or
 * filling the totals and starting the coroutine that builds the rows over several frames. The
 * answer travels through DuelCache, the message itself carrying only success or failure. Closing
 * has to stop both things that may still be pending, the row coroutine and the delayed request.
 */
#include "duel/ChallengeRecordWindow.h"

#include <string>

#include "duel/ChallengeCareerCell.h"
#include "duel/DuelCache.h"
#include "engine/Localization.h"
#include "net/HttpNetWork.h"
#include "shell/MessageDefine.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"

using engine::LocalizationManager;

void ChallengeRecordWindow::Open() {
    if (!HttpNetWork::isLogin) return;
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Close(UIWindowName::Top);
    ui->Show(UIWindowName::ChallengeRecord, true);
}

void ChallengeRecordWindow::Awake() {
    BaseWindow::Awake();
    if (waiting) waiting->SetActive(true);
}

void ChallengeRecordWindow::RegisterWindowEvent() {
    Listen(MessageDefine::Msg_ChallengeCareerComplete, &ChallengeRecordWindow::OnCareerComplete);
}

void ChallengeRecordWindow::OnEnter() {
    // A window back from the cache waits for its new answer as a new one does.
    if (waiting) waiting->SetActive(true);
    RequestCareer();
}

void ChallengeRecordWindow::RequestCareer() {
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_ChallengeCareer);
}

void ChallengeRecordWindow::OnCareerComplete(bool ok) {
    std::shared_ptr<ChallengeRecordWrapper> answer = DuelCache::Instance()->challengeData;
    // A success message with nothing in the cache counts as a failure and is retried as well.
    if (!ok || !answer) {
        // The delayed call goes through a handle, which gives null if the window is gone by then.
        engine::Handle<ChallengeRecordWindow> self(this);
        Invoke("RequestCareer", 1.0f, [self] {
            if (ChallengeRecordWindow* w = self.Get()) w->RequestCareer();
        });
        return;
    }
    if (waiting) waiting->SetActive(false);
    Init(answer->data);
    // A build still running would go on adding its rows to the same list, so it's stopped before
    // the new one starts.
    if (cells_) StopCoroutine(cells_);
    cells_ = StartCoroutine(CreateCells(answer));
}

// The four texts are used without a null check, so the template must have set them.
void ChallengeRecordWindow::Init(const ChallengeRecordList& list) {
    const auto T = [](const char* term) { return LocalizationManager::GetTranslation(term); };
    total->SetText(T("c_Total Games") + ": " + list.total);
    win->SetText(T("c_win_rate") + ": " + list.win);
    lose->SetText(T("c_false_rate") + ": " + list.lose);
    draw->SetText(T("c-draw_rate") + ": " + list.drawn);
}

// Takes the answer by value: the coroutine's own share keeps the records alive across frames, even
// if the cache gets a new answer meanwhile.
engine::Routine ChallengeRecordWindow::CreateCells(std::shared_ptr<const ChallengeRecordWrapper> answer) {
    // Going from the last child down keeps the remaining indices valid even if a child leaves at
    // once.
    for (int i = root->childCount() - 1; i >= 0; --i) engine::Object::Destroy(root->GetChild(i)->gameObject());
    const std::vector<ChallengeRecord>& info = answer->data.info;
    if (empty) empty->SetActive(info.empty());
    // The full height is set before any row exists, 1500 for five records, so the scroll range
    // doesn't grow during the build.
    root->SetSizeDelta({root->sizeDelta().x, kRowHeight * static_cast<float>(info.size())});
    rowsBuilt = 0;
    for (size_t i = 0; i < info.size(); ++i) {
        engine::GameObject* row = cellPrefab ? engine::Instantiate(*cellPrefab, root, false) : nullptr;
        if (row) {
            row->SetName("row" + std::to_string(i + 1));
            row->SetActive(true);
            // Rows hang from the top by their centres: the first at -150, the second at -450.
            if (auto* rt = row->GetComponent<engine::RectTransform>())
                rt->SetAnchoredPosition({0.0f, -kRowHeight * (static_cast<float>(i) + 0.5f)});
            if (auto* cell = row->GetComponent<ChallengeCareerCell>()) cell->record = info[i];
        }
        ++rowsBuilt;
        // Pauses after rows 1, 5, 9 and so on, so at most four rows are built between two pauses.
        if (i % kRowsPerFrame == 0) co_await engine::NextFrame();
    }
}

void ChallengeRecordWindow::OnBack() {
    // The back key is ignored while the window isn't interactable.
    if (canvasGroup && canvasGroup->interactable()) OnClickClose();
}

void ChallengeRecordWindow::OnClickClose() {
    if (cells_) StopCoroutine(cells_);
    cells_.reset();
    CancelInvoke("RequestCareer");
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    ui->Close(UIWindowName::ChallengeRecord, true, true);
    ui->Show(UIWindowName::Top);
}
