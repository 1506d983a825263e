#include "Desktop.h"

#include <string>

#include "ScriptRunner.h"
#include "engine/render/SoftwareRenderer.h"

void AddDesktopCommands(ScriptRunner& runner) {
    auto renderer = std::make_shared<engine::SoftwareRenderer>();
    runner.AddCommand("screenshot",
                      [renderer](const ScriptLine& line, std::string& error) -> ScriptRunner::Action {
                          if (line.args.empty()) {
                              error = "usage: screenshot FILE";
                              return nullptr;
                          }
                          std::string file = line.Rest(0);
                          return [renderer, file](ScriptRunner& r) {
                              if (!renderer->SavePNG(file))
                                  return r.Error("cannot write the screenshot " + file);
                              return ScriptRunner::Outcome::Next;
                          };
                      });
}

std::unique_ptr<engine::DesktopWindow> OpenDesktopWindow() {
    auto window = std::make_unique<engine::DesktopWindow>();
    if (!window->Open()) return nullptr;
    return window;
}
