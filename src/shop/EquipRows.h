#pragma once
// What the equipment page, its kind panels and the upgrade windows read of one kind of equipment, the same
// way for bows, arrows and sights: the level row of an item as one record (its id, the experience the next
// level needs and the shown attributes), the equipped id and the equip and upgrade operations of the
// player's data. The panels and windows keep their own tables of which attributes they draw.
#include <optional>
#include <vector>

#include "data/ConfigRecords.h"
#include "data/GameData.h"

// One level row of any kind; the attributes a kind lacks stay 0.
struct EquipRow {
    int id = 0;
    int cate_id = 0;
    int exp_to_next = 0;
    double controllability_show = 0;
    double pull_speed_show = 0;
    double defend_show = 0;
    double zoom_show = 0;
    double aim_speed_show = 0;
};

// An attribute bar: the row's value and the value that fills the bar.
struct EquipBar {
    double EquipRow::*value = nullptr;
    double scale = 1;
};

namespace equip_rows {

// The kind of a category id: up to 199 bows, 201 to 299 arrows, every other id sights.
EquipKind KindOf(int cateId);
// The owned item's current row, or the category's level-1 row when it is not owned.
EquipRow Current(EquipKind kind, int cateId);
// The row with that id from the kind's level table; none when the table lacks it.
std::optional<EquipRow> ById(EquipKind kind, int rowId);
// The level number of a row id: its digits after the first three (10107 is level 7); 0 for a shorter id.
int LevelNumber(int rowId);
// The equipped category of the kind, and equipping one (saved, "EQUIP_CHANGE" sent).
int Equipped(EquipKind kind);
void Equip(EquipKind kind, int cateId);
// Spends the current row's experience and moves the owned item to its next row (saved).
void Upgrade(EquipKind kind, int cateId);
// The category, or an empty record (id 0) when the table lacks it.
Category CategoryOf(int cateId);
// The owned item's experience; 0 when not owned.
int Exp(int cateId);
// The kind's list of the player's red-dot record; null when there is no record.
const std::vector<int>* Dots(EquipKind kind);
// The id is in its kind's red-dot list.
bool HasDot(int cateId);

}  // namespace equip_rows
