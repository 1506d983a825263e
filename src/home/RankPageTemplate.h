#pragma once
// The row templates of the rank boards and the ladder groups, shared by the Rank page and the ladder
// check-out: a board row of place 1, 2, 3 or any later place (templateIndex 0 .. 3), or a ladder row.
#include <memory>

#include "engine/Resources.h"

namespace RankPageTemplate {

void BuildRow(engine::GameObject* root, bool ladder, int templateIndex);
std::shared_ptr<engine::GameObjectTemplate> RowTemplate(bool ladder, int templateIndex);

}  // namespace RankPageTemplate
