#pragma once
// Developer tool: before its first frame logs two undiscounted store prices, fills its recycling list with
// 100 rows and logs the JSON text resource "test". Does nothing unless developer tools are on
// (DeveloperTools.h).
#include "engine/Component.h"
#include "shell/LoopList.h"

class test : public engine::MonoBehaviour {
public:
    LoopList* list = nullptr;

    void Start() override;
};
