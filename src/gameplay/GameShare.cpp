#include "gameplay/GameShare.h"

#include "data/GameData.h"
#include "engine/Engine.h"
#include "net/BackgroundDownload.h"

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

// The player's own picture, once downloaded, is the one the play modes show.
REGISTER_HOOK(OwnHead, BackgroundDownload::OwnHeadDownloaded,
              [](const std::shared_ptr<engine::Texture2D>& picture) { GameShare::player1Tex = picture; });
// Every product has its store price once GameData has read them all.
REGISTER_HOOK(SkuPriceGot, GameData::SetSkuPriceGot, [] { GameShare::SkuPriceGot = true; });

}  // namespace
