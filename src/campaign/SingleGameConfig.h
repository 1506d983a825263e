#pragma once
// The rules object of the campaign level being played (the members the shooting core reads so far).
class SingleGameConfig {
public:
    // Created on first use, never destroyed.
    static SingleGameConfig* GetInstance() {
        static SingleGameConfig instance;
        return &instance;
    }

    // Step time in seconds of the colour lights some levels carry.
    int ColorTime = 1;
    // Wind strength of the current arrow, 0 to 5.
    float Wind = 0.0f;
    // 1 pushes the aiming ray towards +x, 0 towards -x.
    int WindDir = 0;

private:
    SingleGameConfig() = default;
};
