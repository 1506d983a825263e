#include "Desktop.h"

#include <algorithm>
#include <string>

#include "ScriptRunner.h"
#include "engine/Settings.h"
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
    engine::DesktopWindow::Options options;
    options.width = std::max(0, engine::Settings::GetInt("window_width", 0));
    options.height = std::max(0, engine::Settings::GetInt("window_height", 0));
    if (!window->Open(options)) return nullptr;
    return window;
}
