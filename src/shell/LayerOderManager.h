#pragma once
// A stack of in-window panels that take the back key ("Msg_KeyBack" on the queued message centre): the
// newest panel gets OnBack; with none, the application is asked to quit.
#include <functional>
#include <vector>

#include "engine/Hook.h"
#include "shell/Subscriptions.h"

class LayerOderInterface {
public:
    virtual ~LayerOderInterface() = default;
    virtual void OnBack() = 0;
};

class LayerOderManager : public Subscriptions {
public:
    // Asked to quit when the key arrives with no panel; the platform bridge's exit when set, else the
    // engine application's quit.
    static inline engine::Hook<void()> QuitApplication;

    // Made on first use (registers its "Msg_KeyBack" handler); Engine::Reset drops it.
    static LayerOderManager& GetInstance();
    // The manager when it was made, else null.
    static LayerOderManager* Current();

    void Push(LayerOderInterface* panel);
    void Remove(LayerOderInterface* panel);
    const std::vector<LayerOderInterface*>& Panels() const { return panels; }

    void OnKeyBack(const MsgData& data);

private:
    LayerOderManager();

    std::vector<LayerOderInterface*> panels;
};
