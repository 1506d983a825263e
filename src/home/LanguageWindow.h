#pragma once
// The language choice (window Language = 37), opened from the settings: one toggle per display language,
// OK and close. Every showing starts from the language in use; a language the localisation table has no
// column for is not offered. OK makes the pick the localisation's language at once (every label that
// follows its term changes with it), stores it in the preference "language" for the next start, closes
// and sends "Msg_UploadLanguage". Close and the back key change nothing.
#include <string>
#include <vector>

#include "engine/ui/Toggle.h"
#include "shell/BaseWindow.h"

class LanguageWindow : public BaseWindow {
public:
    // The display languages, by toggle index.
    static const std::vector<std::string>& Languages();

    std::vector<engine::Toggle*> countries;
    std::string lan;

    // The current localisation language in lower case (the preference's spelling).
    static std::string CurrentName();
    // Whether the localisation table has a column of this very language.
    static bool Offered(const std::string& language);

    void OnToggleOn(int index, bool on);
    void OnClickOk();
    void OnClickClose();

    void Start() override;

protected:
    void OnEnter() override;
    void OnBack() override;

private:
    void SelectCurrent();
};
