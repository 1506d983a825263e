/*
 * Sends POSTs one at a time through a single curl handle that lives as long as the client. Post
 * encodes the JSON, hands it to PostRaw for the transfer and decodes the reply with the same key.
 * As calls share the handle, a client must not be used from two threads at once.
 */
#include "support/LanTestClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

#include "engine/Json.h"
#include "net/NetMsgHelper.h"

namespace {

// Curl may deliver a body in several pieces, and returning fewer bytes than given would abort the
// transfer.
size_t Append(char* data, size_t size, size_t n, void* out) {
    static_cast<std::string*>(out)->append(data, size * n);
    return size * n;
}

// Called per header line; the status line has no colon and is skipped. "Content-Type: text/html"
// is stored as content-type with "text/html", and a repeated name keeps its last value.
size_t Header(char* data, size_t size, size_t n, void* out) {
    std::string line(data, size * n);
    auto colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        std::string value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ')) value.erase(value.begin());
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
        (*static_cast<std::map<std::string, std::string>*>(out))[name] = value;
    }
    return size * n;
}

}  // namespace

LanTestClient::LanTestClient(std::string bindAddress, int port, std::string host, std::string key)
    : bind_(std::move(bindAddress)),
      base_("http://" + host + ":" + std::to_string(port)),
      key_(key.empty() ? VT::Net::NetMsgHelper::key() : std::move(key)),
      curl_(curl_easy_init()) {}

LanTestClient::~LanTestClient() {
    if (curl_) curl_easy_cleanup(static_cast<CURL*>(curl_));
}

LanTestClient::Result LanTestClient::Post(const std::string& path, const std::string& json, long timeoutMs) {
    Result r = PostRaw(path, "data=" + VT::Net::NetMsgHelper::Encode(json, true, key_), timeoutMs);
    // Decoding is tried whatever the HTTP status, so an error reply's JSON is available too.
    if (r.answered) r.json = VT::Net::NetMsgHelper::Decode(r.body, true, key_).value_or("");
    return r;
}

LanTestClient::Result LanTestClient::PostRaw(const std::string& path, const std::string& body, long timeoutMs,
                                             const std::string& contentType) {
    Result r;
    CURL* c = static_cast<CURL*>(curl_);
    // Clears the options of the previous call, so each request starts from curl's defaults.
    curl_easy_reset(c);
    const std::string url = base_ + path;
    // The "host!" prefix makes curl take the text as an address or host name, not an interface
    // name.
    const std::string iface = "host!" + bind_;
    const std::string type = "Content-Type: " + contentType;
    curl_slist* headers = curl_slist_append(nullptr, type.c_str());
    // An empty Expect removes that header, so curl does not wait for a 100 Continue before a
    // larger body.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_INTERFACE, iface.c_str());
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // Curl does not copy the body, which must outlive the transfer; the explicit size lets it
    // contain zero bytes.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &r.body);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, Header);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &r.headers);
    CURLcode code = curl_easy_perform(c);
    curl_slist_free_all(headers);
    // Only a failed transfer counts as no answer; an HTTP 500 passes here with its status.
    if (code != CURLE_OK) {
        r.error = curl_easy_strerror(code);
        return r;
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    r.answered = true;
    return r;
}

std::string LanTestClient::Code(const Result& r) {
    engine::JsonValue j;
    if (!engine::TryParseJson(r.json, j) || !j.is_object()) return "";
    return engine::JsonMemberText(j, "code").value_or("");
}
