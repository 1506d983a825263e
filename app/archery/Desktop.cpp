/*
 * Connects the script runner and the driver to the engine's drawing and desktop window. The
 * commands check their words first and return actions that do the work when the script reaches
 * them. The window's opener reads the settings, so they must be loaded before it is called.
 */
#include "Desktop.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "ScriptRunner.h"
#include "engine/Settings.h"
#include "engine/render/BandPool.h"
#include "engine/render/SoftwareRenderer.h"

void AddDesktopCommands(ScriptRunner& runner) {
    // Shared ownership, because the actions keep using this one renderer after this function has
    // returned.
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
    runner.AddCommand("render", [](const ScriptLine& line, std::string& error) -> ScriptRunner::Action {
        // -1 stands for "not parsed": a wrong word, a non-digit or a third digit leaves it there,
        // and it then meets the same usage error as 17 does. Two digits at most also keep
        // std::stoi from overflowing.
        int threads = -1;
        if (line.args.size() == 2 && line.args[0] == "threads") {
            const std::string& n = line.args[1];
            if (!n.empty() && n.size() <= 2 && std::all_of(n.begin(), n.end(), ::isdigit)) threads = std::stoi(n);
        }
        if (threads < 0 || threads > 16) {
            error = "usage: render threads N (0 to 16)";
            return nullptr;
        }
        return [threads](ScriptRunner&) {
            engine::render::BandPool::SetThreads(threads);
            return ScriptRunner::Outcome::Next;
        };
    });
}

std::unique_ptr<engine::DesktopWindow> OpenDesktopWindow() {
    auto window = std::make_unique<engine::DesktopWindow>();
    engine::DesktopWindow::Options options;
    // A negative setting becomes 0, which asks for the fitted size.
    options.width = std::max(0, engine::Settings::GetInt("window_width", 0));
    options.height = std::max(0, engine::Settings::GetInt("window_height", 0));
    if (!window->Open(options)) return nullptr;
    return window;
}
