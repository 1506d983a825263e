/*
 * Gives bows, arrows and sights one common interface over their separate level tables and player
 * records. The From overloads copy each kind's level row into an EquipRow, and the public
 * functions switch on the kind to reach the matching table, list or setter. Nothing is cached
 * here: each call reads or changes the GameData and UserData singletons directly. Callers that
 * hold just a category id get its kind from KindOf first, as HasDot does.
 */
#include "shop/EquipRows.h"

#include <algorithm>
#include <memory>
#include <string>

#include "data/Grant.h"
#include "data/UserData.h"

namespace equip_rows {

namespace {

// Copies only the attributes a bow has; the others keep the zero defaults of EquipRow, as in the
// overloads below.
EquipRow From(const BowLevel& r) {
    EquipRow e;
    e.id = r.id;
    e.cate_id = r.cate_id;
    e.exp_to_next = r.exp_to_next;
    e.controllability_show = r.controllability_show;
    e.pull_speed_show = r.pull_speed_show;
    return e;
}

EquipRow From(const ArrowLevel& r) {
    EquipRow e;
    e.id = r.id;
    e.cate_id = r.cate_id;
    e.exp_to_next = r.exp_to_next;
    e.defend_show = r.defend_show;
    return e;
}

EquipRow From(const SightLevel& r) {
    EquipRow e;
    e.id = r.id;
    e.cate_id = r.cate_id;
    e.exp_to_next = r.exp_to_next;
    e.zoom_show = r.zoom_show;
    e.aim_speed_show = r.aim_speed_show;
    return e;
}

// Works for all three tables because the type of the stored row selects the From overload.
template <class Map>
std::optional<EquipRow> Find(const Map& table, int rowId) {
    auto it = table.find(rowId);
    if (it == table.end()) return std::nullopt;
    return From(it->second);
}

}  // namespace

// For example 101 is a bow, 205 an arrow and 301 a sight. The gap at 200 falls to sights, and zero
// or negative ids count as bows.
EquipKind KindOf(int cateId) {
    if (cateId <= 199) return EquipKind::Bow;
    if (cateId >= 201 && cateId <= 299) return EquipKind::Arrow;
    return EquipKind::Sight;
}

// The kind has to match the id, as KindOf gives it, because it alone selects the table. Sights
// leave the switch and use the last return, so every path returns a row.
EquipRow Current(EquipKind kind, int cateId) {
    GameData* d = GameData::GetInstance();
    switch (kind) {
        case EquipKind::Bow: return From(d->GetBowLevel(cateId));
        case EquipKind::Arrow: return From(d->GetArrowLevel(cateId));
        case EquipKind::Sight: break;
    }
    return From(d->GetSightLevel(cateId));
}

std::optional<EquipRow> ById(EquipKind kind, int rowId) {
    GameData* d = GameData::GetInstance();
    switch (kind) {
        case EquipKind::Bow: return Find(d->BowLevelDic, rowId);
        case EquipKind::Arrow: return Find(d->ArrowLevelDic, rowId);
        case EquipKind::Sight: break;
    }
    return Find(d->SightLevelDic, rowId);
}

int LevelNumber(int rowId) {
    std::string digits = std::to_string(rowId);
    // Without this check a three-digit id would leave an empty string, on which std::stoi throws.
    // Leading zeros are harmless: 10112 gives "12" and 10107 gives "07", read as 7.
    if (digits.size() <= 3) return 0;
    return std::stoi(digits.substr(3));
}

int Equipped(EquipKind kind) {
    UserData* u = UserData::GetInstance();
    switch (kind) {
        case EquipKind::Bow: return u->GetEquipBow();
        case EquipKind::Arrow: return u->GetEquipArrow();
        case EquipKind::Sight: break;
    }
    return u->GetEquipSight();
}

void Equip(EquipKind kind, int cateId) {
    UserData* u = UserData::GetInstance();
    // The choice lands whole, by the writer, off the frame.
    Grant grant("equip " + std::to_string(cateId));
    switch (kind) {
        case EquipKind::Bow: u->EquipBow(cateId); break;
        case EquipKind::Arrow: u->EquipArrow(cateId); break;
        case EquipKind::Sight: u->EquipSight(cateId); break;
    }
    grant.CommitInBackground();
}

void Upgrade(EquipKind kind, int cateId) {
    GameData* d = GameData::GetInstance();
    switch (kind) {
        case EquipKind::Bow: d->UpgradeBow(cateId); return;
        case EquipKind::Arrow: d->UpgradeArrow(cateId); return;
        case EquipKind::Sight: d->UpgradeSight(cateId); return;
    }
}

Category CategoryOf(int cateId) {
    GameData* d = GameData::GetInstance();
    // Uses find and not operator[], so asking for an unknown id does not add an entry to the
    // table.
    auto it = d->ItemData.find(cateId);
    return it == d->ItemData.end() ? Category{} : it->second;
}

int Exp(int cateId) {
    GameData* d = GameData::GetInstance();
    auto it = d->OwnItemDic.find(cateId);
    return it == d->OwnItemDic.end() ? 0 : it->second.exp;
}

// The pointer leads into the player's record and does not keep it alive, so use it at once and do
// not store it.
const std::vector<int>* Dots(EquipKind kind) {
    const std::shared_ptr<DotRecord>& record = UserData::GetInstance()->dotRecord;
    if (!record) return nullptr;
    switch (kind) {
        case EquipKind::Bow: return &record->bows;
        case EquipKind::Arrow: return &record->arrows;
        case EquipKind::Sight: break;
    }
    return &record->sights;
}

bool HasDot(int cateId) {
    const std::vector<int>* dots = Dots(KindOf(cateId));
    // A missing record counts as no dot.
    return dots && std::find(dots->begin(), dots->end(), cateId) != dots->end();
}

}  // namespace equip_rows
