#include "gameplay/GameShare.h"

#include "engine/Engine.h"

namespace {

void RestoreInitialValues() {
    GameShare::CurMode = 1;
    GameShare::moveSpeed = 1.0f;
    GameShare::RunLimite = 1;
    GameShare::isWin = true;
    GameShare::entryIndex = 1;
    GameShare::SkuPriceGot = false;
    GameShare::overTime = 0;
    GameShare::player1Tex.reset();
    GameShare::HitDistance = 0.0f;
    GameShare::hitPos = engine::Vector3::zero();
    GameShare::HitCollider = false;
    GameShare::HitTarget.Reset();
    GameShare::isDraw = false;
}

[[maybe_unused]] const bool kResetHookAdded = [] {
    engine::Engine::AddResetHook(RestoreInitialValues);
    return true;
}();

}  // namespace
