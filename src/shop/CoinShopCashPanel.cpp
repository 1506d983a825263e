/*
 * Turns the cash-pack table into cells and a tapped cell into a store purchase. A cell sends its
 * pack id through the message centre; the active panel looks up the double mark, has CashPackList
 * make the order and starts it on its PurchaseFlow, whose callbacks unlock the input and clear the
 * mark after the grant. Position ties the data together: child i of the list, entry i of the
 * double marks and pack i + 1 of the table belong to one pack.
 */
#include "shop/CoinShopCashPanel.h"

#include <algorithm>
#include <cctype>

#include "data/GameData.h"
#include "data/ProjectConfig.h"
#include "engine/Application.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "net/HttpNetWork.h"
#include "platform/SDKManager.h"
#include "shell/GameUtil.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"
#include "shop/ShopCache.h"

using M = MessageDefine;

// ---- CoinShopCashCell ----

void CoinShopCashCell::Awake() {
    // Gives null when the child is missing or carries no Text; Draw tests each part before using
    // it, so such a cell still works.
    auto text = [this](const char* name) -> engine::Text* {
        engine::GameObject* go = GameUtil::FindChild(gameObject(), name);
        return go ? go->GetComponent<engine::Text>() : nullptr;
    };
    num = text("num");
    priceTxt = text("priceTxt");
    frame = GameUtil::FindChild(gameObject(), "frame");
    extra = text("extra");
    hot = GameUtil::FindChild(gameObject(), "hot");
    // Draw reads the store's prices, so the cell is drawn again on this message; otherwise a
    // dollar price drawn earlier would stay.
    Listen(M::Msg_SkuGot, &CoinShopCashCell::OnSkuGot);
}

void CoinShopCashCell::Start() {
    // BuildTemplate makes the button without an action; the click is bound here, with the cell as
    // its owner.
    if (engine::GameObject* b = GameUtil::FindChild(gameObject(), "btnBuy"))
        if (auto* button = b->GetComponent<engine::Button>()) button->onClick.AddListener(this, [this] { OnClick(); });
    Draw();
}

bool CoinShopCashCell::IsHot(const std::string& hot) {
    std::string lower = hot;
    // The unsigned char matters: tolower is undefined for the negative values a plain char can
    // hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return !lower.empty() && lower != "null";
}

void CoinShopCashCell::Draw() {
    const std::string amount = engine::Format("{0:N0}", data.realNum);
    if (num) num->SetText(amount);
    // The bonus text repeats the plain amount because a double pack pays it once more: 500 shows
    // as "+500" and credits 1000 (see CashPackList::Order).
    if (extra) extra->SetText("+" + amount);
    if (frame) frame->SetActive(isDouble);
    if (hot) hot->SetActive(IsHot(data.hot));
    if (priceTxt) {
        GameData* game = GameData::GetInstance();
        const std::string& product = game->GetChannel() == AppChannel::GooglePlay ? data.androidId : data.iosId;
        // The store's price text is asked for when the product is in PurchaseData. With no entry,
        // or an empty text, the configured price is shown in dollars: 4.99 gives "$4.99".
        std::string price = game->PurchaseData.count(product) ? game->GetItemPriceLocal(product) : "";
        if (price.empty()) price = "$" + engine::Format("{0:N2}", data.price);
        priceTxt->SetText(price);
    }
}

void CoinShopCashCell::OnSkuGot(const MsgData&) {
    Draw();
}

void CoinShopCashCell::OnClick() {
    UnsafeMsgCenter::Instance().RunListener(M::Msg_ClickCashShopCell, MsgData(data.id));
}

// ---- CashPackList ----

PurchasePolicy CashPackList::Policy(std::function<engine::CanvasGroup*()> input,
                                    std::function<void(int)> onGranted, bool tolvaSwitch) {
    PurchasePolicy p;
    p.kind = PurchaseKind::CashPack;
    p.tolvaSwitch = tolvaSwitch;
    // The group is fetched when the store answers, not when the policy is made, since the list may
    // be gone by then; a null group is skipped.
    p.onStoreAnswer = [input] {
        if (engine::CanvasGroup* g = input ? input() : nullptr) g->SetInteractable(true);
    };
    p.onGranted = [onGranted](const PurchaseOrder& order) {
        if (onGranted) onGranted(order.cashPack);
    };
    return p;
}

