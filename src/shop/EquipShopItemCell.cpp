/*
 * Keeps one carousel entry in step with its item, the player's stock and the scroll position. Draw
 * repaints the whole entry, the message handlers touch just the marks they concern, and Update
 * derives the scale from where the content stands. index_ is the entry's own page and curIndex the
 * page last announced; when they match, the new mark stays off.
 */
#include "shop/EquipShopItemCell.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "data/GameData.h"
#include "data/UserData.h"
#include "engine/Localization.h"
#include "shell/MessageDefine.h"
#include "shell/UIPageView.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"
#include "shop/EquipRows.h"

const char* EquipShopItemCell::QualitySprite(EquipQuality quality) {
    switch (quality) {
        case EquipQuality::Normal: return greenSprite;
        case EquipQuality::Rare: return blueSprite;
        case EquipQuality::Epic: return yellowSprite;
        default: return redSprite;
    }
}

// Climbs from the entry itself: 1 level gives the content, 3 the pager. Running out of parents
// gives null, as does an ancestor without a RectTransform, so callers test the result.
engine::RectTransform* EquipShopItemCell::Ancestor(int levels) const {
    engine::Transform* t = transform();
    for (int i = 0; i < levels && t; ++i) t = t->parent();
    return dynamic_cast<engine::RectTransform*>(t);
}

void EquipShopItemCell::Awake() {
    myTrans = dynamic_cast<engine::RectTransform*>(transform());
    myParent = Ancestor(1);
    if (engine::RectTransform* pager = Ancestor(3)) halfW = pager->rect().width / 2.0f;
    if (!button) button = GetComponent<engine::Button>();
    StartListening();
}

void EquipShopItemCell::StartListening() {
    // Both the panel and Awake may call this; without the flag an entry started early would
    // register its handlers twice.
    if (listening_) return;
    listening_ = true;
    Listen(MessageDefine::EQUIP_CHANGE, &EquipShopItemCell::OnEquipChange);
    Listen(MessageDefine::Msg_EquipSwitch, &EquipShopItemCell::OnEquipSwitch);
    Listen(MessageDefine::Msg_UpgradeEquip, &EquipShopItemCell::OnEquipUpgrade);
}

void EquipShopItemCell::Start() {
    Init();
    if (button) {
        engine::Handle<EquipShopItemCell> self(this);
        button->onClick.AddListener(this, [self] {
            if (EquipShopItemCell* c = self.Get()) c->OnClickSelf();
        });
    }
    if (myTrans) myPos = myTrans->anchoredPosition().x;
    ListenLanguage(&EquipShopItemCell::OnLocalize);
    started_ = true;
}

void EquipShopItemCell::OnEnable() {
    // The enable before Start finds inited false and draws nothing; Start does the first draw,
    // later enables repeat it.
    if (inited) Init();
}

void EquipShopItemCell::OnDestroy() {
    StopListening();
}

void EquipShopItemCell::Init() {
    Draw();
    inited = true;
}

void EquipShopItemCell::Refresh() {
    Draw();
}

void EquipShopItemCell::Draw() {
    const int id = itemData_.id;
    // The pictures and the name follow the item alone (the name also the language, see OnLocalize): an
    // enable of the same item keeps them.
    if (drawnId_ != id) {
        if (img) WindowFactory::SetPicture(img, "icon/" + std::to_string(id));
        if (itemName) itemName->SetText(engine::LocalizationManager::GetTranslation(itemData_.name));
        if (bgImg) WindowFactory::SetPicture(bgImg, QualitySprite(itemData_.quality));
        drawnId_ = id;
    }
    const bool owned = UserData::GetInstance()->OwnItem(id);
    if (lockObj) lockObj->SetActive(!owned);
    DrawEquipped();
    // Both marks go off first, so an item that isn't owned shows neither; DrawOwnedMarks then sets
    // them for an owned one.
    if (upable) upable->SetActive(false);
    if (newLabel) newLabel->SetActive(false);
    if (owned) DrawOwnedMarks();
    // The page the pager last announced is this entry's: its new mark stays off while the dot stays in the
    // record until a page switch to it erases it.
    if (index_ == curIndex) {
        if (newLabel) newLabel->SetActive(false);
        UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_UpdateEquipDot);
    }
}

void EquipShopItemCell::DrawEquipped() {
    if (!equiped) return;
    const int id = itemData_.id;
    UserData* u = UserData::GetInstance();
    equiped->SetActive(id == u->GetEquipBow() || id == u->GetEquipArrow() || id == u->GetEquipSight());
}

void EquipShopItemCell::DrawOwnedMarks() {
    const int id = itemData_.id;
    const EquipKind kind = equip_rows::KindOf(id);
    const EquipRow row = equip_rows::Current(kind, id);
    // An exp_to_next of 0 never shows the mark. With 50, it is off at 49 and on at 50.
    if (upable) upable->SetActive(row.exp_to_next != 0 && equip_rows::Exp(id) >= row.exp_to_next);
    if (newLabel) newLabel->SetActive(equip_rows::HasDot(id));
}

void EquipShopItemCell::OnEquipChange(const MsgData&) {
    DrawEquipped();
}

void EquipShopItemCell::OnEquipSwitch(int page) {
    curIndex = page;
    if (page != index_) return;
    if (newLabel) newLabel->SetActive(false);
    // The dot is erased before the message goes out, so a listener that reads the record then
    // finds it gone.
    GameData::GetInstance()->EraseDot(itemData_.id);
    UnsafeMsgCenter::Instance().RunListener(MessageDefine::Msg_UpdateEquipDot);
}

void EquipShopItemCell::OnEquipUpgrade(int cateId) {
    if (cateId != itemData_.id) return;
    if (upable) upable->SetActive(false);
    if (newLabel) newLabel->SetActive(false);
    if (UserData::GetInstance()->OwnItem(cateId)) DrawOwnedMarks();
}

void EquipShopItemCell::OnLocalize() {
    if (itemName) itemName->SetText(engine::LocalizationManager::GetTranslation(itemData_.name));
}

void EquipShopItemCell::OnClickSelf() {
    if (engine::RectTransform* pager = Ancestor(3))
        if (auto* view = pager->gameObject()->GetComponent<UIPageView>()) view->SetCurrentPage(index_);
}

void EquipShopItemCell::Update() {
    if (!myParent || !myTrans) return;
    const float w = myTrans->rect().width;
    if (w <= 0.0f) return;
    const float x = myParent->anchoredPosition().x;
    // The sum is the distance of the entry from the pager's centre, capped at one entry width.
    // With w 230, halfW 520 and myPos 615, a content x of -95 gives 0 and scale 1; an x of 20
    // gives 115 and scale 0.95; from 230 on it stays at 0.9.
    const float d = std::clamp(std::fabs(x - halfW + myPos), 0.0f, w);
    const float s = midScale - d / w * (midScale - normalScale);
    myTrans->SetLocalScale({s, s, s});
}
