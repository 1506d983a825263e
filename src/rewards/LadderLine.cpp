/*
 * Works out the extra cards a ladder division's percentage adds to an amount and puts the result
 * on a text line.
 */
#include "rewards/LadderLine.h"

#include <cmath>
#include <string>

#include "data/DataCache.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/ui/Text.h"

namespace LadderLine {

int Bonus(int amount, int incomeAdd) {
    // The 0.001 lifts a product that floating point left just under a half: 5 percent of 10 is
    // 0.5, which gives 1.
    return static_cast<int>(std::lround(incomeAdd * 0.01 * amount + 0.001));
}

int Current(int amount) {
    const auto& rule = DataCache::Instance()->currentRule;
    return rule ? Bonus(amount, rule->income_add) : 0;
}

void Show(engine::Text* line, int bonus) {
    if (!line) return;
    line->gameObject()->SetActive(bonus != 0);
    if (bonus != 0)
        line->SetText("+" + std::to_string(bonus) + " " + engine::LocalizationManager::GetTranslation("Grade Reward"));
}

}  // namespace LadderLine
