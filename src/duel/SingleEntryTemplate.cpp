/*
 * Builds an arena card's widgets in code and stores in SingleEntry the parts it writes to later.
 * The front and the rewards face are two stretched canvas groups under the card; the rewards face
 * starts transparent, unclickable and inactive, the same state FlipFaces or an inactive flip leads
 * to. Texts that depend on the arena row stay empty or hold a caption until Init, while fixed
 * captions follow the language by themselves. The button callbacks hold the raw component pointer,
 * which is also passed to the factory with each button.
 */
#include <string>

#include "duel/SingleEntry.h"
#include "engine/Localization.h"
#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"
#include "shell/WindowRegistry.h"

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Transform;

const Color kAction(0.95f, 0.62f, 0.15f, 1);
const Color kQuiet(0.55f, 0.6f, 0.68f, 1);

std::string T(const char* term) {
    return engine::LocalizationManager::GetTranslation(term);
}

// The canvas group lets alpha and clicks be set for a whole face at once, which the flip relies
// on.
engine::CanvasGroup* AddFace(const std::string& name, Transform* card) {
    RectTransform* face = WindowFactory::AddStretched(name, card);
    return face->gameObject()->AddComponent<engine::CanvasGroup>();
}

// A button's label that keeps showing its term in the language of the moment.
engine::Button* Follow(engine::Button* button, const char* term) {
    // The label is taken to be the button's first child. A null button passes straight through, so
    // the call can wrap the factory call.
    if (engine::Transform* label = button ? button->transform()->GetChild(0) : nullptr)
        WindowFactory::FollowTerm(label->gameObject()->GetComponent<engine::Text>(), term);
    return button;
}

}  // namespace

SingleEntry* SingleEntry::BuildCard(RectTransform* card, int arena) {
    auto* entry = card->gameObject()->AddComponent<SingleEntry>();
    entry->imgBg = AddFace("imgBg", card);
    Transform* front = entry->imgBg->transform();
    entry->entryImg = WindowFactory::AddImage("entryImg", front, {660, 420}, Color(0.35f, 0.55f, 0.4f, 1));
    entry->entryImg->rectTransform()->SetAnchoredPosition({0, 200});
    entry->entryImg->SetRaycastTarget(false);
    WindowFactory::SetPicture(entry->entryImg, "arena/arena_" + std::to_string(arena));
    entry->sceneImg = WindowFactory::AddImage("sceneImg", front, {160, 110});
    entry->sceneImg->rectTransform()->SetAnchoredPosition({250, 360});
    entry->sceneImg->SetRaycastTarget(false);
    if (arena == 1) {
        // The first arena's corner shows which of its two scenes the player plays in.
        entry->oldTex = engine::Resources::Load<engine::Sprite>("arena/scene_old");
        entry->newTex = engine::Resources::Load<engine::Sprite>("arena/scene_new");
        // Stands in until Init picks between the two sprites by the player's useOldScene.
        entry->sceneImg->SetSprite(entry->newTex);
    } else {
        WindowFactory::SetPicture(entry->sceneImg, "arena/scene_" + std::to_string(arena));
    }
    entry->arenaName = WindowFactory::Label("arenaName", front, {700, 80}, 50, "", {0, 440});
    // Not a followed term: OnLocalized rewrites this label with the amount, which a plain term
    // would drop.
    entry->Fee = WindowFactory::Label("Fee", front, {700, 70}, 40, T("ENTRY FEE:"), {0, -60});
    WindowFactory::SetLeadingPicture(
        entry->Prize = WindowFactory::Label("Prize", front, {700, 70}, 44, "", {0, -140}), "ui/coin");
    // With a video button the two share the row at x -180 and 180; from arena 3 on the duel button
    // sits alone at x 0.
    const bool hasVideo = arena <= 2;
    entry->self = Follow(WindowFactory::LabelledButton(
                             "btnDuel", front, {340, 120}, entry, [entry] { entry->OnClickSelf(); }, "",
                             {hasVideo ? -180.0f : 0.0f, -270}, kAction),
                         "DUEL");
    if (hasVideo) {
        // This label is not wrapped in Follow, because SingleEntry changes it through videoTxt
        // between free join, loading and the countdown. The button starts off until ShowFreeJoin
        // or WaitForVideo finds a video ready.
        entry->video = WindowFactory::LabelledButton(
            "btnVideo", front, {340, 120}, entry, [entry] { entry->OnClickVideo(); }, T("Videon in loading"),
            {180, -270}, Color(0.3f, 0.65f, 0.35f, 1), 40, &entry->videoTxt);
        entry->video->SetInteractable(false);
    }
    Follow(
        WindowFactory::LabelledButton(
            "btnLan", front, {300, 100}, entry, [entry] { entry->OnClickWIFI(); }, "", {-180, -410}, kQuiet),
        "LAN");
    Follow(WindowFactory::LabelledButton(
               "btnReward", front, {300, 100}, entry, [entry] { entry->OnClickBtnReward(); }, "", {180, -410},
               kQuiet),
           "Rewards");

    entry->rewardBg = AddFace("rewardBg", card);
    Transform* back = entry->rewardBg->transform();
    WindowFactory::TermLabel("rewardTitle", back, {700, 80}, 46, "Rewards", {0, 400});
    // Rows lie at y 250, 140 and 30. The push order matters: Init pairs rewardTxt[i] with
    // data.cards[i].
    for (int i = 0; i < 3; ++i) {
        engine::Text* t = WindowFactory::Label("reward" + std::to_string(i + 1), back, {300, 80}, 44, "",
                                               {100, 250.0f - 110.0f * i});
        WindowFactory::SetLeadingPicture(t, "ui/chest");
        entry->rewardTxt.push_back(t);
    }
    entry->ladderBuff = WindowFactory::Label("ladder", back, {700, 80}, 34, "", {0, -120});
    // Hidden until ShowLadderLine finds a current rule to show.
    entry->ladderBuff->gameObject()->SetActive(false);
    Follow(
        WindowFactory::LabelledButton(
            "btnBack", back, {300, 110}, entry, [entry] { entry->OnClickBtnBack(); }, "", {0, -400}, kQuiet),
        "Back");
    entry->rewardBg->SetAlpha(0.0f);
    entry->rewardBg->SetInteractable(false);
    entry->rewardBg->gameObject()->SetActive(false);
    return entry;
}
