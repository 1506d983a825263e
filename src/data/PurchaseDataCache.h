#pragma once
// The store payment in progress: set by the platform bridge, read by the shop's record writers and the
// payment analytics.
#include <optional>
#include <string>

class PurchaseDataCache {
public:
    static inline int curPayId = 1;  // cash pack id
    static inline std::string curPayIdentifier;
    static inline std::string curPaySignature;
    static inline std::string curPayOder;
    static inline std::string localOder;
    static inline std::string curPayJson;
    static inline int curPayItemId = 0;
    static inline std::optional<std::string> RudorToken;

    static void ResetForTests() {
        curPayId = 1;
        curPayIdentifier.clear();
        curPaySignature.clear();
        curPayOder.clear();
        localOder.clear();
        curPayJson.clear();
        curPayItemId = 0;
        RudorToken.reset();
    }
};
