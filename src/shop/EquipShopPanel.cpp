/*
 * Drives one kind's panel from its member table: item lists come from the config, entries are made
 * for two carousels, and the selected item is drawn with its bars, model and camera loop. Init
 * chains DealDatas, CreateCells and CurrentChangeInit at Start, on later showings and after an
 * equip. Page switches, upgrades and the owned filter also end in CurrentChangeInit, which draws
 * whatever cateData holds, so cateData must be set before it. Owned entries may be made over
 * several frames; until then ownCells followed by waitingOwned_ stands for ownDatas in order.
 */
#include "shop/EquipShopPanel.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/Format.h"
#include "engine/Handle.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenExtensions.h"
#include "engine/tween/UITweens.h"
#include "gameplay/ArrowAround.h"
#include "net/HttpNetWork.h"
#include "platform/SDKManager.h"
#include "shell/HomePageEnum.h"
#include "shell/MessageDefine.h"
#include "shell/ResourcesManager.h"
#include "shell/TipsDoubleButtonWindow.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shop/EquipShopItemCell.h"
#include "shop/EquipShopWindow.h"
#include "shop/UpgradeEquipWindow.h"

using engine::Vector3;

// Both id bounds are exclusive, so bows are ids 1 to 199. The static table is built on the first
// call and stays at one address, so a panel may keep a pointer to it.
const EquipPanelMember& EquipPanelMember::Bow() {
    static const EquipPanelMember m{
        "EquipShopBowPanel", EquipKind::Bow, 0, 200,
        {{&EquipRow::controllability_show, 330}, {&EquipRow::pull_speed_show, 290}},
        MessageDefine::Msg_UpgradeBow, UIWindowName::UpgradeBow, "CURRENTBOW", "prefab/bow/gong_",
        {0, 0, 82}, 192, std::nullopt, false,
        {{'z', {0, 0, 220}, 2}, {'y', {0, 90, 0}, 5}, {'y', {0, -40, 0}, 7}, {'p', {0, 10, 80}, 2}}, true, 1.0f,
        "vantoril.shooting.free.game.android.bow.epic.1999", 1999};
    return m;
}

// Arrows are ids 201 to 299; 200 itself falls in no kind. With a single bar here, DrawBars touches
// only the first entry of nums and bars.
const EquipPanelMember& EquipPanelMember::Arrow() {
    static const EquipPanelMember m{
        "EquipShopArrowPanel", EquipKind::Arrow, 200, 300, {{&EquipRow::defend_show, 155}},
        MessageDefine::Msg_UpgradeArrow, UIWindowName::UpgradeArrow, "CURRENTARROW", "prefab/arrow/arrow_",
        {40, 50, -185}, 192, Vector3(55, -89, -74), true,
        {{'z', {0, 0, 92}, 2}, {'p', {28, 52, 92}, 5}, {'p', {-28, -28, 92}, 7}, {'p', {0, 10, 0}, 2}}, true, 1.0f,
        "vantoril.shooting.free.game.android.arrow.epic.999", 999};
    return m;
}

// Sights are ids 301 to 399. With no camera steps RestartCamera just places the camera at camPos,
// so there is no loop to stop when the panel hides.
const EquipPanelMember& EquipPanelMember::Sight() {
    static const EquipPanelMember m{
        "EquipShopSightPanel", EquipKind::Sight, 300, 400,
        {{&EquipRow::aim_speed_show, 150}, {&EquipRow::zoom_show, 110}},
        MessageDefine::Msg_UpgradeSight, UIWindowName::UpgradeSight, "CURRENTSIGHT",
        "prefab/miaozhun/maozhun_", {0, 0, -185}, 192, Vector3(-90, 0, 0), true, {}, false, 1.27f,
        "vantoril.shooting.free.game.android.sight.epic.999", 999};
    return m;
}

