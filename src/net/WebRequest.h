#pragma once
// One POST carrying a form in the message codec, and the decoder of its answer.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/WebRequest.h"
#include "net/NetMsgHelper.h"
#include "net/VTForm.h"

namespace VT::Net {

class WebRequest {
public:
    // The text returned in place of an answer that does not decode.
    static constexpr const char* kDecodeFailure = "can not deCompress";

    // Prepares (does not send) a POST whose body is exactly "data=" + the encoded form.
    static std::unique_ptr<WebRequest> Post(const std::string& url, VTForm& form, bool encrypt);

    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest();

    std::shared_ptr<engine::WebRequestAsyncOperation> Send();
    bool isDone() const { return request_ && request_->isDone(); }

    // The decoded answer of an encoded text, or kDecodeFailure (with an error line).
    std::string GetData(const std::string& text);

    // The other phone of a LAN duel: plain HTTP, which it speaks, and its small messages' inflate bound
    // (NetMsgHelper::kLanMaxOutput). Call before Send.
    void ForLanPeer();

    void Abort();
    void Dispose();

    const std::string& url() const { return url_; }
    std::string error() const { return request_ ? request_->error() : std::string(); }
    bool isError() const { return !request_ || request_->isNetworkError(); }
    int64_t responseCode() const { return request_ ? request_->responseCode() : 0; }
    int timeout() const { return request_ ? request_->timeout : 0; }
    void setTimeout(int seconds) {
        if (request_) request_->timeout = seconds;
    }
    // The answer body exactly as received.
    std::string Encrypt_Text() const { return request_ ? request_->downloadHandler().text() : std::string(); }
    // The decoded answer (decoded once, then kept).
    const std::string& text();
    // The JSON text that was sent.
    const std::string& data() const { return data_; }
    bool BEncrypt() const { return _bEncrypt; }
    void SetBEncrypt(bool on) { _bEncrypt = on; }

private:
    WebRequest() = default;

    bool _bEncrypt = true;
    std::shared_ptr<engine::WebRequest> request_;
    std::string url_;
    std::string data_;
    std::string text_;
    bool decoded_ = false;
    size_t maxOutput_ = NetMsgHelper::kServerMaxOutput;
};

// "<N bytes>": how log lines stand for texts that may carry secrets.
std::string LoggedLength(const std::string& text);

}  // namespace VT::Net
