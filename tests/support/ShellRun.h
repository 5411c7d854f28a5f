// Runs an independent command-line tool and returns what it printed.
#pragma once

#include <cstdio>
#include <string>

namespace esocial::testsupport {

struct ShellResult {
    int status = -1;
    std::string output;
};

inline ShellResult RunShell(const std::string& command) {
    ShellResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    result.status = pclose(pipe);
    return result;
}

}  // namespace esocial::testsupport
