#pragma once
// The campaign's level records by level number, each read from its file the first time it is asked for:
// a start reads none of the 240 files, a level screen reads the one it shows. Every number of 1..count is a
// key from the start; a file that is missing or rejected reads as a null entry (logged when it is read).
// Walking the whole table reads every record not yet read.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "data/LevelInfo.h"

class LevelTable {
public:
    using Map = std::map<int, std::shared_ptr<LevelInfo>>;
    using iterator = Map::iterator;
    using Reader = std::function<std::shared_ptr<LevelInfo>(int level)>;

    // Numbers 1..count, each read by `read` when first asked for; what the table held is dropped.
    void ReadOnDemand(int count, Reader read);

    std::shared_ptr<LevelInfo>& operator[](int level) {
        Fetch(level);
        return map_[level];
    }
    std::shared_ptr<LevelInfo>& at(int level) {
        Fetch(level);
        return map_.at(level);
    }
    iterator find(int level) {
        Fetch(level);
        return map_.find(level);
    }
    size_t count(int level) const { return map_.count(level); }
    iterator begin() {
        FetchAll();
        return map_.begin();
    }
    iterator end() { return map_.end(); }
    size_t size() const { return map_.size(); }
    bool empty() const { return map_.empty(); }
    void clear();

    // How many records were read from their files so far.
    int ReadCount() const { return reads_; }

private:
    void Fetch(int level);
    void FetchAll();

    Map map_;
    // Index n: level n is still to be read.
    std::vector<bool> pending_;
    Reader read_;
    int reads_ = 0;
};
