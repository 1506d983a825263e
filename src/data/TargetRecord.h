#pragma once
// Target id ("1".."22") to target template name.
#include <map>
#include <string>

class TargetRecord {
public:
    static const std::map<std::string, std::string> TargetMapper;
};
