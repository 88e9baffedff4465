// pavix: the desktop program that stands in for the phone's activity.
#include <cstdio>

#include "Shell.h"
#include "engine/platform/ShellOptions.h"

int main(int argc, char** argv) {
    engine::ShellOptionsResult parsed = engine::parseShellOptions(argc, argv);
    if (!parsed.ok) {
        std::fprintf(stderr, "pavix: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(engine::shellUsage("pavix").c_str(), stdout);
        return 0;
    }
    pavix::Shell shell(parsed.options);
    return shell.run();
}
