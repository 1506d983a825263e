#pragma once
// The end-user agreement (window License = 39), in the player's language: the streaming-asset file
// "language/<Language>.txt" (one of GameData::languages, else English), shown in one or two parts. The
// window accepts on its first frame ("Msg_AcceptLicense").
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/BaseWindow.h"
#include "shell/MultiText.h"

class LicenseWindow : public BaseWindow {
public:
    using Parts = std::optional<std::vector<std::string>>;
    using Handler = std::function<void(Parts)>;

    MultiText* multiText = nullptr;

    void OnClickAccept();
    void OnClickCancel();
    void ReadText(const std::string& language, Handler handler);
    engine::Routine LoadForAndroid(std::string fromPath, std::string file, Handler handler);
    static Parts LoadForIOS(const std::string& fromPath, const std::string& file);
    // Fewer than four lines: the text as one part; otherwise two halves, each line followed by "\n".
    static std::vector<std::string> SpliteInFour(const std::string& text);

    void Awake() override;
    void Start() override;

protected:
    void OnBack() override {}

private:
    void ShowParts(Parts parts);
};
