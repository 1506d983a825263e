#pragma once
// The balloons of the balloon game: 15 made in advance (one a frame), handed out by GetQiqiu and parked
// again when they burst or the game ends. A pool whose queue is empty makes a new balloon.
#include <deque>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Resources.h"
#include "engine/Routine.h"

class Qiqiu;

class QiqiuPool : public engine::MonoBehaviour {
public:
    std::vector<Qiqiu*> usingList;
    std::deque<Qiqiu*> unuseQueue;
    std::shared_ptr<engine::GameObjectTemplate> qiqiuTemplate;
    int limite = 15;
    // Balloons made so far (for the checks that nothing grows over replays).
    int made = 0;

    Qiqiu* GetQiqiu();
    void Add2Unuse(Qiqiu* q);
    void RemoveFromUsing(Qiqiu* q);
    void Add2Using(Qiqiu* q);
    void UnuseAll();

    void Start() override;

private:
    Qiqiu* Make();
    engine::Routine Prefill();
};
