#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// One run of a program as a child process, for the benchmarks that measure whole processes.
struct ChildRun {
    std::chrono::steady_clock::time_point started;  // just before the spawn
    double wallSeconds = 0;                         // from the spawn to the child's exit
    double peakMiB = 0;                             // the child's peak resident memory
    std::string printed;                            // all it wrote to its standard output
};

// Runs arguments[0] with the rest as its arguments and waits for it. Returns nothing and sets
// `error` when it cannot be started or does not exit with status 0.
std::optional<ChildRun> RunChild(const std::vector<std::string>& arguments, std::string& error);

// The median of the values, or 0 for none.
double Median(std::vector<double> values);
