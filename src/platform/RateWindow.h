#pragma once
// The rating prompt (window Rate): Continue opens the game's page in the store and closes the prompt;
// cancel or the back key only close it. It grants and stores nothing.
//
// The store page is the setting "store_page_url" (the store's app-details address ending in "?id=")
// followed by the application identifier.
#include <string>

#include "engine/ui/RectTransform.h"
#include "shell/BaseWindow.h"

class RateWindow : public BaseWindow {
public:
    static constexpr const char* kDefaultStorePage = "https://store.example.com/store/apps/details?id=";

    engine::RectTransform* Bg = nullptr;

    static std::string StorePageUrl();

    void OnClickContinue();
    void OnClickCancel();

protected:
    engine::Routine EnterAnimatoion() override;
    void OnBack() override;
};
