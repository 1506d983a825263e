/*
 * Upgrades one item for coins once it has collected enough experience; an UpgradeEquipMember entry
 * lets the same window serve bows, arrows and sights. OnEnter loads the current row, the next row
 * and the owned item, and Init draws them. A click passes through OnClickUpgrade, which checks,
 * OnEquipUpgrade, which charges and raises the level, and Consume, which drains the experience
 * bar; after a delay Fresh draws the new level. Whether upArrow is active, as set by
 * DrawExperience, decides if the button appears.
 */
#include "shop/UpgradeEquipWindow.h"

#include <algorithm>
#include <any>

#include "data/GameData.h"
#include "data/Grant.h"
#include "data/UserData.h"
#include "engine/Audio.h"
#include "engine/Format.h"
#include "engine/Handle.h"
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/tween/UITweens.h"
#include "platform/Statistics.h"
#include "shell/MessageDefine.h"
#include "shell/NumberChange.h"
#include "shell/SoundManager.h"
#include "shell/UIManager.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"
#include "shop/EquipShopItemCell.h"
#include "shop/EquipWidgets.h"

namespace {

const engine::Color kGreenPrice(0.1850303f, 0.3962264f, 0.256309f, 1);
const engine::Color kRed(0.9f, 0.15f, 0.12f, 1);

bool EffectsOn() {
    SoundManager* s = SoundManager::GetInstance();
    return s && s->isEffectOpen();
}

}  // namespace

// The entries are static locals, so the window can keep a pointer to the one returned for the life
// of the program. The order of attributes matters: position i also picks the title in
// BuildUpgrade, the bar, the figure and the gain label.
const UpgradeEquipMember& UpgradeEquipMember::Of(EquipKind kind) {
    static const UpgradeEquipMember bow{UIWindowName::UpgradeBow,
                                        EquipKind::Bow,
                                        {{&EquipRow::controllability_show, 330}, {&EquipRow::pull_speed_show, 290}},
                                        MessageDefine::Msg_UpgradeBow,
                                        "upgrade_bow_",
                                        kGreenPrice,
                                        0.8f,
                                        0.5f,
                                        1.4f};
    static const UpgradeEquipMember arrow{UIWindowName::UpgradeArrow,
                                          EquipKind::Arrow,
                                          {{&EquipRow::defend_show, 155}},
                                          MessageDefine::Msg_UpgradeArrow,
                                          "upgrade_arrow_",
                                          kGreenPrice,
                                          0.0f,
                                          0.0f,
                                          0.6f};
    static const UpgradeEquipMember sight{UIWindowName::UpgradeSight,
                                          EquipKind::Sight,
                                          {{&EquipRow::zoom_show, 110}, {&EquipRow::aim_speed_show, 150}},
                                          MessageDefine::Msg_UpgradeSight,
                                          "upgrade_sight_",
                                          engine::Color::white(),
                                          0.8f,
                                          0.3f,
                                          1.4f};
    switch (kind) {
        case EquipKind::Bow: return bow;
        case EquipKind::Arrow: return arrow;
        case EquipKind::Sight: break;
    }
    return sight;
}

// ---- Entering ----

void UpgradeEquipWindow::OnEnter() {
    if (!member) return;
    // A refresh still pending from the last showing (closed during its delay) does not draw over this one.
    CancelInvoke();
    // Stops a count left running by an earlier showing, which would write over the new figures.
    if (expCounter) expCounter->begin = false;
    // The current row comes first, as the next row follows from it; Init then reads both rows and
    // the item.
    levelData = equip_rows::Current(member->kind, cateData_.id);
    nextLevelData = NextOf(levelData);
    ReadItem();
    // The bars start empty, so the tweens begun in Init fill them from zero.
    for (engine::Image* fill : progressBar)
        if (fill) fill->SetFillAmount(0.0f);
    Init();
}

EquipRow UpgradeEquipWindow::NextOf(const EquipRow& row) const {
    // The next level is the row with id + 1. At the top level, or when no such row exists, the row
    // itself is returned, and CanUpgrade reads equal ids as nothing to upgrade to.
    if (row.exp_to_next == 0 || !member) return row;
    return equip_rows::ById(member->kind, row.id + 1).value_or(row);
}

