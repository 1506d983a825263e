/*
 * Registers DownloadWait with a builder that changes no window settings and adds no children.
 */
#include "shell/DownloadWaitWindow.h"

#include "shell/WindowRegistry.h"

namespace {

void BuildDownloadWait(engine::GameObject* root) {
    WindowFactory::MakeWindow<DownloadWaitWindow>(root);
}

}  // namespace

REGISTER_WINDOW(DownloadWait, BuildDownloadWait);
