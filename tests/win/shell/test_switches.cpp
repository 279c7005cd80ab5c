// The switches of the framework's command line, each given to the real
// program in a process of its own with the exception trace on: none may
// end in an access violation, and each either ends the program or shows
// its main window, which then closes as usual.
//
//   shell_switches.exe <unix path of zarn.exe.so>
#include <windows.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/wincheck.h"

namespace {

enum Outcome { kEnds, kShowsWindow };

struct Case {
    const char* args;
    Outcome outcome;
};

// What the program does with each switch: print, register and unregister
// end it; /dde serves nothing here, so it ends too; the rest start it as
// usual (an unknown switch is ignored).
const Case kCases[] = {
    {"/dde", kEnds},
    {"/p", kEnds},
    {"/pt", kEnds},
    {"/Register", kEnds},
    {"/Unregister", kEnds},
    {"/Automation", kShowsWindow},
    {"/Embedding", kShowsWindow},
    {"/x", kShowsWindow},
    {"-dde", kEnds},
};

const char kTraceFile[] = "switches_seh.log";

struct Search {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK FindShown(HWND hwnd, LPARAM lp) {
    Search* s = reinterpret_cast<Search*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == s->pid && IsWindowVisible(hwnd) && GetMenu(hwnd) != nullptr) {
        s->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// The program's visible main window (a top-level window with a menu bar).
HWND ShownWindow(DWORD pid) {
    Search s = {pid, nullptr};
    EnumWindows(FindShown, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

// Starts the program with the exception trace of Wine on. The child takes
// this process's standard error as its own, so it is pointed at the trace
// file while the child starts.
bool Start(const std::string& exe, const char* args, PROCESS_INFORMATION& pi) {
    std::string cmd = "\"" + exe + "\" " + args;
    int saved = dup(2);
    int fd = open(kTraceFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (saved < 0 || fd < 0) return false;
    dup2(fd, 2);
    close(fd);
    SetEnvironmentVariableA("WINEDEBUG", "+seh");
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    BOOL ok = CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    SetEnvironmentVariableA("WINEDEBUG", "-all");
    dup2(saved, 2);
    close(saved);
    return ok != FALSE;
}

int AccessViolations() {
    std::ifstream in(kTraceFile);
    std::string line;
    int n = 0;
    while (std::getline(in, line))
        if (line.find("dispatch_exception code=c0000005") != std::string::npos) ++n;
    return n;
}

void RunCase(const std::string& exe, const Case& c) {
    const std::string what = std::string("zarn.exe ") + c.args;
    PROCESS_INFORMATION pi = {};
    if (!Start(exe, c.args, pi)) {
        ZCHECK(false, what + ": the program starts");
        return;
    }
    // Wait until it ends or shows its window.
    bool ended = false;
    HWND shown = nullptr;
    for (int waited = 0; waited < 60000 && !ended && !shown; waited += 100) {
        ended = WaitForSingleObject(pi.hProcess, 100) == WAIT_OBJECT_0;
        if (!ended) shown = ShownWindow(pi.dwProcessId);
    }
    if (c.outcome == kEnds) {
        ZCHECK(ended, what + ": the program ends by itself");
        ZCHECK(!shown, what + ": no window is shown");
    } else {
        ZCHECK(shown != nullptr, what + ": the main window is shown");
        if (shown) PostMessageA(shown, WM_CLOSE, 0, 0);
        ended = WaitForSingleObject(pi.hProcess, 30000) == WAIT_OBJECT_0;
        ZCHECK(ended, what + ": closing the main window ends the program");
    }
    if (!ended) TerminateProcess(pi.hProcess, 99);
    WaitForSingleObject(pi.hProcess, 10000);
    ZCHECK_EQ(0, AccessViolations(), what + ": no access violation in the exception trace");
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: %s ZARN-EXE-SO\n", argv[0]);
        return 2;
    }
    // The unix path as the program's drive Z: sees it.
    std::string exe = std::string("Z:") + argv[1];
    for (char& ch : exe)
        if (ch == '/') ch = '\\';
    for (const Case& c : kCases) RunCase(exe, c);
    return zcheck_summary();
}
