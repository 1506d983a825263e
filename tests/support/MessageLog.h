#pragma once
// Records every message of the watched ids with its payload, in order, from the moment each id is watched
// until the log ends. For the tests of the shell and every layer above it (it listens on the message centre).
#include <any>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "shell/UnsafeMsgCenter.h"
#include "shell/funmsg.h"

class MessageLog {
public:
    MessageLog() = default;
    explicit MessageLog(std::vector<std::string> ids) {
        for (const auto& id : ids) Watch(id);
    }
    ~MessageLog() {
        for (const auto& id : ids_)
            UnsafeMsgCenter::Instance().Remove(id, funmsg(this, id, [](const MsgData&) {}));
    }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    void Watch(const std::string& id) {
        ids_.push_back(id);
        UnsafeMsgCenter::Instance().Register(
            id, funmsg(this, id, [this, id](const MsgData& data) { seen.emplace_back(id, data); }));
    }

    size_t Count(const std::string& id) const {
        size_t n = 0;
        for (const auto& [seenId, data] : seen) n += seenId == id;
        return n;
    }
    // The payloads of the id that are a `T`, in order.
    template <class T>
    std::vector<T> Payloads(const std::string& id) const {
        std::vector<T> out;
        for (const auto& [seenId, data] : seen)
            if (seenId == id && std::any_cast<T>(&data)) out.push_back(*std::any_cast<T>(&data));
        return out;
    }
    std::vector<bool> Bools(const std::string& id) const { return Payloads<bool>(id); }
    std::vector<std::string> Texts(const std::string& id) const { return Payloads<std::string>(id); }
    // The ids seen, in order.
    std::vector<std::string> Ids() const {
        std::vector<std::string> out;
        for (const auto& [seenId, data] : seen) out.push_back(seenId);
        return out;
    }

    std::vector<std::pair<std::string, MsgData>> seen;

private:
    std::vector<std::string> ids_;
};
