#pragma once
// The one gateway for analytics events. No analytics service is connected: every call applies its gate
// and ends; only the tutorial-step and login-day events leave a log line.
//
// Gates: attribution calls are skipped on the OPPO and TOLVA channels; the other calls on a test device.
#include <string>

class Statistics {
public:
    static inline bool openUmeng = false;

    // False on a test device.
    static bool shouldSendEnvent();
    // False on the OPPO and TOLVA channels.
    static bool shouldSendAdjust();

    static void StartAdjust();
    static void Adjust_Event(const std::string& token);
    static void Adjust_RevenueEvent(const std::string& token, double price);

    static void GA_DesignEvent(const std::string& name);
    static void GA_ProgressionEvent(const std::string& progression);
    static void GA_RevenueEvent(const std::string& currency, double price, const std::string& sourceType,
                                const std::string& identifier, const std::string& receipt,
                                const std::string& signature);
    static void GA_SourceEvent(const std::string& currency, float amount, const std::string& itemType,
                               const std::string& itemId);

    static void UM_Event(const std::string& id);
    static void UM_StartLevelEvent(const std::string& level);
    static void UM_FinishLevelEvent(const std::string& level);
    static void UM_FailLevelEvent(const std::string& level);

    // "FTE_map_" + "old_"/"new_" (the scene set in use) + step.
    static void FastGuideEvent(int step);
    // "Login_map_" + "old_"/"new_" + day.
    static void FastLoginEvent(int day);
};
