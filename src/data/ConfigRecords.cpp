/*
 * Picks between the table's own price and the store's localised one.
 */
#include "data/ConfigRecords.h"

#include "shell/GameUtil.h"

std::string PurchaseConfig::GetLocalPrice() const {
    return GameUtil::IsNullOrEmpty(local_price) ? price : local_price;
}