const EquipPanelMember& EquipPanelMember::Of(EquipKind kind) {
    switch (kind) {
        case EquipKind::Bow: return Bow();
        case EquipKind::Arrow: return Arrow();
        case EquipKind::Sight: break;
    }
    // Sight is returned after the switch, so every path returns a table, a value outside the three
    // kinds included.
    return Sight();
}

// ---- Life ----

void EquipShopPanel::Awake() {
    // equipRoot and cam must be assigned before Awake: OnDisable and StopCamera reach them only
    // through these handles.
    turntable_ = engine::Handle<engine::Transform>(equipRoot);
    camera_ = engine::Handle<engine::Transform>(cam);
    // The pager callbacks hold a handle instead of this, so a page change that comes after the
    // panel is gone does nothing.
    engine::Handle<EquipShopPanel> self(this);
    if (allPageview)
        allPageview->OnCurrentChange = [self](int page) {
            if (EquipShopPanel* p = self.Get()) p->OnCurrentChangeAll(page);
        };
    if (ownedPageview)
        ownedPageview->OnCurrentChange = [self](int page) {
            if (EquipShopPanel* p = self.Get()) p->OnCurrentChangeOwned(page);
        };
    // The kind's upgrade message is read from the table here, so member must be set before Awake
    // as well.
    if (member) Listen(member->upgradeMessage, &EquipShopPanel::OnUpgrade);
    Listen(MessageDefine::Msg_EquipOwnStateChange, &EquipShopPanel::OnEquipOwnStateChange);
    Listen(MessageDefine::Msg_EquipSwitch, &EquipShopPanel::OnEquipSwitchForWaiting);
    ListenLanguage(&EquipShopPanel::OnLocalized);
}

void EquipShopPanel::Start() {
    // The width test keeps the division from a zero width. A 1080 by 2160 screen gives exactly 2.0
    // and is scaled; 1080 by 1920 gives about 1.78 and is not.
    if (member && engine::Screen::width() > 0 &&
        static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width()) >= 2.0f) {
        const float s = member->tallScreenScale;
        for (UIPageView* pager : {allPageview, ownedPageview})
            if (pager) pager->transform()->SetLocalScale({s, s, s});
    }
    Init();
}

void EquipShopPanel::OnEnable() {
    // The turntable stands beside the page, outside the panel: it shows with its panel.
    if (equipRoot) equipRoot->gameObject()->SetActive(true);
    // The first showing comes before Start and leaves the set-up to it. Later showings run it
    // again, since items may have been unlocked while the panel was hidden.
    if (inited) Init();
}

void EquipShopPanel::OnDisable() {
    if (engine::Transform* t = turntable_.Get()) t->gameObject()->SetActive(false);
    // The loop is started again by the Init of the next showing.
    if (member && member->stopLoopWhenHidden) StopCamera();
}

void EquipShopPanel::OnDestroy() {
    StopListening();
    // The sequence repeats without end, so it has to be killed here or it would go on moving the
    // camera after the panel.
    if (camSeq) camSeq->Kill();
    camSeq.reset();
}

void EquipShopPanel::Update() {
    // Not in the frame of the set-up, which made the visible entries.
    if (!waitingOwned_.empty() && engine::Time::frameCount() != waitingSince_)
        MakeWaitingOwnCells(kWaitingCellsPerFrame);
    // Turns the table for kinds whose model does not spin by itself, which is the bow. At -1.2
    // degrees a frame a full turn takes 300 frames, so its speed follows the frame rate.
    if (member && !member->modelSpins && equipRoot) {
        Vector3 e = equipRoot->localEulerAngles();
        equipRoot->SetLocalEulerAngles({e.x, e.y + kTurnPerFrame, e.z});
    }
}

bool EquipShopPanel::OwnedOn() const {
    // Without a window the filter counts as off and the all-items carousel is the visible one.
    return pWindow && pWindow->OwnedOn;
}

// ---- Set-up ----

void EquipShopPanel::Init() {
    // The order matters: the entries are made from the lists, and CreateCells may move cateData to
    // the equipped item before it is drawn. inited is set last because the steps before it use it
    // to recognise the first run.
    DealDatas();
    CreateCells();
    CurrentChangeInit();
    inited = true;
}

