// archery-codec [--key KEY] encode|decode
// Reads stdin and writes stdout in the server message codec, for reading and writing captured traffic.
// The key is the codec key setting unless --key is given. decode also takes a whole form body ("data=...").
#include <iostream>
#include <iterator>
#include <string>

#include "engine/Log.h"
#include "net/NetMsgHelper.h"

namespace {

int Usage() {
    std::cerr << "usage: archery-codec [--key KEY] encode|decode  (stdin to stdout)\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Debug::SetEcho(false);
    std::string key;
    std::string mode;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--key" && i + 1 < argc) {
            key = argv[++i];
        } else if ((arg == "encode" || arg == "decode") && mode.empty()) {
            mode = arg;
        } else {
            return Usage();
        }
    }
    if (mode.empty()) return Usage();
    if (!key.empty() && !VT::Net::NetMsgHelper::IsUsableKey(key)) {
        std::cerr << "archery-codec: the key must hold at least " << VT::Net::NetMsgHelper::KeyLen
                  << " characters\n";
        return 2;
    }
    if (key.empty()) key = VT::Net::NetMsgHelper::key();

    std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    if (mode == "encode") {
        std::cout << VT::Net::NetMsgHelper::Encode(input, true, key);
        return 0;
    }
    while (!input.empty() && (input.back() == '\n' || input.back() == '\r' || input.back() == ' '))
        input.pop_back();
    if (input.rfind("data=", 0) == 0) input.erase(0, 5);
    std::string why;
    auto plain = VT::Net::NetMsgHelper::Decode(input, true, key, &why);
    if (!plain) {
        std::cerr << "archery-codec: can not deCompress (" << why << ")\n";
        return 1;
    }
    std::cout << *plain;
    return 0;
}
