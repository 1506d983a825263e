#pragma once
// An arena entry card of the home screen's match page (what other subsystems use of it so far): the
// rewarded video of the free entry and its success handlers.
#include "data/EntryData.h"
#include "engine/Component.h"
#include "engine/Handle.h"

class SingleEntry : public engine::MonoBehaviour {
public:
    // A card's rewarded video was asked for; while set the cards ignore clicks. The platform bridge clears
    // it on every video show, hide, failure and end.
    static inline bool clickedVideo = false;
    // The card that last asked for a rewarded video; the advertising wrapper pays it.
    static inline engine::Handle<SingleEntry> me;

    // The arena row the card shows.
    EntryData data;

    // A finished video of arena 1 or 2: enter that arena without the fee.
    void OnVideoSuccessSingleEntryOnClickVideo1();
    void OnVideoSuccessSingleEntryOnClickVideo2();
};