void EquipShopPanel::DealDatas() {
    if (!member) return;
    GameData* d = GameData::GetInstance();
    // The full list is filled once. The owned list is rebuilt each time as a subset in the same
    // order, so a newly unlocked item can land in its middle and shift the ones behind it.
    if (allDatas.empty())
        for (const auto& [id, item] : d->ItemData)
            if (id > member->idAbove && id < member->idBelow) allDatas.push_back(item);
    ownDatas.clear();
    for (const Category& item : allDatas)
        if (d->IsEquipUnlock(item.id)) ownDatas.push_back(item);
    // Only the first run selects the equipped item; later runs keep what the player is looking at.
    if (!inited) cateData = equip_rows::CategoryOf(equip_rows::Equipped(member->kind));
}

EquipShopItemCell* EquipShopPanel::MakeCell(UIPageView* pager, const Category& item, int index,
                                            std::optional<int> heardPage) {
    if (!cellTemplate || !pager || !pager->root) return nullptr;
    // Made inactive and activated by the pager once it sits under the content, so that its creation step
    // finds its parents.
    engine::GameObject* go = engine::Instantiate(*cellTemplate, pager->root);
    if (!go) return nullptr;
    go->SetName("item_" + std::to_string(item.id));
    auto* cell = go->GetComponent<EquipShopItemCell>();
    if (!cell) return nullptr;
    // Item and index go in before AddPage, which activates the entry, so that it has both when it
    // first draws.
    cell->SetItemData(item);
    cell->SetIndex(index);
    if (heardPage) {
        // Made after the panel's first set-up in place of an entry that would have listened since then.
        cell->curIndex = *heardPage;
        cell->StartListening();
    }
    pager->AddPage(dynamic_cast<engine::RectTransform*>(go->transform()));
    return cell;
}

void EquipShopPanel::CreateCells() {
    MakeOrRefreshCells();
    const bool owned = OwnedOn();
    if (ownedPageview) ownedPageview->gameObject()->SetActive(owned);
    if (allPageview) allPageview->gameObject()->SetActive(!owned);
    // Only the first run moves the carousels; a later Init leaves them on the player's page.
    if (firstIn) JumpToEquiped();
}

void EquipShopPanel::MakeOrRefreshCells() {
    // Each carousel's content is resized once, after its new entries.
    UIPageView::AddingPages addingAll(allPageview), addingOwned(ownedPageview);
    // Entries still waiting are made now only if their carousel is to show.
    if (OwnedOn()) MakeWaitingOwnCells(waitingOwned_.size());
    // The full list does not change after it is filled, so its entries are made once and
    // afterwards only redrawn.
    if (allCells.empty()) {
        for (size_t i = 0; i < allDatas.size(); ++i)
            if (EquipShopItemCell* c = MakeCell(allPageview, allDatas[i], static_cast<int>(i))) allCells.push_back(c);
    } else {
        RefreshAllCells();
    }
    for (size_t j = 0; j < ownDatas.size(); ++j) {
        // Made entries are reused by position. If items 3, 7, 9 become 3, 5, 7, 9, entry 0 is left
        // alone, entries 1 and 2 are given 5 and 7, and one new entry is made for 9.
        if (j < ownCells.size()) {
            EquipShopItemCell* c = ownCells[j];
            if (c->ItemData().id == ownDatas[j].id) continue;
            c->SetItemData(ownDatas[j]);
            c->SetIndex(static_cast<int>(j));
            c->gameObject()->SetName("item_" + std::to_string(ownDatas[j].id));
            c->Refresh();
        } else if (const size_t k = j - ownCells.size(); k < waitingOwned_.size()) {
            // A waiting entry is given its item again; it draws it when it is made and shown.
            waitingOwned_[k] = ownDatas[j];
        } else if (!waitingOwned_.empty()) {
            // Owned since: after the waiting ones, in the same way.
            waitingOwned_.push_back(ownDatas[j]);
            ownedPageview->ReservePages(1);
        } else if (j == 1 && ownCells.size() == 1 && !inited && !OwnedOn() && ownedPageview) {
            // The first set-up with the owned carousel hidden: the rest are made in the next frames. The
            // first one is made now, so that the carousel knows its page width.
            waitingOwned_.assign(ownDatas.begin() + static_cast<std::ptrdiff_t>(j), ownDatas.end());
            waitingCurIndex_ = -1;
            waitingSince_ = engine::Time::frameCount();
            ownedPageview->ReservePages(static_cast<int>(waitingOwned_.size()));
            // The queue has taken all remaining items, so there is nothing left for the loop.
            break;
        } else if (EquipShopItemCell* c = MakeCell(ownedPageview, ownDatas[j], static_cast<int>(j))) {
            ownCells.push_back(c);
        }
    }
}

