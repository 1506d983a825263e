/*
 * Sells coin packs for the player's cash through the game server. Start gives the list children
 * their cells; a tap travels as a pack id through the message centre to OnClickCell, which checks
 * the cash, opens the waiting hold and sends. Send and OnCoinSuccess then form a retry loop over
 * currentId and retries_, and the hold ends before any result is shown or stored. The new balances
 * are taken from the answer, not calculated here.
 */
#include "shop/CoinShopCoinPanel.h"

#include "data/Grant.h"
#include "data/GameData.h"
#include "data/UserData.h"
#include "engine/Format.h"
#include "engine/Localization.h"
#include "engine/ui/Image.h"
#include "net/AcceptedAnswer.h"
#include "net/HttpNetWork.h"
#include "shell/GameUtil.h"
#include "shell/HomePageEnum.h"
#include "shell/MessageDefine.h"
#include "shell/TipsSingleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WaitingWindow.h"
#include "shell/WindowRegistry.h"
#include "shop/ShopPopUps.h"
#include "shop/ShopRecords.h"

using M = MessageDefine;

void CoinShopCoinCell::Draw() {
    if (num) num->SetText(engine::Format("{0:N0}", data.realNum));
    if (priceTxt) priceTxt->SetText(engine::Format("{0:N0}", data.price));
}

void CoinShopCoinCell::Update() {
    // Read every frame, so cash gained or spent elsewhere reaches the button without a message.
    // Cash equal to the price is enough.
    if (btnBuy) btnBuy->SetInteractable(UserData::GetInstance()->GetCash() >= data.price);
}

void CoinShopCoinCell::OnClick() {
    UnsafeMsgCenter::Instance().RunListener(M::Msg_ClickCoinShopCell, MsgData(data.id));
}

void CoinShopCoinPanel::Awake() {
    Listen(M::Msg_ClickCoinShopCell, &CoinShopCoinPanel::OnClickCell);
}

void CoinShopCoinPanel::Start() {
    if (!root) return;
    const auto& packs = GameData::GetInstance()->CoinData;
    for (int i = 0; i < root->childCount(); ++i) {
        // Child i takes pack i + 1; a child without such a pack in the table gets no cell.
        auto it = packs.find(i + 1);
        if (it == packs.end()) continue;
        engine::GameObject* child = root->GetChild(i)->gameObject();
        auto* cell = child->AddComponent<CoinShopCoinCell>();
        cell->data = it->second;
        if (engine::GameObject* n = GameUtil::FindChild(child, "num")) cell->num = n->GetComponent<engine::Text>();
        if (engine::GameObject* p = GameUtil::FindChild(child, "priceTxt"))
            cell->priceTxt = p->GetComponent<engine::Text>();
        if (engine::GameObject* b = GameUtil::FindChild(child, "btnBuy")) {
            cell->btnBuy = b->GetComponent<engine::Button>();
            cell->btnBuy->onClick.AddListener(cell, [cell] { cell->OnClick(); });
        }
        // The cell has no Start of its own, so its texts are written here, once data and parts are
        // set.
        cell->Draw();
        cells.push_back(cell);
    }
}

void CoinShopCoinPanel::OnClickCell(int packId) {
    if (!gameObject()->activeInHierarchy()) return;
    const auto& packs = GameData::GetInstance()->CoinData;
    auto it = packs.find(packId);
    if (it == packs.end()) return;
    currentId = packId;
    // The button's state dates from its last Update, so the cash is checked again. With 80 cash
    // and a price of 100 the player is led to the cash section and nothing is sent.
    if (UserData::GetInstance()->GetCash() < it->second.price) {
        HomePage::GoToShop(ShopPageEnum::Cash);
        return;
    }
    // Each purchase starts with its full number of retries. The hold begins here and not in Send,
    // so one hold spans the first request and its repeats.
    retries_ = 0;
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    Send();
}