std::optional<PurchaseOrder> CashPackList::Order(int packId, bool isDouble) {
    const auto& packs = GameData::GetInstance()->CashData;
    auto it = packs.find(packId);
    if (it == packs.end()) {
        engine::Debug::LogError("Shop: no cash pack " + std::to_string(packId));
        return std::nullopt;
    }
    const CashConfig& pack = it->second;
    PurchaseOrder order;
    // Every platform other than the iPhone takes the Android product id.
    const bool android = engine::Application::platform() != engine::RuntimePlatform::IPhonePlayer;
    order.product = android ? pack.androidId : pack.iosId;
    order.answers = {pack.androidId, pack.iosId};
    order.name = pack.product_name;
    order.desc = pack.product_desc;
    order.cents = PurchaseFlow::Cents(pack.price);
    // The doubling touches the credited cash alone: a pack of 500 gives 1000, while cents and
    // price stay those of the single pack.
    order.cashNum = isDouble ? pack.realNum * 2 : pack.realNum;
    order.cashPack = packId;
    order.price = pack.price;
    return order;
}

void CashPackList::BuildCells(engine::Transform* root, const std::vector<CashShopData>& datas,
                              std::vector<CoinShopCashCell*>& cells) {
    const auto& packs = GameData::GetInstance()->CashData;
    for (int i = 0; i < root->childCount(); ++i) {
        engine::GameObject* child = root->GetChild(i)->gameObject();
        // This runs again with each successful answer; a child that already has its cell is passed
        // over, so no pack enters cells twice.
        if (child->GetComponent<CoinShopCashCell>()) continue;
        // Children count from 0 and packs from 1. A child without a pack in the table stays a bare
        // template object.
        auto it = packs.find(i + 1);
        if (it == packs.end()) continue;
        auto* cell = child->AddComponent<CoinShopCashCell>();
        cell->data = it->second;
        // datas can be empty or shorter than the list; a pack without an entry counts as not
        // doubled.
        cell->isDouble = i < static_cast<int>(datas.size()) && datas[i].is_double;
        cells.push_back(cell);
        // AddComponent has woken the cell if the list is active, so its parts are known; drawing
        // now fills the texts without waiting for Start.
        cell->Draw();
    }
}

void CashPackList::BuildTemplate(engine::RectTransform* root, const engine::Object* owner) {
    // At least six objects are made, even for a shorter table. Their order matters, because
    // BuildCells finds the pack by child index.
    const int packs = std::max<int>(6, static_cast<int>(GameData::GetInstance()->CashData.size()));
    for (int i = 0; i < packs; ++i) {
        engine::Image* bg = WindowFactory::AddImage("cash" + std::to_string(i + 1), root, {300, 330},
                                                    engine::Color(0.22f, 0.28f, 0.4f, 1));
        // Three columns, filled row by row: i = 4 is column 1 of row 1, at x = 0 and y = -540.
        bg->rectTransform()->SetAnchoredPosition({-330.0f + 330.0f * (i % 3), -180.0f - 360.0f * (i / 3)});
        engine::Image* icon = WindowFactory::AddImage("icon", bg->transform(), {110, 110});
        icon->rectTransform()->SetAnchoredPosition({0, 70});
        WindowFactory::SetPicture(icon, "ui/cash");
        // The child names from here on are what CoinShopCashCell searches for; renaming one leaves
        // that part of the cell unfilled.
        engine::Text* num = WindowFactory::AddText("num", bg->transform(), {280, 60}, 44);
        num->rectTransform()->SetAnchoredPosition({0, -20});
        engine::Button* buy = WindowFactory::AddButton("btnBuy", bg->transform(), {240, 80}, owner, nullptr);
        buy->rectTransform()->SetAnchoredPosition({0, -110});
        buy->image()->SetColor(engine::Color(0.95f, 0.62f, 0.15f, 1));
        WindowFactory::AddText("priceTxt", buy->transform(), {230, 70}, 38);
        engine::Image* frame = WindowFactory::AddImage("frame", bg->transform(), {150, 56},
                                                       engine::Color(0.85f, 0.3f, 0.2f, 1));
        frame->rectTransform()->SetAnchoredPosition({70, 140});
        WindowFactory::AddText("extra", frame->transform(), {150, 56}, 32);
        engine::Image* hot = WindowFactory::AddImage("hot", bg->transform(), {90, 50},
                                                     engine::Color(0.95f, 0.6f, 0.1f, 1));
        hot->rectTransform()->SetAnchoredPosition({-95, 140});
        WindowFactory::AddText("hotTxt", hot->transform(), {90, 50}, 28)->SetText("HOT");
        frame->gameObject()->SetActive(false);
        hot->gameObject()->SetActive(false);
    }
}

