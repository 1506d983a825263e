#pragma once
// The transfer library, loaded on the first request. Linking it would map it and its two dozen dependencies
// (and relocate them) at every start, though most runs send nothing before their first frame, and many runs
// (tests, scripts without a server) never send anything. A process that cannot load it gets null from
// Curl() and reports its requests as failed.
#include <curl/curl.h>

namespace engine {

struct CurlLibrary {
    decltype(&curl_global_init) global_init;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_poll) multi_poll;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
    decltype(&curl_url) url;
    decltype(&curl_url_set) url_set;
    decltype(&curl_url_get) url_get;
    decltype(&curl_url_cleanup) url_cleanup;
    decltype(&curl_free) free;

    // The option setter is variadic: each kind of value gets its own typed call, so what is passed always
    // has the type the library reads for that option (a plain int where a long is read would be a fault).
    CURLcode SetLong(CURL* easy, CURLoption option, long value) const { return easy_setopt(easy, option, value); }
    CURLcode SetOffset(CURL* easy, CURLoption option, curl_off_t value) const {
        return easy_setopt(easy, option, value);
    }
    CURLcode SetPointer(CURL* easy, CURLoption option, const void* value) const {
        return easy_setopt(easy, option, value);
    }
    CURLcode SetWriter(CURL* easy, CURLoption option, curl_write_callback value) const {
        return easy_setopt(easy, option, value);
    }
    // A long read through a pointer (CURLINFO_RESPONSE_CODE and the like).
    CURLcode InfoLong(CURL* easy, CURLINFO info, long* value) const { return easy_getinfo(easy, info, value); }

    decltype(&curl_easy_setopt) easy_setopt;
};

// The loaded library, or null when it cannot be loaded (or misses a function). The first call loads it;
// later calls return the same answer.
const CurlLibrary* Curl();

// Whether this process has loaded it (a start-up that sent nothing has not).
bool CurlLoaded();

}  // namespace engine
