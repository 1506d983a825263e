/*
 * Holds compile-time strings only, with no state. A value can differ from its identifier:
 * Scene_Battle is "game" and Scene_PvpSearch is "pvpmatch", so search for both spellings before
 * changing one.
 */
#pragma once
// Scene names of an older layout of the game; nothing reads them.

class SceneDefine {
public:
    static constexpr const char* Scene_Init = "init";
    static constexpr const char* Scene_Start = "start";
    static constexpr const char* Scene_Map = "map";
    static constexpr const char* Scene_SuperMap = "supermap";
    static constexpr const char* Scene_Battle = "game";
    static constexpr const char* Scene_Loading = "loading";
    static constexpr const char* Scene_PvpMap = "pvpmap";
    static constexpr const char* Scene_PvpSearch = "pvpmatch";
    static constexpr const char* Scene_Pvp = "pvp";
    static constexpr const char* Scene_Shezhun = "shezhun";
    static constexpr const char* Scene_Rank = "rank";
};
