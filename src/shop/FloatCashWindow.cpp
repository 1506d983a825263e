/*
 * Runs a pop-up that sells cash packs. Awake builds the purchase flow, Start asks for the pack
 * list, and a good answer copies the list from ShopCache into datas and builds the cells from it.
 * A tap on a cell becomes an order for flow_, which Update polls; the policy callbacks then clear
 * a pack's double mark or close the window. BuildFloatCash creates the widgets and connects the
 * fields.
 */
#include "shop/FloatCashWindow.h"

#include "engine/ui/Image.h"
#include "net/HttpNetWork.h"
#include "data/PurchaseDataCache.h"
#include "platform/SDKManager.h"
#include "shell/MessageDefine.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"
#include "shop/ShopCache.h"

using M = MessageDefine;

void FloatCashWindow::Awake() {
    BaseWindow::Awake();
    // The callbacks live in the flow's policy and hold this handle instead of a bare this; each
    // one tests it before touching the window.
    engine::Handle<FloatCashWindow> self(this);
    PurchasePolicy policy = CashPackList::Policy(
        [self]() -> engine::CanvasGroup* { return self.Get() ? self.Get()->GetCanvasGroup() : nullptr; },
        [self](int packId) {
            FloatCashWindow* w = self.Get();
            if (!w) return;
            // Pack ids count from 1, so pack 3 is datas[2], and ids outside the list are skipped.
            // The mark is cleared in this window's list, in the shared cache and in the drawn
            // cells, because datas is a copy and changing one does not change the others.
            if (packId >= 1 && packId <= static_cast<int>(w->datas.size())) w->datas[packId - 1].is_double = false;
            if (auto& cache = ShopCache::Instance()->cashData;
                cache && packId >= 1 && packId <= static_cast<int>(cache->size()))
                (*cache)[packId - 1].is_double = false;
            for (CoinShopCashCell* cell : w->cells)
                if (cell->data.id == packId) {
                    cell->isDouble = false;
                    cell->Draw();
                }
        },
        false);
    policy.onStoreFailed = [self] {
        if (FloatCashWindow* w = self.Get()) w->OnClickClose();
    };
    // Update, RegisterWindowEvent and RemoveWindowEvent use flow_ without a null check, so it has
    // to exist before they run.
    flow_ = std::make_unique<PurchaseFlow>(std::move(policy));
    if (content) content->SetActive(false);
    if (waiting) waiting->SetActive(true);
}

void FloatCashWindow::Start() {
    BaseWindow::Start();
    RequestInfo();
}

void FloatCashWindow::Update() {
    flow_->Poll();
}

void FloatCashWindow::RegisterWindowEvent() {
    Listen(M::Msg_ClickCashShopCell, &FloatCashWindow::OnClickCell);
    Listen(M::Msg_RequestCashInfoComplete, &FloatCashWindow::OnRequestComplete);
    flow_->Listen();
}

void FloatCashWindow::RemoveWindowEvent() {
    flow_->StopListening();
}

void FloatCashWindow::RequestInfo() {
    if (HttpNetWork::isLogin) UnsafeMsgCenter::Instance().RunListener(M::Msg_RequestCashInfo);
}

// Goes back through RequestInfo, so the login is checked anew; another false answer starts another
// wait.
engine::Routine FloatCashWindow::RequestLater() {
    co_await engine::WaitForSeconds(1.0f);
    RequestInfo();
}

void FloatCashWindow::OnRequestComplete(bool ok) {
    if (!ok) {
        StartCoroutine(RequestLater());
        return;
    }
    if (auto& cache = ShopCache::Instance()->cashData) datas = *cache;
    // Shown first: a cell finds its parts when it wakes, which an inactive list would put off.
    if (content) content->SetActive(true);
    if (waiting) waiting->SetActive(false);
    if (root) CashPackList::BuildCells(root, datas, cells);
}

void FloatCashWindow::OnClickCell(int packId) {
    if (SDKManager::purchasing) return;
    // An id outside the list counts as not double. Whether it can be bought is left to Order,
    // whose empty result ends the tap with currentId unchanged.
    const bool isDouble = packId >= 1 && packId <= static_cast<int>(datas.size()) && datas[packId - 1].is_double;
    auto order = CashPackList::Order(packId, isDouble);
    if (!order) return;
    currentId = packId;
    PurchaseDataCache::curPayIdentifier.clear();
    flow_->Start(*order);
}

void FloatCashWindow::OnEnter() {
}

void FloatCashWindow::OnBack() {
    if (canvasGroup->interactable()) OnClickClose();
}

void FloatCashWindow::OnClickClose() {
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, true);
}

namespace {

void BuildFloatCash(engine::GameObject* rootObject) {
    auto* w = WindowFactory::MakeWindow<FloatCashWindow>(rootObject);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Pop);
    w->SetFade(0.3f);
    engine::Transform* t = rootObject->transform();
    WindowFactory::AddFullScreenImage("mask", t, engine::Color(0, 0, 0, 0.6f));
    engine::Image* bg = WindowFactory::AddImage("Bg", t, {1040, 800}, engine::Color(0.16f, 0.2f, 0.3f, 1));
    w->root = WindowFactory::AddRect("root", bg->transform(), {1000, 10});
    w->root->SetAnchoredPosition({0, 400});
    CashPackList::BuildTemplate(w->root, w);
    // The same object as root, under which the cells are built, so one switch shows or hides the
    // whole list.
    w->content = w->root->gameObject();
    engine::Text* wait = WindowFactory::AddText("waiting", bg->transform(), {400, 80}, 40);
    wait->SetText("...");
    w->waiting = wait->gameObject();
    engine::Button* close =
        WindowFactory::AddButton("btnClose", bg->transform(), {110, 110}, w, [w] { w->OnClickClose(); });
    close->rectTransform()->SetAnchoredPosition({450, 350});
    WindowFactory::SetPicture(close, "ui/close");
}

}  // namespace

REGISTER_WINDOW(FloatCash, BuildFloatCash);
