#pragma once
// One row of the room browser's list: the arena, the entry fee, the room number and the players of one
// advert, and a join button that sends "Msg_JoinRoom" with the advert (a boxed `room`).
#include "engine/Component.h"
#include "engine/ui/Text.h"
#include "lan/room.h"

class RoomCell : public engine::MonoBehaviour {
public:
    room roomData;
    engine::Text* arana = nullptr;
    engine::Text* bet = nullptr;
    engine::Text* owner = nullptr;
    engine::Text* playerCount = nullptr;

    // Fills the four texts from roomData.
    void Init();
    // A newer advert of the same room.
    void Refresh(const room& r);
    void OnClickJoin();

    void Start() override;
};
