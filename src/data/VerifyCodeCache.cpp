/*
 * Keeps a queue of verification codes for the logged-in user and tops it up from a resource answer
 * read through LoadResJason. GetInstance makes the cache through New, which loads the saved state;
 * taking or clearing a code then leads through Refresh to RequestCode and AddNewCode. No method
 * here calls Save, so a caller must do so for changes to outlast the run.
 */
#include "data/VerifyCodeCache.h"

#include "data/UserData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "shell/LoadResJason.h"

using engine::Debug;

namespace {

// User id "42" gives "42verifyCodeCahce"; the spelling is part of the stored key, so changing it
// would lose saved codes.
std::string PreferenceKey() {
    return UserData::GetInstance()->user_id + VerifyCodeCache::PerfKey;
}

}  // namespace

VerifyCodeCache* VerifyCodeCache::GetInstance() {
    static bool hooked = false;
    // The flag keeps the reset hook from being added again on later calls.
    if (!hooked) {
        hooked = true;
        engine::Engine::AddResetHook([] { _instance.reset(); });
    }
    if (!_instance) {
        if (UserData::GetInstance()->user_id.empty()) return nullptr;
        _instance = New();
    }
    return _instance.get();
}

std::unique_ptr<VerifyCodeCache> VerifyCodeCache::New() {
    auto cache = std::make_unique<VerifyCodeCache>();
    std::string saved = engine::PlayerPrefs::GetString(PreferenceKey(), "");
    if (!saved.empty()) {
        // Parsed into a separate object, so a failed read cannot leave half-filled fields in the
        // cache.
        VerifyCodeCache read;
        std::string error;
        if (engine::JsonUtility::TryFromJson(saved, read, &error)) {
            *cache = std::move(read);
        } else {
            Debug::LogError("VerifyCodeCache: the saved codes are damaged (" + error + "); starting empty");
        }
    }
    cache->Refresh();
    return cache;
}

void VerifyCodeCache::ResetForTests() {
    _instance.reset();
}

void VerifyCodeCache::Refresh() {
    // Adds one code at most per call: an empty queue needs three successful refreshes to fill.
    if (codes.size() < 3) RequestCode();
}

void VerifyCodeCache::RequestCode() {
    requetingCode = true;
    LoadResJason* loader = LoadResJason::_instance.Get();
    if (!loader) {
        Debug::LogError("VerifyCodeCache: no resource answers loaded; no code");
        return;
    }
    engine::JsonValue answer;
    if (!engine::TryParseJson(loader->LoadResourceTextfile("verificationcode"), answer) ||
        !answer.is_object() || !answer.contains("data")) {
        Debug::LogError("VerifyCodeCache: the verification code answer cannot be read");
        return;
    }
    std::optional<std::string> code = engine::JsonMemberText(answer["data"], "code");
    if (!code || code->empty()) {
        Debug::LogError("VerifyCodeCache: the verification code answer holds no code");
        return;
    }
    AddNewCode(*code);
}

void VerifyCodeCache::AddNewCode(const std::string& code) {
    codes.push_back(code);
}

std::optional<std::string> VerifyCodeCache::GetCode() {
    // A code queued by this Refresh goes to the next call, not this one.
    if (codes.empty()) {
        Refresh();
        return std::nullopt;
    }
    // Copied before the erase, which destroys the front element.
    usingCode = codes.front();
    codes.erase(codes.begin());
    Refresh();
    return usingCode;
}

void VerifyCodeCache::Cusume(const std::string& /*code*/) {
    usingCode.clear();
    Refresh();
}

void VerifyCodeCache::Save() {
    if (UserData::GetInstance()->user_id.empty()) {
        Debug::LogError("user id is null,do not save and ignore.");
        return;
    }
    engine::PlayerPrefs::SetString(PreferenceKey(), engine::JsonUtility::ToJson(*this));
}
