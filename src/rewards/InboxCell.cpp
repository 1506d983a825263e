/*
 * Draws one mail as a row and handles a tap on it. The row stores only the mail's id and looks the
 * record up for each redraw and tap, so once the mail has gone, the row keeps its last look and
 * ignores taps. The page sets the id on a fresh copy of the template and then calls Init.
 */
#include "rewards/InboxCell.h"

#include "data/DataCache.h"
#include "engine/Resources.h"
#include "engine/ui/RectTransform.h"
#include "rewards/SingleEmailWindow.h"
#include "shell/MessageDefine.h"
#include "shell/UnsafeMsgCenter.h"
#include "shell/WindowRegistry.h"

namespace {

// Tints of the mail icon: this one once the mail is read, the next while it is unread.
const engine::Color kOpen(0.55f, 0.6f, 0.7f, 1);
const engine::Color kClosed(1.0f, 0.85f, 0.35f, 1);

void BuildRow(engine::GameObject* root) {
    using WF = WindowFactory;
    auto* rt = dynamic_cast<engine::RectTransform*>(root->transform());
    rt->SetSizeDelta({940, 150});
    engine::Image* bg = root->AddComponent<engine::Image>();
    bg->SetColor(engine::Color(0.2f, 0.25f, 0.38f, 1));
    auto* cell = root->AddComponent<InboxCell>();
    auto* button = root->AddComponent<engine::Button>();
    button->onClick.AddListener(cell, [cell] { cell->OnClickSelf(); });
    cell->icon = WF::AddImage("icon", rt, {110, 110});
    cell->icon->rectTransform()->SetAnchoredPosition({-400, 0});
    // The icon, the attachment mark and the dot let taps through, so they reach the button on the
    // row itself.
    cell->icon->SetRaycastTarget(false);
    WF::SetPicture(cell->icon, "ui/mail");
    cell->title = WF::Label("title", rt, {560, 60}, 40, "", {-40, 25}, engine::TextAnchor::MiddleLeft);
    cell->date = WF::Label("date", rt, {560, 50}, 30, "", {-40, -35}, engine::TextAnchor::MiddleLeft);
    cell->date->SetColor(engine::Color(0.75f, 0.78f, 0.85f, 1));
    engine::Image* gift = WF::AddImage("attachment", rt, {80, 80});
    gift->rectTransform()->SetAnchoredPosition({360, 0});
    gift->SetRaycastTarget(false);
    WF::SetPicture(gift, "ui/coin");
    cell->attachment = gift->gameObject();
    engine::Image* dot = WF::AddImage("unread", rt, {30, 30}, engine::Color(0.9f, 0.2f, 0.2f, 1));
    dot->rectTransform()->SetAnchoredPosition({-350, 50});
    dot->SetRaycastTarget(false);
    cell->unread = dot->gameObject();
}

}  // namespace

const engine::GameObjectTemplate& InboxCell::Template() {
    // Built on the first call and shared by later ones. The root is created with a RectTransform
    // because BuildRow casts its transform to one.
    static const engine::GameObjectTemplate row("InboxCell", BuildRow, [](const std::string& n) {
        return engine::GameObject::CreateWith<engine::RectTransform>(n, nullptr);
    });
    return row;
}

// Don't keep the pointer: a refresh of the inbox replaces the whole list.
EmailCellData* InboxCell::data() const {
    return DataCache::Instance()->FindMail(mailId);
}

void InboxCell::Refresh() {
    EmailCellData* mail = data();
    if (!mail) return;
    if (title) title->SetText(mail->title);
    if (date) date->SetText(mail->send_date);
    if (attachment) attachment->SetActive(mail->have_attachment);
    if (icon) icon->SetColor(mail->have_read ? kOpen : kClosed);
    if (unread) unread->SetActive(!mail->have_read);
}

// Removes only the object; the page has to drop its pointer from cells.
void InboxCell::DeleteEmail() {
    engine::Object::Destroy(gameObject());
}

void InboxCell::OnClickSelf() {
    EmailCellData* mail = data();
    if (!mail) return;
    DataCache::Instance()->ReadEmail(mail->id);
    // Set before the redraw and the dot message, so both find the mail read.
    mail->have_read = true;
    Refresh();
    UnsafeMsgCenter::Send(MessageDefine::Msg_UpdateInboxDot);
    SingleEmailWindow::Open(mailId);
}
