/*
 * Chooses the scaler's match once, on Awake; an object without a scaler is left alone.
 */
#include "shell/ResolutionAdjuster.h"

#include "engine/ui/Canvas.h"
#include "shell/GameUtil.h"

void ResolutionAdjuster::Awake() {
    auto* scaler = GetComponent<engine::CanvasScaler>();
    if (!scaler) return;
    scaler->SetMatchWidthOrHeight(GameUtil::GetDeviceDpi() >= 1.7777778f ? 0.0f : 1.0f);
}
