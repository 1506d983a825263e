// Fuzz target of the server message decoder: any answer body either decodes or is refused, without a
// crash, and whatever decodes comes back unchanged through the encoder. Built as fuzz_decoder with
// clang's libFuzzer; the normal test build runs the seed corpus through it (DecoderCorpusTest).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "net/NetMsgHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using VT::Net::NetMsgHelper;
    static const std::string key = NetMsgHelper::key();
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    for (bool encrypt : {true, false}) {
        std::string why;
        std::optional<std::string> decoded = NetMsgHelper::Decode(body, encrypt, key, &why);
        if (!decoded) {
            if (why.empty()) __builtin_trap();  // a refusal always says which step failed
            continue;
        }
        std::optional<std::string> again =
            NetMsgHelper::Decode(NetMsgHelper::Encode(*decoded, encrypt, key), encrypt, key);
        if (!again || *again != *decoded) __builtin_trap();
    }
    try {
        NetMsgHelper::DeCompress(std::span<const uint8_t>(data, size));
    } catch (const std::runtime_error&) {
    }
    return 0;
}
