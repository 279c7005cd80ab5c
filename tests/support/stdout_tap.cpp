// The standard-output tap: a pipe on descriptor 1 and a thread that counts
// and forwards what comes through it.
#include "tests/support/stdout_tap.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace stdouttap {
namespace {

// Atomic because the forwarding thread adds to it while test threads read it through Count.
std::atomic<long> g_count{0};
std::string g_prefix;
// A duplicate of the original descriptor 1 that forwarding writes to; it stays -1 until Start gets
// that far, so later Start calls return at once.
int g_original = -1;

void Forward(int readEnd) {
    char buf[4096];
    std::string line;
    for (;;) {
        ssize_t got = ::read(readEnd, buf, sizeof(buf));
        if (got <= 0) break;
        for (ssize_t i = 0; i < got; ++i) {
            if (buf[i] == '\n') {
                // The line buffer carries over between reads, so a line split across two reads is
                // still judged once, at its newline.
                if (line.compare(0, g_prefix.size(), g_prefix) == 0) g_count.fetch_add(1);
                line.clear();
            } else {
                line += buf[i];
            }
        }
        for (ssize_t done = 0; done < got;) {
            ssize_t put = ::write(g_original, buf + done, (size_t)(got - done));
            if (put <= 0) break;
            done += put;
        }
    }
}

}  // namespace

bool Start(const char* linePrefix) {
    if (g_original >= 0) return true;
    // Flushed first so text buffered before the switch goes to the original output rather than
    // through the pipe.
    std::fflush(stdout);
    int fds[2];
    if (::pipe(fds) != 0) return false;
    g_original = ::dup(1);
    if (g_original < 0 || ::dup2(fds[1], 1) < 0) return false;
    ::close(fds[1]);
    g_prefix = linePrefix;
    std::thread(Forward, fds[0]).detach();
    return true;
}

long Count() { return g_count.load(); }

}  // namespace stdouttap
