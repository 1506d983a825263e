/*
 * Fills a map of level records lazily: ReadOnDemand lays out null entries, and Fetch replaces each
 * with the reader's result on first request.
 */
#include "data/LevelTable.h"

void LevelTable::ReadOnDemand(int count, Reader read) {
    clear();
    read_ = std::move(read);
    // Slot 0 is unused, so levels index directly: count 240 gives 241 flags.
    pending_.assign(static_cast<size_t>(count > 0 ? count : 0) + 1, true);
    pending_[0] = false;
    for (int n = 1; n <= count; ++n) map_.emplace(n, nullptr);
}

void LevelTable::clear() {
    map_.clear();
    pending_.clear();
    read_ = nullptr;
    reads_ = 0;
}

void LevelTable::Fetch(int level) {
    if (level <= 0 || static_cast<size_t>(level) >= pending_.size() || !pending_[level]) return;
    // Cleared first, so a null result is not retried.
    pending_[level] = false;
    ++reads_;
    map_[level] = read_ ? read_(level) : nullptr;
}

void LevelTable::FetchAll() {
    for (size_t n = 1; n < pending_.size(); ++n) Fetch(static_cast<int>(n));
}