void UpgradeEquipWindow::ReadItem() {
    GameData* d = GameData::GetInstance();
    // Takes a copy, which goes stale when the data changes, so Consume has to read it again. An
    // item that is not owned gives a default OwnItem.
    auto it = d->OwnItemDic.find(cateData_.id);
    item = it == d->OwnItemDic.end() ? OwnItem{} : it->second;
}

bool UpgradeEquipWindow::CanUpgrade() const {
    // Coins are not looked at here; OnClickUpgrade checks them. Experience equal to the need is
    // enough: 100 of 100 passes, 99 does not.
    return levelData.exp_to_next > 0 && nextLevelData.id != levelData.id && item.exp >= levelData.exp_to_next;
}

void UpgradeEquipWindow::DrawPrice(const engine::Color& affordable) {
    if (!price) return;
    price->SetText(engine::Format("{0:N0}", cateData_.price));
    // Exactly enough coins counts as affordable: with 500 coins a price of 500 keeps the given
    // colour and 501 turns red.
    price->SetColor(UserData::GetInstance()->GetCoin() < cateData_.price ? kRed : affordable);
}

void UpgradeEquipWindow::Init() {
    if (bgImg) WindowFactory::SetPicture(bgImg, EquipShopItemCell::QualitySprite(cateData_.quality));
    if (itemName) itemName->SetText(engine::LocalizationManager::GetTranslation(cateData_.name));
    if (level) level->SetText(std::to_string(equip_rows::LevelNumber(levelData.id)));
    if (itemIcon) WindowFactory::SetPicture(itemIcon, "icon/" + std::to_string(cateData_.id));
    const bool poor = UserData::GetInstance()->GetCoin() < cateData_.price;
    DrawPrice(engine::Color::white());
    if (msg) msg->SetActive(poor);
    if (upgradeButton) upgradeButton->SetInteractable(!poor);
    DrawAttributes(0.3f, true);
    DrawExperience(0.3f);
    // Nothing of an earlier item is offered while the new one is drawn.
    if (upgrade && !(upArrow && upArrow->activeSelf())) upgrade->SetActive(false);
    engine::Handle<UpgradeEquipWindow> self(this);
    // The bars take 0.3 seconds, so the button comes after they settle. DrawExperience has set
    // upArrow by then, and the handle covers a window destroyed in between.
    Invoke("ShowUpgrade", 0.4f, [self] {
        UpgradeEquipWindow* w = self.Get();
        if (w && w->upgrade) w->upgrade->SetActive(w->upArrow && w->upArrow->activeSelf());
    });
}

void UpgradeEquipWindow::DrawAttributes(float seconds, bool withFill2) {
    for (size_t i = 0; i < member->attributes.size(); ++i) {
        const EquipBar& a = member->attributes[i];
        // value is a pointer to a member of EquipRow, which lets one loop draw the different
        // kinds. A bow's controllability of 165 on a scale of 330 fills half the bar.
        const double value = levelData.*a.value;
        if (i < progress.size() && progress[i]) progress[i]->SetText(engine::Format("{0:F2}", value));
        // Without withFill2 the second bar keeps its old length while its figure already changes;
        // Fresh fills it later, with a sound.
        if ((i == 0 || withFill2) && i < progressBar.size() && progressBar[i])
            engine::DOFillAmount(progressBar[i], static_cast<float>(value / a.scale), seconds)
                ->SetEase(engine::Ease::Linear);
    }
}

void UpgradeEquipWindow::DrawExperience(float seconds) {
    const int need = levelData.exp_to_next;
    const int exp = item.exp;
    // A need of 0 marks the top level and would be a division by zero below. Experience can exceed
    // the need: 130 of 100 gives a full bar and "100/100".
    if (need != 0) {
        if (expProgress)
            engine::DOFillAmount(expProgress, std::clamp(static_cast<float>(exp) / need, 0.0f, 1.0f), seconds)
                ->SetEase(engine::Ease::Linear);
        if (expTxt) expTxt->SetText(std::to_string(std::min(exp, need)) + "/" + std::to_string(need));
        const bool enough = CanUpgrade();
        if (upArrow) upArrow->SetActive(enough);
        if (upLight) upLight->SetActive(enough);
        for (size_t i = 0; i < member->attributes.size() && i < add.size(); ++i) {
            const EquipBar& a = member->attributes[i];
            // The gain is the difference to the next row: 200 to 212.5 shows "+12.50". When NextOf
            // found no next row, both are the same and it shows "+0.00".
            if (add[i]) add[i]->SetText("+" + engine::Format("{0:F2}", nextLevelData.*a.value - levelData.*a.value));
        }
        return;
    }
    // The top level: nothing more to collect, so the bar stays full.
    if (expProgress) engine::DOFillAmount(expProgress, 1.0f, seconds)->SetEase(engine::Ease::Linear);
    if (expTxt) expTxt->SetText(engine::LocalizationManager::GetTranslation("MAX"));
    if (upArrow) upArrow->SetActive(false);
    if (upLight) upLight->SetActive(false);
    for (engine::Text* t : add)
        if (t) t->SetText("");
}

