#pragma once
// An insertion-ordered map: adding an existing key replaces its value and moves it to the end.
#include <list>
#include <unordered_map>

namespace Collections::Hybrid::Generic {

template <class TK, class TV>
class LinkedListDictionary {
public:
    struct LLEntry {
        TV v;
        typename std::list<TV>::iterator vNode;
    };

    int Count() const { return static_cast<int>(list.size()); }
    bool ContainsKey(const TK& k) const { return dictionary.find(k) != dictionary.end(); }

    bool Remove(const TK& k) {
        auto it = dictionary.find(k);
        if (it == dictionary.end()) return false;
        list.erase(it->second.vNode);
        dictionary.erase(it);
        return true;
    }

    void Add(const TK& k, const TV& v) {
        Remove(k);
        auto node = list.insert(list.end(), v);
        dictionary.emplace(k, LLEntry{v, node});
    }

    // The value, or TV's default when the key is absent.
    TV GetValue(const TK& k) const {
        auto it = dictionary.find(k);
        return it == dictionary.end() ? TV() : it->second.v;
    }
    TV operator[](const TK& k) const { return GetValue(k); }
    // Writing by key.
    void Set(const TK& k, const TV& v) { Add(k, v); }

    const std::list<TV>& Values() const { return list; }

    void Clear() {
        dictionary.clear();
        list.clear();
    }

private:
    std::unordered_map<TK, LLEntry> dictionary;
    std::list<TV> list;
};

}  // namespace Collections::Hybrid::Generic
