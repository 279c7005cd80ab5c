// Counts what the engine prints on standard output while a test runs.
//
// The engine (a g++ unit) prints one "time cost: ..." line per frame it
// enlarges. The tap puts a pipe in place of the process's standard output
// (file descriptor 1), counts the lines that start with a prefix and passes
// everything on to the original output. Plain C++ types only: Win32 units
// include this header.
#pragma once

namespace stdouttap {

// Starts the tap (once per process); false when the pipe cannot be made.
bool Start(const char* linePrefix);
// Lines that started with the prefix so far.
long Count();

}  // namespace stdouttap