// ---- Upgrading ----

void UpgradeEquipWindow::OnClickUpgrade() {
    UIManager* ui = UIManager::Instance();
    // Coins can run short after Init enabled the button, for instance through the upgrade just
    // made. The click then swaps this window for GotoCoinShop and charges nothing.
    if (UserData::GetInstance()->GetCoin() < cateData_.price) {
        if (ui) {
            ui->Close(WindowName(), true, false);
            ui->Show(UIWindowName::GotoCoinShop, true);
        }
        return;
    }
    // The button is hidden while nothing can be upgraded; a click that still arrives charges nothing.
    if (!CanUpgrade()) return;
    waiting_.Begin(WaitingHold::kRequestLimitSeconds);
    OnEquipUpgrade();
}

// Checks neither coins nor experience; call it only after OnClickUpgrade's tests have passed, or
// the coins can go below zero.
void UpgradeEquipWindow::OnEquipUpgrade() {
    waiting_.End();
    Statistics::GA_DesignEvent(member->analyticsPrefix + std::to_string(static_cast<int>(cateData_.quality)));
    {
        // The price and the new level: one grant, so a kill never gives a free upgrade nor loses the coins.
        Grant grant("upgrade " + std::to_string(cateData_.id));
        UserData* u = UserData::GetInstance();
        u->SetCoin(u->GetCoin() - cateData_.price, true);
        equip_rows::Upgrade(member->kind, cateData_.id);
    }
    // Sent after the grant's block has closed, so listeners find the price paid and the upgrade
    // made. The id travels in a std::any, and a listener has to cast it to the very type of
    // cateData_.id.
    auto& centre = UnsafeMsgCenter::Instance();
    centre.RunListener(member->upgradeMessage);
    centre.RunListener(MessageDefine::Msg_UpgradeEquip, std::any(cateData_.id));
    Consume(kDrain);
}

void UpgradeEquipWindow::Consume(float seconds) {
    // Hiding the button stops a second click during the drain. With upArrow off, a ShowUpgrade
    // still pending from before also leaves the button hidden.
    for (engine::GameObject* go : {upArrow, upLight, upgrade})
        if (go) go->SetActive(false);
    if (expProgress) engine::DOFillAmount(expProgress, 0.0f, seconds)->SetEase(engine::Ease::Linear);
    // Taken before levelData moves on, because the counter runs down the old level's need: with
    // 100 it goes from 100 to 0, with "/100" behind it.
    const int spent = levelData.exp_to_next;
    if (expCounter) expCounter->Change(spent, 0, seconds, "/" + std::to_string(spent), nullptr);
    ReadItem();
    levelData = nextLevelData;
    nextLevelData = NextOf(levelData);
    engine::Handle<UpgradeEquipWindow> self(this);
    // The extra 0.1 seconds lets the drain finish before Fresh starts a new tween on the same bar.
    // The level number and attributes keep their old values on screen until then.
    Invoke("Fresh", seconds + 0.1f, [self] {
        UpgradeEquipWindow* w = self.Get();
        if (!w) return;
        w->Fresh();
        if (w->parFrame) {
            // Switched on before its systems are played, as the template leaves it inactive. At
            // most six children are tried, and one without a particle system is passed over.
            w->parFrame->SetActive(true);
            engine::Transform* frame = w->parFrame->transform();
            for (int i = 0; i < std::min(6, frame->childCount()); ++i)
                if (auto* ps = frame->GetChild(i)->gameObject()->GetComponent<engine::ParticleSystem>()) ps->Play();
        }
        if (w->par1) {
            w->par1->gameObject()->SetActive(true);
            w->par1->Play();
        }
        if (w->upgradeSound && EffectsOn()) w->upgradeSound->Play();
    });
}

