#pragma once
// The cards the chest reveal and the reward list deal, made in code the way a window template would carry
// them: a big card for the middle of the screen (equipment, coins or cash, by the card's id), a small card
// for the summary grid, and the grid's position markers (four to a row, rows centred). Each maker hands the
// card its data before the card's first frame.
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "rewards/OpenBoxCard.h"
#include "rewards/OpenBoxReward.h"

namespace OpenBoxCardTemplates {

// Size of a small card and of a marker's cell.
inline constexpr float kSmallSize = 200.0f;
inline constexpr float kCell = 230.0f;

// The big card of the card's kind, shown under the parent.
engine::GameObject* MakeBigCard(engine::RectTransform* parent, const OpenBoxOneCard& card);
// A small card, active; the caller hides it until it is dealt.
OpenBoxCard* MakeSmallCard(engine::RectTransform* parent, const OpenBoxOneCard& card);
// The marker of grid cell `index` of `total` cells.
engine::GameObject* MakeMarker(engine::RectTransform* parent, int index, int total);

}  // namespace OpenBoxCardTemplates
