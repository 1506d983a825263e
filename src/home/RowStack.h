#pragma once
// Lays the rows of a scrolling list: the children of the content, top down in sibling order, each as tall
// as its rect, and the content as tall as all of them (the board and ladder lists; the ladder's markers are
// children between the rows). Rows wholly outside the viewport are switched off, so that a long list costs
// a frame only for the rows in view.
#include <functional>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace RowStack {

// `hidden` names the children that take no place (a marker not shown).
void Lay(engine::RectTransform* content, const std::function<bool(engine::GameObject*)>& hidden = {});
// Switches each row on while it overlaps the viewport (the content's parent) and off otherwise.
void Cull(engine::RectTransform* content, const std::vector<engine::GameObject*>& rows);
// Places one row below the rows laid so far (`y`: their height, moved past the row). Rows appended at the
// end of a long list cost one placement each, not a pass over the list.
void Append(engine::RectTransform* row, float& y);
// Makes the content as tall as `height` (once per build: a resize passes over every row).
void Size(engine::RectTransform* content, float height);

}  // namespace RowStack