void UpgradeEquipWindow::Fresh() {
    if (level) level->SetText(std::to_string(equip_rows::LevelNumber(levelData.id)));
    DrawPrice(member->affordableColor);
    DrawAttributes(0.5f, false);
    // The second bar follows the first after a pause, which sets it off with its own sound and
    // particles. Its size is checked here and not again in the callback, as the template fills the
    // list once.
    if (member->attributes.size() > 1 && progressBar.size() > 1 && progressBar[1]) {
        engine::Handle<UpgradeEquipWindow> self(this);
        Invoke("Fill2", member->fill2Pause, [self] {
            UpgradeEquipWindow* w = self.Get();
            if (!w) return;
            if (w->barSound && EffectsOn()) w->barSound->Play();
            if (w->par2) {
                w->par2->gameObject()->SetActive(true);
                w->par2->Play();
            }
            // Reads levelData when the pause ends, not when the call was scheduled.
            const EquipBar& a = w->member->attributes[1];
            engine::DOFillAmount(w->progressBar[1], static_cast<float>(w->levelData.*a.value / a.scale),
                                 w->member->fill2Seconds)
                ->SetEase(engine::Ease::Linear);
        });
    }
    DrawExperience(0.5f);
    engine::Handle<UpgradeEquipWindow> self(this);
    // The delay outlasts the fills. For a bow the second bar's pause and fill add 0.8 and 0.5 to
    // 1.3 seconds, and the button comes at 1.4; for an arrow 0.6 outlasts the 0.5-second bars.
    Invoke("ShowUpgrade", member->buttonDelay, [self] {
        UpgradeEquipWindow* w = self.Get();
        if (w && w->upgrade) w->upgrade->SetActive(w->upArrow && w->upArrow->activeSelf());
    });
}

// ---- Closing ----

void UpgradeEquipWindow::OnClickClose() {
    if (UIManager* ui = UIManager::Instance()) ui->Close(WindowName(), true, false);
}

void UpgradeEquipWindow::OnBack() {
    // The back key counts only once the window has fully entered, so it does nothing while the
    // opening animation runs.
    if (curState == UIWindowState::DidEnter) OnClickClose();
}

// ---- Templates ----