void EquipShopPanel::MakeWaitingOwnCells(size_t count) {
    // Callers pass either the whole queue or the per-frame count, which can exceed what is left.
    count = std::min(count, waitingOwned_.size());
    if (count == 0) return;
    if (!ownedPageview) return;
    UIPageView::AddingPages adding(ownedPageview);
    size_t made = 0;
    for (; made < count; ++made) {
        const Category& item = waitingOwned_[made];
        // The index is the current length of ownCells, so it continues the numbering as entries
        // are added. The page passed is never unset, so each late entry starts listening, even
        // when it is -1.
        EquipShopItemCell* c = MakeCell(ownedPageview, item, static_cast<int>(ownCells.size()), waitingCurIndex_);
        if (!c) break;
        ownCells.push_back(c);
    }
    // The made items leave the queue only after the loop, which keeps the indexes and the item
    // reference valid inside it.
    waitingOwned_.erase(waitingOwned_.begin(), waitingOwned_.begin() + static_cast<std::ptrdiff_t>(made));
    // An entry that could not be made gives its place back, as an entry made at once would never have had it.
    if (made < count) {
        // With the queue emptied, the next Init finds these items without entries and tries to
        // make them at once.
        waitingOwned_.clear();
        ownedPageview->CancelReservedPages();
    }
}

void EquipShopPanel::OnEquipSwitchForWaiting(int page) {
    if (waitingOwned_.empty()) return;
    // What each waiting entry would do: note the page and, for the entry of that page, clear its red dot.
    waitingCurIndex_ = page;
    // Waiting entries follow the made ones: with 4 made, page 6 is waiting item 2. A negative k is
    // the page of an entry that exists and hears the message itself.
    const int k = page - static_cast<int>(ownCells.size());
    if (k < 0 || k >= static_cast<int>(waitingOwned_.size())) return;
    GameData::GetInstance()->EraseDot(waitingOwned_[static_cast<size_t>(k)].id);
    // The page listens to this message and redraws the tabs' red dots.
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_UpdateEquipDot);
}

void EquipShopPanel::RefreshAllCells() {
    // Both sizes bound the loop because an entry that could not be made leaves allCells shorter
    // than allDatas.
    for (size_t i = 0; i < allCells.size() && i < allDatas.size(); ++i) {
        allCells[i]->SetItemData(allDatas[i]);
        allCells[i]->SetIndex(static_cast<int>(i));
        allCells[i]->Refresh();
    }
}

void EquipShopPanel::JumpToEquiped() {
    if (!member) return;
    const int equipped = equip_rows::Equipped(member->kind);
    cateData = equip_rows::CategoryOf(equipped);
    // Positions are looked up in the item lists, not the entries, so a page whose entry is still
    // waiting can be chosen through its reserved place. An item not in the list gives page 0.
    auto position = [equipped](const std::vector<Category>& list) {
        auto it = std::find_if(list.begin(), list.end(), [equipped](const Category& c) { return c.id == equipped; });
        return it == list.end() ? 0 : static_cast<int>(it - list.begin());
    };
    if (allPageview) allPageview->SetCurrentPage(position(allDatas));
    if (ownedPageview) ownedPageview->SetCurrentPage(position(ownDatas));
    firstIn = false;
}

