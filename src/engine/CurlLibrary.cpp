#include "engine/CurlLibrary.h"

#include <dlfcn.h>

#include <atomic>

#include "engine/LoadedLibrary.h"
#include "engine/Log.h"

namespace engine {

namespace {

std::atomic<bool> gLoaded{false};

template <typename Fn>
bool Bind(void* lib, const char* name, Fn& out) {
    if (BindFunction(lib, name, out)) return true;
    Debug::LogError(std::string("The transfer library misses ") + name);
    return false;
}

const CurlLibrary* Load() {
    // Lazy binding: of the functions of libcurl and its two dozen dependencies only those called are bound
    // (binding all at once was a quarter of the load). The ones the game calls are bound below.
    void* lib = dlopen("libcurl.so.4", RTLD_LAZY | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        Debug::LogError(std::string("The transfer library could not be loaded: ") + (why ? why : "unknown"));
        return nullptr;
    }
    static CurlLibrary api;
    bool ok = true;
    ok &= Bind(lib, "curl_global_init", api.global_init);
    ok &= Bind(lib, "curl_easy_init", api.easy_init);
    ok &= Bind(lib, "curl_easy_cleanup", api.easy_cleanup);
    ok &= Bind(lib, "curl_easy_getinfo", api.easy_getinfo);
    ok &= Bind(lib, "curl_easy_strerror", api.easy_strerror);
    ok &= Bind(lib, "curl_easy_setopt", api.easy_setopt);
    ok &= Bind(lib, "curl_multi_init", api.multi_init);
    ok &= Bind(lib, "curl_multi_add_handle", api.multi_add_handle);
    ok &= Bind(lib, "curl_multi_remove_handle", api.multi_remove_handle);
    ok &= Bind(lib, "curl_multi_perform", api.multi_perform);
    ok &= Bind(lib, "curl_multi_info_read", api.multi_info_read);
    ok &= Bind(lib, "curl_multi_poll", api.multi_poll);
    ok &= Bind(lib, "curl_slist_append", api.slist_append);
    ok &= Bind(lib, "curl_slist_free_all", api.slist_free_all);
    ok &= Bind(lib, "curl_url", api.url);
    ok &= Bind(lib, "curl_url_set", api.url_set);
    ok &= Bind(lib, "curl_url_get", api.url_get);
    ok &= Bind(lib, "curl_url_cleanup", api.url_cleanup);
    ok &= Bind(lib, "curl_free", api.free);
    if (!ok) return nullptr;  // the handle stays open: a broken installation, nothing to gain from closing
    gLoaded = true;
    return &api;
}

}  // namespace

const CurlLibrary* Curl() {
    static const CurlLibrary* api = Load();
    return api;
}

bool CurlLoaded() {
    return gLoaded;
}

}  // namespace engine
