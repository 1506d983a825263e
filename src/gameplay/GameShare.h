#pragma once
// Process-wide values shared by every play mode and the shooting core: the mode being served and what the
// shot in the air has hit. Never reset while the game runs (Engine::Reset, used by tests, restores the
// initial values).
#include <memory>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Resources.h"

class Target;

class GameShare {
public:
    GameShare() = default;

    // 1 campaign, 2 super campaign, 3 recorded-opponent duel, 4 LAN duel, 5 friend challenge.
    static inline int CurMode = 1;
    // Units per second for walking faces and sliding bars, degrees per second for turning and swinging
    // parts; each mover reads it once when it is created.
    static inline float moveSpeed = 1.0f;
    static inline int RunLimite = 1;
    static inline bool isWin = true;
    static inline int entryIndex = 1;
    static inline bool SkuPriceGot = false;
    static inline int overTime = 0;
    static inline std::shared_ptr<engine::Texture2D> player1Tex;
    // Distance of the last graded point from the nearest centre, world units.
    static inline float HitDistance = 0.0f;
    // Last offset from a centre made by the replay hit-point generators (diagnostics only).
    static inline engine::Vector3 hitPos = engine::Vector3::zero();
    // The current shot's aiming ray hit a collider on the "Target" layer.
    static inline bool HitCollider = false;
    // The target above the collider the current shot's ray hit.
    static inline engine::Handle<Target> HitTarget;
    static inline bool isDraw = false;

    // The three duel modes. The shooting core does not ask: it reads the rules the mode installed
    // (ShotRules.h).
    static bool IsPvpMode() { return CurMode > 2; }
};
