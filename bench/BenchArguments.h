#pragma once

// The command line of the benchmarks that work on a folder.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace kv::bench {

// What a benchmark is given after its name, read before it touches
// anything: the arguments it takes (after "--" even those starting with
// '-'). --help or -h prints the usage, "usage: <name> <synopsis>" and then
// `details`, on standard output and ends the process with 0; an option it
// does not know, or fewer than `least` or more than `most` arguments, print
// the usage on standard error and end it with 2, so that no mistyped option
// is taken for a folder.
inline std::vector<std::string> ReadArguments(int argc, char** argv, const char* synopsis, const std::string& details,
                                              size_t least, size_t most)
{
    const auto usage = [&](std::FILE* to) { std::fprintf(to, "usage: %s %s\n%s", argv[0], synopsis, details.c_str()); };
    std::vector<std::string> given;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (options && std::strcmp(a, "--") == 0) {
            options = false;
        } else if (options && (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0)) {
            usage(stdout);
            std::exit(0);
        } else if (options && a[0] == '-' && a[1] != '\0') {
            std::fprintf(stderr, "%s: unknown option %s\n", argv[0], a);
            usage(stderr);
            std::exit(2);
        } else {
            given.emplace_back(a);
        }
    }
    if (given.size() < least || given.size() > most) {
        std::fprintf(stderr, "%s: %s\n", argv[0], given.size() < least ? "too few arguments" : "too many arguments");
        usage(stderr);
        std::exit(2);
    }
    return given;
}

} // namespace kv::bench
