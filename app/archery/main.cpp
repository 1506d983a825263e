/*
 * Turns the command line into driver options and runs them; a parse failure prints the usage and
 * returns 1.
 */
#include <cstdio>
#include <string>
#include <utility>

#include "Driver.h"

int main(int argc, char** argv) {
    DriverOptions options;
    std::string error;
    if (!Driver::Parse(argc, argv, options, error)) {
        std::fprintf(stderr, "archery: %s\n%s\n", error.c_str(), Driver::Usage());
        return 1;
    }
    return Driver(std::move(options)).Run();
}
