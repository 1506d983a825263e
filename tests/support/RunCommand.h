#pragma once
#include <string>

// How a shell command ended and what it printed on its standard output.
struct CommandResult {
    int status = -1;  // as from pclose: a wait status, or -1 when the command could not be run
    std::string output;

    // The exit code of a command that exited, else -1 (killed by a signal, or never run).
    int ExitCode() const;
};

// Runs `command` through /bin/sh and reads all its output before waiting for it.
CommandResult RunCommand(const std::string& command);
