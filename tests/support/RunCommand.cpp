/*
 * Runs a shell command through a pipe, draining its output to the end before pclose, so a full
 * pipe cannot block the command.
 */
#include "support/RunCommand.h"

#include <sys/wait.h>

#include <cstdio>

int CommandResult::ExitCode() const {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

CommandResult RunCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) result.output.append(buffer, n);
    result.status = pclose(pipe);
    return result;
}
