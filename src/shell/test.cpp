/*
 * Runs its checks in one pass behind the developer gate; the two prices write the same amount with
 * opposite separators, and a price that throws stops neither the next one nor the steps after it.
 */
#include "shell/test.h"

#include <exception>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "shell/DeveloperTools.h"
#include "shell/GameUtil.h"

void test::Start() {
    if (!DeveloperTools::Allow("test")) return;
    for (const char* price : {"4.999,99$", "4,999.99$"}) {
        try {
            engine::Debug::Log(GameUtil::GetOriginalPrice(price, 50));
        } catch (const std::exception&) {
            // GetOriginalPrice has logged why.
        }
    }
    if (list) list->InitScrollview(100);
    if (auto answer = engine::Resources::Load<engine::TextAsset>("test"))
        engine::Debug::Log(answer->text());
    else
        engine::Debug::LogWarning("test: no text resource \"test\"");
}
