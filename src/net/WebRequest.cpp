/*
 * Wraps one engine request: Post encodes the form and prepares the call, Send starts it, and text
 * decodes the answer on first use. The encrypt flag and the output limit are read when decoding,
 * so they must be set before the first text call. After Dispose the object still answers: Send
 * gives null and isError is true.
 */
#include "net/WebRequest.h"

#include <exception>

#include "engine/Log.h"
#include "net/HttpNetWork.h"
#include "net/NetMsgHelper.h"

namespace VT::Net {

std::string LoggedLength(const std::string& text) {
    return "<" + std::to_string(text.size()) + " bytes>";
}

std::unique_ptr<WebRequest> WebRequest::Post(const std::string& url, VTForm& form, bool encrypt) {
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<WebRequest> req(new WebRequest());
    req->url_ = url;
    req->data_ = form.ReadyToSend();
    req->_bEncrypt = encrypt;
    engine::Debug::Log("Send:" + url + "_" + LoggedLength(req->data_));
    std::string body = NetMsgHelper::Encode(req->data_, encrypt);
    engine::Debug::Log("Send-Encrypt:" + url + "_" + LoggedLength(body));
    req->request_ = engine::WebRequest::Post(url, "data=" + body, "application/x-www-form-urlencoded");
    return req;
}

WebRequest::~WebRequest() {
    Dispose();
}

std::shared_ptr<engine::WebRequestAsyncOperation> WebRequest::Send() {
    if (!request_) return nullptr;
    return request_->SendWebRequest();
}

void WebRequest::ForLanPeer() {
    maxOutput_ = NetMsgHelper::kLanMaxOutput;
    if (request_) request_->allowPlainHttp = true;
}

std::string WebRequest::GetData(const std::string& text) {
    std::string why;
    std::optional<std::string> plain;
    try {
        plain = NetMsgHelper::Decode(text, _bEncrypt, {}, &why, maxOutput_);
    } catch (const std::exception& e) {
        // Out of memory on the way: the request still gets its answer, a failed one.
        why = e.what();
    }
    if (!plain) {
        engine::Debug::LogError(why);
        engine::Debug::LogError("Decompress_Error:   user_id: " + HttpNetWork::PlayerInfo().user_id +
                                "  interface: " + url_ + "  SendData: " + LoggedLength(data_) +
                                "  ReceiveData: " + LoggedLength(text));
        return kDecodeFailure;
    }
    engine::Debug::Log("DeCompress_" + url_ + "_:" + LoggedLength(*plain));
    return std::move(*plain);
}

const std::string& WebRequest::text() {
    // The first result is kept, a decode failure included, so ask only once the answer has
    // arrived.
    if (!decoded_) {
        text_ = GetData(Encrypt_Text());
        decoded_ = true;
    }
    return text_;
}

void WebRequest::Abort() {
    if (request_) request_->Abort();
}

// Stops the request before dropping it; a repeated call does nothing, so the destructor may follow
// an explicit Dispose.
void WebRequest::Dispose() {
    Abort();
    request_.reset();
}

}  // namespace VT::Net
