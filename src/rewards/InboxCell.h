#pragma once
// One row of the inbox page: the mail's title, date, attachment mark and unread mark. A tap marks the mail
// read at once (the tab's count drops, "Msg_UpdateInboxDot") and opens it in the mail window.
#include <memory>
#include <string>

#include "data/RewardData.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class InboxCell : public engine::MonoBehaviour {
public:
    engine::Image* icon = nullptr;
    engine::GameObject* attachment = nullptr;
    engine::Text* title = nullptr;
    engine::Text* date = nullptr;
    engine::GameObject* unread = nullptr;
    // The id of the mail this row draws; data() is its record in the inbox (null once it has left).
    std::string mailId;
    EmailCellData* data() const;

    // The row's template ("InboxCell"), made once.
    static const engine::GameObjectTemplate& Template();

    void Init() { Refresh(); }
    void Refresh();
    void DeleteEmail();
    void OnClickSelf();
};