void CoinShopCoinPanel::Send() {
    // currentId carries the pack through the retries and is read again for the grant's name and
    // the pop-up.
    HttpNetWork::GetInstance()->BuyCoin(std::to_string(currentId),
                                        NetCallback(this, [this](NetResponse r) { OnCoinSuccess(r); }));
}

void CoinShopCoinPanel::OnCoinSuccess(const NetResponse& response) {
    auto T = engine::LocalizationManager::GetTranslation;
    // With kMaxRetries at 3 a purchase sends at most four requests: the first and three repeats.
    // Without a connection it is not repeated.
    if (response.IsError && HttpNetWork::isConnect && retries_ < kMaxRetries) {
        ++retries_;
        Send();
        return;
    }
    // Ended ahead of the three outcomes below, so the Waiting window's hold is not left open by an
    // early return.
    waiting_.End();
    if (response.IsError) {
        TipsSingleButtonWindow::Tell(T("Lose connection,please login!"), T("Continue"), [] { UnsafeMsgCenter::Instance().RunListener(M::Msg_ReLogin); });
        return;
    }
    CoinShopCondom answer;
    // Nothing is stored unless the answer is accepted with both balances named here; a refusal is
    // told with its own text, unlike the lost connection above.
    if (!AcceptedAnswer::Read(response, answer, "CoinShopCoinPanel: coin pack",
                              {{"data.current_coin", AnswerField::Balance},
                               {"data.current_cash", AnswerField::Balance}})) {
        TipsSingleButtonWindow::Tell(AcceptedAnswer::RefusalText(response), T("Continue"));
        return;
    }
    UserData* user = UserData::GetInstance();
    {
        // The cash paid and the coins bought: one grant.
        Grant grant("coin pack " + std::to_string(currentId));
        // These are totals that replace the balances, not amounts to add.
        user->SetCash(answer.data.current_cash, true);
        user->SetCoin(answer.data.current_coin, false);
    }
    const auto& packs = GameData::GetInstance()->CoinData;
    auto it = packs.find(currentId);
    // The amount shown comes from the pack table, not from the answer; a pack no longer in the
    // table shows 0, though the balances are already stored.
    AddCurrencyWindow::Pop(CurrencyAnimType::Coin, it == packs.end() ? 0 : it->second.realNum);
}

void CoinShopCoinPanel::BuildTemplate(engine::RectTransform* root, const engine::Object* owner) {
    // At least six objects are made, in pack order, since Start pairs them with packs by child
    // index.
    const int packs = std::max<int>(6, static_cast<int>(GameData::GetInstance()->CoinData.size()));
    for (int i = 0; i < packs; ++i) {
        engine::Image* bg = WindowFactory::AddImage("coin" + std::to_string(i + 1), root, {300, 330},
                                                    engine::Color(0.35f, 0.3f, 0.18f, 1));
        // Three to a row: i = 5 is column 2 of row 1, at x = 330 and y = -540.
        bg->rectTransform()->SetAnchoredPosition({-330.0f + 330.0f * (i % 3), -180.0f - 360.0f * (i / 3)});
        engine::Image* icon = WindowFactory::AddImage("icon", bg->transform(), {110, 110});
        icon->rectTransform()->SetAnchoredPosition({0, 70});
        WindowFactory::SetPicture(icon, "ui/coin");
        engine::Text* num = WindowFactory::AddText("num", bg->transform(), {280, 60}, 44);
        num->rectTransform()->SetAnchoredPosition({0, -20});
        // No action is given here; Start binds the click once the cell exists.
        engine::Button* buy = WindowFactory::AddButton("btnBuy", bg->transform(), {240, 80}, owner, nullptr);
        buy->rectTransform()->SetAnchoredPosition({0, -110});
        buy->image()->SetColor(engine::Color(0.95f, 0.62f, 0.15f, 1));
        WindowFactory::SetLeadingPicture(WindowFactory::AddText("priceTxt", buy->transform(), {230, 70}, 38),
                                         "ui/cash");
    }
}
