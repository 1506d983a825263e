#pragma once
// The challenge career (window ChallengeRecord = 12, normal layer): the player's past friend challenges
// with the totals and rates at the top, asked for afresh every time it opens. While the answer is not
// there the busy mark shows and "Msg_ChallengeCareer" goes out again a second after every false answer;
// a true "Msg_ChallengeCareerComplete" fills the totals from the cache (DuelCache::challengeData) and builds
// one read-only ChallengeCareerCell row per record, in the order given, a frame after every fourth row.
// Close (and the back key) closes it and shows the top bar again.
//
// Open() is the profile page's way in: with the player logged in the top bar closes and the career shows.
#include <array>
#include <memory>

#include "duel/ChallengeRecords.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/BaseWindow.h"

class ChallengeRecordWindow : public BaseWindow {
public:
    static constexpr int kRowsPerFrame = 4;
    static constexpr float kRowHeight = 300.0f;

    // Logged in: the top bar closes and the career shows; logged out nothing happens.
    static void Open();

    std::shared_ptr<engine::GameObjectTemplate> cellPrefab;
    engine::GameObject* waiting = nullptr;
    engine::GameObject* empty = nullptr;
    engine::RectTransform* root = nullptr;
    engine::Text* total = nullptr;
    engine::Text* win = nullptr;
    engine::Text* lose = nullptr;
    engine::Text* draw = nullptr;
    // Rows built so far by the last CreateCells.
    int rowsBuilt = 0;

    void OnClickClose();

    void Awake() override;

protected:
    void RegisterWindowEvent() override;
    void OnEnter() override;
    void OnBack() override;

private:
    void RequestCareer();
    void OnCareerComplete(bool ok);
    void Init(const ChallengeRecordList& list);
    engine::Routine CreateCells(std::shared_ptr<const ChallengeRecordWrapper> answer);

    std::shared_ptr<engine::Coroutine> cells_;
};