// ---- CoinShopCashPanel ----

void CoinShopCashPanel::Awake() {
    // The callbacks reach the panel through a handle and test the result, so one that runs after
    // the panel's destruction does nothing.
    engine::Handle<CoinShopCashPanel> self(this);
    flow_ = std::make_unique<PurchaseFlow>(CashPackList::Policy(
        [self]() -> engine::CanvasGroup* {
            CoinShopCashPanel* p = self.Get();
            return p ? p->input : nullptr;
        },
        [self](int packId) {
            CoinShopCashPanel* p = self.Get();
            if (!p) return;
            // The double bonus is used up by this purchase.
            if (packId >= 1 && packId <= static_cast<int>(p->datas.size())) p->datas[packId - 1].is_double = false;
            // datas is a copy of this cache, so the mark is cleared in both; left here, it would
            // return with the next copy.
            if (auto& cache = ShopCache::Instance()->cashData; cache && packId >= 1 &&
                                                                packId <= static_cast<int>(cache->size()))
                (*cache)[packId - 1].is_double = false;
            // Matched by pack id, not by index: children without a pack have no cell, so positions
            // in cells need not follow the ids.
            for (CoinShopCashCell* cell : p->cells)
                if (cell->data.id == packId) {
                    cell->isDouble = false;
                    cell->Draw();
                }
        },
        true));
    flow_->Listen();
    Listen(M::Msg_ClickCashShopCell, &CoinShopCashPanel::OnClickCell);
    Listen(M::Msg_RequestCashInfoComplete, &CoinShopCashPanel::OnRequestComplete);
}

void CoinShopCashPanel::Start() {
    started = true;
    OnEnable();
}

void CoinShopCashPanel::OnEnable() {
    // The enable that comes before Start is ignored; Start sets the flag and calls this itself, so
    // the first showing sends one request.
    if (!started) return;
    if (content) content->SetActive(false);
    if (waiting) waiting->SetActive(HttpNetWork::isLogin);
    if (login) login->SetActive(!HttpNetWork::isLogin);
    RequestInfo();
}

void CoinShopCashPanel::Update() {
    if (flow_) flow_->Poll();
}

void CoinShopCashPanel::OnDestroy() {
    flow_.reset();
}

void CoinShopCashPanel::RequestInfo() {
    if (HttpNetWork::isLogin) UnsafeMsgCenter::Instance().RunListener(M::Msg_RequestCashInfo);
}

engine::Routine CoinShopCashPanel::RequestLater(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // RequestInfo tests the login again after the wait, so a logout in the meantime ends the
    // retries.
    RequestInfo();
}

void CoinShopCashPanel::OnRequestComplete(bool ok) {
    // An answer that arrives while the panel is hidden is dropped; the next OnEnable asks again.
    if (!gameObject()->activeInHierarchy()) return;
    if (!ok) {
        StartCoroutine(RequestLater(1.0f));
        return;
    }
    if (auto& cache = ShopCache::Instance()->cashData) datas = *cache;
    // Shown first: a cell finds its parts when it wakes, which an inactive list would put off.
    if (content) content->SetActive(true);
    if (waiting) waiting->SetActive(false);
    if (login) login->SetActive(false);
    if (root) CashPackList::BuildCells(root, datas, cells);
}

void CoinShopCashPanel::OnClickCell(int packId) {
    // The other cash list uses the same cells and message, so a hidden panel must not react. A
    // running purchase blocks a second one.
    if (!gameObject()->activeInHierarchy() || SDKManager::purchasing) return;
    const bool isDouble = packId >= 1 && packId <= static_cast<int>(datas.size()) && datas[packId - 1].is_double;
    auto order = CashPackList::Order(packId, isDouble);
    if (!order) return;
    currentId = packId;
    // Locked before Start, so an unlock made by the store's answer during that call is not
    // overwritten. If Start refuses, no answer will unlock the input, so the next line does.
    if (input) input->SetInteractable(false);
    if (!flow_->Start(*order) && input) input->SetInteractable(true);
}