void EquipShopPanel::OnEquipOwnStateChange(const MsgData&) {
    // The window sets its flag before sending the message, so this reads the new choice. The old
    // carousel is hidden, both are moved to the equipped item, and only then is the other shown;
    // the selection made under the old filter is dropped.
    if (OwnedOn()) {
        // Entries still waiting are made before the jump, so that the carousel is complete when it
        // appears.
        MakeWaitingOwnCells(waitingOwned_.size());
        if (allPageview) allPageview->gameObject()->SetActive(false);
        JumpToEquiped();
        if (ownedPageview) ownedPageview->gameObject()->SetActive(true);
    } else {
        if (ownedPageview) ownedPageview->gameObject()->SetActive(false);
        JumpToEquiped();
        if (allPageview) allPageview->gameObject()->SetActive(true);
    }
    CurrentChangeInit();
}

void EquipShopPanel::OnCurrentChangeAll(int page) {
    // JumpToEquiped moves both carousels, so the hidden one must not change the selection. The
    // owned handler is the mirror of this one.
    if (OwnedOn() || page < 0 || page >= static_cast<int>(allDatas.size())) return;
    curIndex = page;
    cateData = allDatas[page];
    CurrentChangeInit();
}

void EquipShopPanel::OnCurrentChangeOwned(int page) {
    // The range is that of ownDatas rather than ownCells, so an item can be selected before its
    // entry is made.
    if (!OwnedOn() || page < 0 || page >= static_cast<int>(ownDatas.size())) return;
    curIndex = page;
    cateData = ownDatas[page];
    CurrentChangeInit();
}

// ---- Drawing the selected item ----

void EquipShopPanel::StopCamera() {
    if (camSeq) camSeq->Kill();
    camSeq.reset();
    // The camera goes home because the steps are absolute targets: a move along one axis keeps the
    // other two where they were, and a loop started halfway would take another path.
    if (engine::Transform* c = camera_.Get()) c->SetLocalPosition(camPos);
}

void EquipShopPanel::RestartCamera() {
    if (!cam || !member) return;
    if (member->camSteps.empty()) {
        cam->SetLocalPosition(camPos);
        return;
    }
    // Messages are heard until OnDestroy and can redraw a hidden panel. No loop is started for it;
    // its next OnEnable does that through Init.
    if (!gameObject()->activeInHierarchy()) return;
    StopCamera();
    camSeq = engine::DOTween::Sequence();
    // Steps run one after another from camPos. For the bow, z goes from 0 to 220, y from 10 to 90,
    // y down to -40, then the camera moves to (0, 10, 80): 2 + 5 + 7 + 2 = 16 seconds, 19.5 with
    // the pause.
    for (const EquipCamStep& step : member->camSteps) {
        std::shared_ptr<engine::Tween> move;
        switch (step.axis) {
            case 'x': move = engine::DOLocalMoveX(cam, step.to.x, step.seconds); break;
            case 'y': move = engine::DOLocalMoveY(cam, step.to.y, step.seconds); break;
            case 'z': move = engine::DOLocalMoveZ(cam, step.to.z, step.seconds); break;
            default: move = engine::DOLocalMove(cam, step.to, step.seconds); break;
        }
        move->SetEase(engine::Ease::Linear);
        camSeq->Append(move);
    }
    camSeq->AppendInterval(kLoopPause);
    camSeq->SetLoops(-1, engine::LoopType::Restart);
}

