#pragma once
// A picture job: the key the picture is kept under and the address it comes from.
#include <string>
#include <utility>

class TextureDownloadUnit {
public:
    TextureDownloadUnit(std::string id, std::string path) : id(std::move(id)), path(std::move(path)) {}

    std::string id;    // a player id, a social profile id or another unique id
    std::string path;  // the picture's full address
};
