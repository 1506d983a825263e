/*
 * Assembles the start-up objects in one call, components of the root first, then the download
 * agent and the advertising objects; the caller gets only the root back.
 */
#include "flow/StartupScene.h"

#include "net/BackgroundDownload.h"
#include "platform/AdsManager.h"
#include "platform/NewPlayerPrefs.h"
#include "platform/Notification.h"
#include "flow/starter.h"

engine::GameObject* StartupScene::Build() {
    engine::GameObject* startup = engine::GameObject::Create("Startup");
    startup->AddComponent<starter>();
    startup->AddComponent<Notification>();
    startup->AddComponent<NewPlayerPrefs>();
    engine::GameObject::Create("BackgroundDownload")->AddComponent<BackgroundDownload>();
    AdsManager::Build();
    return startup;
}
