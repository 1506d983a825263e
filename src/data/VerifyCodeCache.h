#pragma once
// One-time verification codes for result uploads: up to three wait in a queue, each handed out once and
// replaced at once. One cache per run, made at the first login.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"

class VerifyCodeCache {
public:
    std::vector<std::string> codes;  // oldest first
    std::string usingCode;           // the code handed out last; empty when none
    bool requetingCode = false;

    static inline std::unique_ptr<VerifyCodeCache> _instance;
    // The preference key is the user id followed by this.
    static constexpr const char* PerfKey = "verifyCodeCahce";

    // Null (and nothing made) while the user id is empty.
    static VerifyCodeCache* GetInstance();
    // Reads the user's preference (absent, empty or damaged: an empty cache), then Refresh.
    static std::unique_ptr<VerifyCodeCache> New();
    static void ResetForTests();

    // Requests one code when fewer than three wait.
    void Refresh();
    // Queues the code of the resource answer "verificationcode".
    void RequestCode();
    void AddNewCode(const std::string& code);
    // The oldest code (then Refresh); nullopt when none waits.
    std::optional<std::string> GetCode();
    // Clears usingCode (the argument is not compared) and refreshes.
    void Cusume(const std::string& code);
    // Writes the cache to the preference; refused with an empty user id.
    void Save();
};
JSON_RECORD(VerifyCodeCache, codes, usingCode, requetingCode)