void EquipShopPanel::DrawBars(const EquipRow& row) {
    if (!member) return;
    for (size_t i = 0; i < member->bars.size(); ++i) {
        const EquipBar& bar = member->bars[i];
        // The table's member pointer chooses the column, so one loop serves all kinds.
        const double value = row.*bar.value;
        if (i < nums.size() && nums[i]) {
            // Each showing draws the bars again, mostly of the same item: its numbers are written once.
            if (barTexts_.size() <= i) barTexts_.resize(i + 1);
            auto& [shown, text] = barTexts_[i];
            // The empty text marks a slot not written yet, whose number is 0.0 and could match a
            // real value. Comparing bits lets a NaN equal itself, so it is not formatted again at
            // each showing.
            if (text.empty() || std::bit_cast<uint64_t>(shown) != std::bit_cast<uint64_t>(value))
                shown = value, text = engine::Format("{0:F1}", value);
            nums[i]->SetText(text);
        }
        if (i < bars.size() && bars[i]) {
            // Each drawing fills the bar from empty. A bow value of 165 on the scale of 330 ends
            // at 0.5.
            bars[i]->SetFillAmount(0.0f);
            engine::DOFillAmount(bars[i], static_cast<float>(value / bar.scale), kBarSeconds)
                ->SetEase(engine::Ease::Linear);
        }
    }
}

void EquipShopPanel::CurrentChangeInit() {
    if (!member) return;
    RestartCamera();
    GameData* d = GameData::GetInstance();
    // The row is fetched for locked items too, as their bars are shown in both states.
    const EquipRow row = equip_rows::Current(member->kind, cateData.id);
    const bool owned = d->IsEquipUnlock(cateData.id);
    if (itemName) itemName->SetText(engine::LocalizationManager::GetTranslation(cateData.name));
    if (owned) {
        if (unlockPanel) unlockPanel->SetActive(true);
        if (lockPanel) lockPanel->SetActive(false);
        if (btnUse) btnUse->SetActive(equip_rows::Equipped(member->kind) != cateData.id);
        const int L = equip_rows::LevelNumber(row.id);
        if (level) level->SetText(std::to_string(L));
        const int exp = equip_rows::Exp(cateData.id);
        // The top row needs no experience: its bar is full rather than divided by zero.
        const bool below = L < cateData.max_level && row.exp_to_next > 0;
        if (progressBar)
            progressBar->SetFillAmount(below ? static_cast<float>(exp) / static_cast<float>(row.exp_to_next) : 1.0f);
        if (progress)
            progress->SetText(below ? std::to_string(exp) + "/" + std::to_string(row.exp_to_next)
                                    : engine::LocalizationManager::GetTranslation("MAX"));
        DrawBars(row);
        // Reaching the need exactly is enough: 120 of 120 can be upgraded. The top level never
        // can.
        const bool upgradable = below && exp >= row.exp_to_next;
        for (engine::GameObject* go : {upgradeBtn, upgradeArrow, upgradeLight})
            if (go) go->SetActive(upgradable);
    } else {
        DrawBars(row);
        if (unlockPanel) unlockPanel->SetActive(false);
        if (lockPanel) lockPanel->SetActive(true);
        // A Legend item is sold through the kind's epic product, the others come from chests.
        const bool legend = static_cast<int>(cateData.quality) >= static_cast<int>(EquipQuality::Legend);
        if (BtnBuy) BtnBuy->SetActive(legend);
        if (BtnGet) BtnGet->SetActive(!legend);
        if (legend && TxtPrice) TxtPrice->SetText(d->GetItemPriceLocal(member->epicProduct));
    }
    ShowModel();
}

// Called only from CurrentChangeInit, which has checked member. Models are kept per item id, so
// each is loaded once and afterwards switched on and off.
void EquipShopPanel::ShowModel() {
    auto found = objs.find(cateData.id);
    for (auto& [id, model] : objs)
        if (model) model->SetActive(found != objs.end() && model == found->second);
    if (found != objs.end()) {
        // The table is turned back so that a model seen again starts from the same angle as a new
        // one.
        if (equipRoot) equipRoot->SetLocalRotation(engine::Quaternion::identity());
        return;
    }
    engine::Handle<EquipShopPanel> self(this);
    // The path is the prefix and the id: bow 12 is "prefab/bow/gong_12".
    ResourcesManager::LoadSync(member->modelPrefix + std::to_string(cateData.id),
                               [self](std::shared_ptr<engine::Asset> asset) {
                                   if (EquipShopPanel* p = self.Get()) p->OnEquipLoaded(asset);
                               });
}