namespace {

using equip_widgets::Bar;
using equip_widgets::TextButton;

void BuildUpgrade(engine::GameObject* root, EquipKind kind) {
    auto* w = WindowFactory::MakeWindow<UpgradeEquipWindow>(root);
    // Set before the loop below reads the attributes; OnEnter does nothing without it.
    w->member = &UpgradeEquipMember::Of(kind);
    w->SetFade(0.3f);
    w->SetInteractableByState();
    w->SetWindowLayer(UIWindowLayer::Pop);
    engine::Transform* t = root->transform();
    engine::Image* panel = WindowFactory::AddImage("panel", t, {900, 1250}, engine::Color(0.16f, 0.2f, 0.28f, 1));
    engine::Transform* p = panel->transform();
    WindowFactory::Label("title", p, {700, 90}, 54, engine::LocalizationManager::GetTranslation("UPGRADE"),
                         {0, 540});
    TextButton("btnClose", p, {110, 110}, w, [w] { w->OnClickClose(); }, "X", {380, 560},
               engine::Color(0.75f, 0.25f, 0.2f, 1));
    w->bgImg = WindowFactory::AddImage("bgImg", p, {300, 300});
    w->bgImg->rectTransform()->SetAnchoredPosition({0, 300});
    w->upgradeSound = w->bgImg->gameObject()->AddComponent<engine::AudioSource>();
    w->upgradeSound->SetClip(engine::Resources::Load<engine::AudioClip>("music/unlocking"));
    w->itemIcon = WindowFactory::AddImage("itemIcon", w->bgImg->transform(), {240, 240});
    w->itemName = WindowFactory::Label("itemName", p, {800, 70}, 46, "", {0, 110});
    WindowFactory::Label("levelTitle", p, {200, 60}, 36, "Lv.", {-60, 40});
    w->level = WindowFactory::Label("level", p, {160, 60}, 40, "", {50, 40});
    // A deep blue bar under white figures: they stay readable full or empty.
    w->expProgress = Bar("expProgress", p, {640, 44}, {0, -30}, engine::Color(0.16f, 0.45f, 0.82f, 1));
    w->expTxt =
        WindowFactory::Label("expTxt", w->expProgress->transform()->parent(), {640, 44}, 32, "", {0, 0});
    w->expTxt->SetColor(engine::Color::white());
    // The counter writes to the same label that DrawExperience sets, which is why OnEnter stops
    // it.
    w->expCounter = w->expTxt->gameObject()->AddComponent<NumberChange>();
    w->expCounter->txt = w->expTxt;
    w->upArrow = WindowFactory::Label("upArrow", p, {60, 60}, 48, "^", {360, -30})->gameObject();
    w->upLight = WindowFactory::AddImage("upLight", p, {680, 70}, engine::Color(1, 0.9f, 0.3f, 0.25f))->gameObject();
    w->upLight->GetComponent<engine::Image>()->rectTransform()->SetAnchoredPosition({0, -30});
    static const char* kNames[2][2] = {{"CONTROL", "PULL SPEED"}, {"ZOOM", "AIM SPEED"}};
    for (size_t i = 0; i < w->member->attributes.size(); ++i) {
        const float y = -140.0f - 120.0f * static_cast<float>(i);
        const std::string n = std::to_string(i + 1);
        // An arrow has a single title and no row in kNames; for the others the comparison gives
        // row 0 for a bow and 1 for a sight.
        const char* title = kind == EquipKind::Arrow ? "DEFEND" : kNames[kind == EquipKind::Sight][i];
        WindowFactory::Label("attr" + n, p, {260, 50}, 32, engine::LocalizationManager::GetTranslation(title),
                             {-280, y + 40}, engine::TextAnchor::MiddleLeft);
        w->progressBar.push_back(Bar("progressBar" + n, p, {520, 36}, {-60, y}, engine::Color(0.95f, 0.7f, 0.2f, 1)));
        w->progress.push_back(WindowFactory::Label("progress" + n, p, {160, 50}, 32, "", {290, y}));
        w->add.push_back(WindowFactory::Label("add" + n, p, {160, 50}, 32, "", {290, y + 40}));
        auto* ps = engine::UI::CreateObject("par" + n, p)->gameObject();
        ps->SetActive(false);
        (i == 0 ? w->par1 : w->par2) = ps->AddComponent<engine::ParticleSystem>();
    }
    if (w->progressBar.size() > 1) {
        w->barSound = w->progressBar[1]->gameObject()->AddComponent<engine::AudioSource>();
        w->barSound->SetClip(engine::Resources::Load<engine::AudioClip>("music/star"));
    }
    w->parFrame = engine::UI::CreateObject("parFrame", p)->gameObject();
    // Six children, the number that Consume plays at most.
    for (int i = 0; i < 6; ++i)
        engine::UI::CreateObject("frame" + std::to_string(i), w->parFrame->transform())
            ->gameObject()
            ->AddComponent<engine::ParticleSystem>();
    w->parFrame->SetActive(false);
    engine::Text* priceTxt = WindowFactory::Label("price", p, {300, 70}, 44, "", {0, -420});
    WindowFactory::SetLeadingPicture(priceTxt, "ui/coin");
    w->price = priceTxt;
    w->msg = WindowFactory::Label("msg", p, {700, 50}, 30,
                                  engine::LocalizationManager::GetTranslation("Not enough coins"), {0, -480})
                 ->gameObject();
    engine::Button* up = TextButton("upgrade", p, {420, 120}, w, [w] { w->OnClickUpgrade(); },
                                    engine::LocalizationManager::GetTranslation("UPGRADE"), {0, -560},
                                    engine::Color(0.25f, 0.7f, 0.3f, 1));
    w->upgrade = up->gameObject();
    w->upgradeButton = up;
    // Hidden until a ShowUpgrade call finds upArrow active.
    w->upgrade->SetActive(false);
}

}  // namespace

REGISTER_WINDOW(UpgradeBow, [](engine::GameObject* root) { BuildUpgrade(root, EquipKind::Bow); });
REGISTER_WINDOW(UpgradeArrow, [](engine::GameObject* root) { BuildUpgrade(root, EquipKind::Arrow); });
REGISTER_WINDOW(UpgradeSight, [](engine::GameObject* root) { BuildUpgrade(root, EquipKind::Sight); });
