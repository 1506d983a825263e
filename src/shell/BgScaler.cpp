/*
 * Start measures the element and the screen once, and enlarges the element only when the factor
 * from ScaleFor is above 1.
 */
#include "shell/BgScaler.h"

#include "engine/Screen.h"

float BgScaler::ScaleFor(float screenWidth, float screenHeight, float width, float height) const {
    if (!(screenWidth > 0 && screenHeight > 0 && width > 0 && height > 0)) return 1.0f;
    float r = screenHeight / screenWidth;
    // A 1080 x 1920 element gets 2340 / 1920, about 1.22, on a 1080 x 2340 screen; on 1440 x 1920
    // the line below gives 1440 / 1080, about 1.33.
    if (r >= imgDpi) return screenHeight / (height * screenWidth / 1080.0f);
    return screenWidth / (width * screenHeight / 1920.0f);
}

void BgScaler::Start() {
    imgDpi = 1.777778f;
    myTrans = rectTransform();
    if (!myTrans) return;
    engine::Rect r = myTrans->rect();
    float s = ScaleFor(static_cast<float>(engine::Screen::width()),
                       static_cast<float>(engine::Screen::height()), r.width, r.height);
    if (s > 1.0f) myTrans->SetLocalScale(engine::Vector3(s, s, s));
}
