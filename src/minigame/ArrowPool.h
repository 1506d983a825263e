#pragma once
// The arrows of the balloon game: 8 made in advance (one a frame) from the equipped arrow's template,
// handed out one per shot and parked again after their flight. A pool whose queue is empty makes a new one.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Resources.h"
#include "engine/Routine.h"

class ARArrowCotrl;
class QiqiuPool;

class ArrowPool : public engine::MonoBehaviour {
public:
    std::vector<ARArrowCotrl*> usingList;
    std::deque<ARArrowCotrl*> unuseQueue;
    std::shared_ptr<engine::Asset> arrowTemplate;
    int limite = 8;
    int made = 0;
    // The balloons the arrows fly through.
    QiqiuPool* balloons = nullptr;

    // Loads the template and starts the pre-fill.
    void LoadTemplate(const std::string& path);
    ARArrowCotrl* GetArrow();
    void Add2Unuse(ARArrowCotrl* a);
    void RemoveFromUsing(ARArrowCotrl* a);

private:
    ARArrowCotrl* Make();
    engine::Routine Prefill();
};
