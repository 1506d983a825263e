#pragma once
// The ladder bonus line of the windows that show what a chest holds: the current division adds, per
// amount, round(income_add x 0.01 x amount + 0.001) cards, shown as "+n Grade Reward" and hidden at 0.
namespace engine {
class Text;
}

namespace LadderLine {

int Bonus(int amount, int incomeAdd);
// The bonus of the current ladder rule; 0 without one.
int Current(int amount);
// "+" n " " and the term "Grade Reward" on the line, or the line hidden when n is 0.
void Show(engine::Text* line, int bonus);

}  // namespace LadderLine
