#pragma once
// Reads the resource answers: JSON texts under the resource folder "json/" that stand in for server replies.
// The component sits on a scene object kept across scene loads; callers reach it through _instance.
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"

class LoadResJason : public engine::MonoBehaviour {
public:
    // The component set in the latest creation step; empty once that component is destroyed.
    static inline engine::Handle<LoadResJason> _instance;

    // Makes the scene object survive scene loads.
    void Awake() override;

    // The text of the resource "json/" + name, with every ".json" removed from name. A missing resource
    // gives an empty text and an error line.
    std::string LoadResourceTextfile(const std::string& name) const;
};
