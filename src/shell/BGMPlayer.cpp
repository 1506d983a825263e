/*
 * Puts both music sources on the surviving player object; a duplicate stops before adding any.
 */
#include "shell/BGMPlayer.h"

#include "engine/GameObject.h"

void BGMPlayer::Awake() {
    BaseAllSceneSingleton<BGMPlayer>::Awake();
    if (!IsAlive()) return;
    lobby_source = gameObject()->AddComponent<engine::AudioSource>();
    ingame_source = gameObject()->AddComponent<engine::AudioSource>();
}