void EquipShopPanel::OnEquipLoaded(const std::shared_ptr<engine::Asset>& asset) {
    if (!equipRoot || !asset || !member) return;
    engine::GameObject* model = engine::Instantiate(asset, equipRoot, false);
    if (!model) return;
    engine::Transform* t = model->transform();
    t->SetLocalPosition(member->modelPosition);
    t->SetLocalScale(Vector3::one() * member->modelScale);
    // Set only where the table gives a rotation, which the bow's does not.
    if (member->modelRotation) t->SetLocalEulerAngles(*member->modelRotation);
    // SetLayer is applied to one object at a time, so the function calls itself for each child; a
    // part left in another layer would not be drawn by the preview camera.
    std::function<void(engine::GameObject*)> layer = [&](engine::GameObject* go) {
        go->SetLayer(modelLayer);
        for (int i = 0; i < go->transform()->childCount(); ++i) layer(go->transform()->GetChild(i)->gameObject());
    };
    layer(model);
    if (member->modelSpins) model->AddComponent<ArrowAround>();
    // The model is filed under the selection as it is now, so cateData must still be the item that
    // was requested.
    objs[cateData.id] = model;
    equipRoot->SetLocalRotation(engine::Quaternion::identity());
}

void EquipShopPanel::OnLocalized() {
    if (itemName) itemName->SetText(engine::LocalizationManager::GetTranslation(cateData.name));
    if (!member || !progress) return;
    const EquipRow row = equip_rows::Current(member->kind, cateData.id);
    // Of the progress texts only "MAX" is translated; figures such as "30/120" read the same in
    // any language.
    if (equip_rows::LevelNumber(row.id) >= cateData.max_level)
        progress->SetText(engine::LocalizationManager::GetTranslation("MAX"));
}

void EquipShopPanel::OnUpgrade(const MsgData&) {
    CurrentChangeInit();
}

// ---- Buttons ----

void EquipShopPanel::OnClickUse() {
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    OnEquipChange();
}

void EquipShopPanel::OnEquipChange() {
    waiting_.End();
    if (!member) return;
    // The item is equipped before Init, because the redraw compares it with the equipped one to
    // hide the Use button. cateData stays as it is, since Init selects the equipped item only on
    // its first run.
    equip_rows::Equip(member->kind, cateData.id);
    Init();
    engine::PlayerPrefs::SetInt(member->prefKey, cateData.id);
}

void EquipShopPanel::OnClickUpgrade() {
    UIManager* ui = UIManager::Instance();
    if (!ui || !member) return;
    if (HttpNetWork::isLogin) {
        // The item is copied, so the upgrade window gets the one shown at the click, and its
        // callback needs nothing from the panel.
        const Category item = cateData;
        ui->Show(member->upgradeWindow, true, [item](BaseWindow* w) {
            if (auto* up = dynamic_cast<UpgradeEquipWindow*>(w)) up->SetCateData(item);
        });
        return;
    }
    TipsDoubleButtonWindow::Ask("Please login first!", "Login", "Cancel", [] { UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_ReLogin); }, {});
}

void EquipShopPanel::OnClickGet() {
    HomePage::GoToShop(ShopPageEnum::Box);
}

void EquipShopPanel::OnClickBuy() {
    if (!member) return;
    // The product is the kind's, shared by its Legend items; cateId tells which item was meant.
    // Only the hook receives it, as the direct store call below takes no item id.
    EquipEpicPurchase purchase{member->epicProduct, cateData.name, "Get a " + cateData.name, member->epicCents,
                               cateData.id};
    if (StartPurchase) {
        StartPurchase(this, purchase);
        return;
    }
    SDKManager::Buy(purchase.productId, purchase.productName, purchase.description, purchase.cents);
}
