#pragma once
// Lays the rows of a scrolling list: the active children of the content, top down in sibling order, each
// as tall as its rect, and the content as tall as all of them (the board and ladder lists; the ladder's
// markers are children between the rows).
#include "engine/ui/RectTransform.h"

namespace RowStack {

void Lay(engine::RectTransform* content);

}  // namespace RowStack
