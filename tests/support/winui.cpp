// The program driver of the Win32 tests: see winui.h.
#include "tests/support/winui.h"

#include <commctrl.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "classlib.h"
#include "tests/support/wincheck.h"

namespace winui {
namespace {

// Sent with SendMessage, so the caller blocks until the function has run and its stack copy stays
// alive; kRunPosted returns at once, so its function must live on the heap.
const UINT kRunNow = WM_USER + 1;     // lParam: std::function<void()>*, caller keeps it
const UINT kRunPosted = WM_USER + 2;  // lParam: std::function<void()>*, the helper deletes it

// Messages to this window are handled on the thread that created it, which is how code from other
// threads gets run on the window thread.
HWND g_helper = nullptr;  // message-only window of the window thread
DWORD g_uiThread = 0;
// Set once AfxWinMain has returned; after that OnUi refuses to run code and waits stop early.
std::atomic<bool> g_programEnded{false};
std::atomic<bool> g_scriptDone{false};

// Both kinds run the function on the window thread; the unique_ptr frees a posted copy after it
// runs, even if it throws.
LRESULT CALLBACK HelperProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kRunNow) {
        (*reinterpret_cast<std::function<void()>*>(lp))();
        return 0;
    }
    if (msg == kRunPosted) {
        std::unique_ptr<std::function<void()>> fn(reinterpret_cast<std::function<void()>*>(lp));
        (*fn)();
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

// A second registration of the same class fails but leaves the class in place, so creating the
// window again still works.
HWND CreateHelper() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = HelperProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ZarnTestDriverHelper";
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
}

// The command line after the program's own name.
const char* CommandTail() {
    // For "\"C:\\a b\\t.exe\"  -x y" the quoted name and closing quote are skipped, then the
    // blanks, leaving "-x y"; with no arguments the result is the string's terminator.
    const char* p = GetCommandLineA();
    if (*p == '"') {
        ++p;
        while (*p && *p != '"') ++p;
        if (*p) ++p;
    } else {
        while (*p && *p != ' ' && *p != '\t') ++p;
    }
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

// "#32770" is the system's class for dialog boxes, message boxes included.
bool IsDialogBox(HWND hwnd) { return ClassName(hwnd) == "#32770"; }

struct MatchArgs {
    const std::function<bool(HWND)>* match;
    HWND found;
};

BOOL CALLBACK MatchTopLevel(HWND hwnd, LPARAM lp) {
    MatchArgs* a = reinterpret_cast<MatchArgs*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    // Windows of other processes, the helper and hidden windows are passed over; returning FALSE
    // stops EnumWindows at the first match.
    if (pid != GetCurrentProcessId() || hwnd == g_helper || !IsWindowVisible(hwnd) || !(*a->match)(hwnd)) return TRUE;
    a->found = hwnd;
    return FALSE;
}

// The first visible top-level window of this process (the kit's helper
// window aside) for which match holds.
HWND FindTopMatching(const std::function<bool(HWND)>& match) {
    // found stays null when no window matches.
    MatchArgs a = {&match, nullptr};
    EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&a));
    return a.found;
}

HWND FindTop(const char* cls, const char* caption, bool needMenu) {
    // A null class or caption matches any; asking for a menu without a class also rules out dialog
    // boxes, so a dialog with a menu bar is not taken for the main window.
    return FindTopMatching([=](HWND hwnd) {
        if (needMenu && GetMenu(hwnd) == nullptr) return false;
        if (cls && ClassName(hwnd) != cls) return false;
        if (!cls && needMenu && IsDialogBox(hwnd)) return false;
        return !caption || Text(hwnd) == caption;
    });
}

// The application's main window once it is shown: the one the application
// names, else a visible top-level window of the program with a menu bar.
HWND FindMain() {
    // The application's own main window is used only while it is still a window and visible;
    // otherwise the search falls back to a visible menu-bearing window.
    CWinApp* app = AfxGetApp();
    CWnd* main = app ? app->m_pMainWnd : nullptr;
    HWND hwnd = main ? main->m_hWnd : nullptr;
    if (hwnd && IsWindow(hwnd) && IsWindowVisible(hwnd)) return hwnd;
    return FindTop(nullptr, nullptr, true);
}

// Cancels a visible dialog box (a modal dialog that a failed script left
// up, a message box over it); lp counts them.
BOOL CALLBACK CancelDialog(HWND hwnd, LPARAM lp) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == GetCurrentProcessId() && IsWindowVisible(hwnd) && IsDialogBox(hwnd)) {
        // Posted, not sent, so the enumeration never waits on the dialog; returning TRUE keeps
        // going so every visible dialog of the process is cancelled in one pass.
        PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        ++*reinterpret_cast<int*>(lp);
    }
    return TRUE;
}

struct DescArgs {
    int id;
    HWND found;
};

BOOL CALLBACK FindDescendant(HWND hwnd, LPARAM lp) {
    DescArgs* a = reinterpret_cast<DescArgs*>(lp);
    // EnumChildWindows visits children at every depth, so the first window with the id wins
    // wherever it sits.
    if (GetDlgCtrlID(hwnd) == a->id) {
        a->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

std::vector<HWND> DirectChildren(HWND parent) {
    std::vector<HWND> out;
    // Only the first level of children, in the order GW_HWNDNEXT gives.
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
    return out;
}

void EndProcess(int code) {
    // Flushed by hand because TerminateProcess skips the runtime's exit work, which would
    // otherwise lose buffered output.
    std::fflush(stdout);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
}

void Fail(const char* what) { zcheck::report(false, __FILE__, __LINE__, what); }

// Makes the calling thread the window thread of the kit.
void AttachWindowThread() {
    // The helper is made only on the first call, on the thread calling then; later calls only set
    // the thread id.
    g_uiThread = GetCurrentThreadId();
    if (!g_helper) g_helper = CreateHelper();
}

// The posted messages of a key press and release.
void PostKeyMessages(HWND target, UINT vk, bool alt) {
    UINT scan = MapVirtualKeyA(vk, 0);
    // Repeat count 1 in the low bits, the scan code from bit 16, and bit 29 for an Alt chord; the
    // release adds bits 30 and 31 (key was down, now going up).
    LPARAM lp = 1 | (static_cast<LPARAM>(scan) << 16) | (alt ? (1 << 29) : 0);
    PostMessageA(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, lp);
    PostMessageA(target, alt ? WM_SYSKEYUP : WM_KEYUP, vk, lp | 0xC0000000);
}

// What the thread's input state says (zeros when it cannot be read).
GUITHREADINFO GuiThreadInfo(DWORD threadId) {
    GUITHREADINFO gti = {};
    gti.cbSize = sizeof(gti);
    // cbSize must be set before the call; on failure the struct is cleared again so callers read
    // null windows.
    if (!GetGUIThreadInfo(threadId, &gti)) {
        gti = {};
        gti.cbSize = sizeof(gti);
    }
    return gti;
}

// The window that has the focus (else the active one) on the window thread.
HWND UiFocus() {
    GUITHREADINFO gti = GuiThreadInfo(g_uiThread);
    return gti.hwndFocus ? gti.hwndFocus : gti.hwndActive;
}

DWORD WINAPI Watchdog(LPVOID param) {
    // The limit arrives through the thread parameter; after it passes the failure is counted, the
    // summary printed, and the process ends with code 3 whatever the other threads are doing.
    Sleep(static_cast<DWORD>(reinterpret_cast<INT_PTR>(param)));
    std::printf("FAILED: the test run exceeded its time limit\n");
    zcheck::failed()++;
    zcheck_summary();
    EndProcess(3);
    return 0;
}

struct DriverArgs {
    const std::function<void()>* script;
    bool closeAtEnd;
};

DWORD WINAPI Driver(LPVOID param) {
    DriverArgs* args = static_cast<DriverArgs*>(param);
    (*args->script)();
    // The window thread may be stuck in AfxWinMain, so a program that does not close within 30
    // seconds is ended from here with code 1.
    if (args->closeAtEnd && !CloseProgram(30000)) {
        Fail("the program ends when its main window is closed");
        zcheck_summary();
        EndProcess(1);
    }
    g_scriptDone = true;
    return 0;
}

}  // namespace

// ---- Running ------------------------------------------------------------------------

void ResetProfile() { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Local AppWizard-Generated Applications\\Zarn"); }

bool ProgramEnded() { return g_programEnded; }

bool CloseProgram(int timeoutMs) {
    // g_programEnded is set only by RunProgram after AfxWinMain returns, so this waits for the
    // program itself to end; with no main window found nothing is posted and it only waits.
    if (g_programEnded) return true;
    HWND frame = FindMain();
    if (frame) PostMessageA(frame, WM_CLOSE, 0, 0);
    return WaitFor([] { return g_programEnded.load(); }, timeoutMs);
}

void StartApp() {
    static char empty[] = "";
    // Sets up the class library and the common controls without running the application, and makes
    // the calling thread the window thread.
    AfxWinInit(GetModuleHandleA(nullptr), nullptr, empty, SW_SHOWNORMAL);
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    AttachWindowThread();
}

void StartWatchdog(int timeoutMs) {
    // The thread handle is not kept; the watchdog ends with the process.
    CreateThread(nullptr, 0, Watchdog, reinterpret_cast<LPVOID>(static_cast<INT_PTR>(timeoutMs)), 0, nullptr);
}

int RunProgram(const std::function<void()>& script, const Options& options) {
    // The window thread is attached and the flags reset before the driver starts, so its first
    // OnUi calls find the helper; args lives on this stack, which outlasts the driver because the
    // driver is waited for below or the process is ended.
    if (!options.keepProfile) ResetProfile();
    AttachWindowThread();
    g_programEnded = false;
    g_scriptDone = false;

    StartWatchdog(options.timeoutMs);
    DriverArgs args = {&script, options.closeAtEnd};
    HANDLE driver = CreateThread(nullptr, 0, Driver, &args, 0, nullptr);

    // AfxWinMain takes a writable command line; lstrcpynA cuts anything longer than the buffer.
    static char cmdline[32768];
    lstrcpynA(cmdline, CommandTail(), sizeof(cmdline));
    AfxWinMain(GetModuleHandleA(nullptr), nullptr, cmdline, SW_SHOWNORMAL);
    g_programEnded = true;

    // The script may still be waiting for something that will not come now;
    // calls it has already sent to this thread are still answered.
    bool driverDone = false;
    for (DWORD start = GetTickCount(); GetTickCount() - start < 60000;) {
        // Wakes every 200 ms or on any input, and dispatches what has arrived so sends from the
        // script are answered while the driver finishes; the wait lasts at most 60 seconds.
        DWORD r = MsgWaitForMultipleObjects(1, &driver, FALSE, 200, QS_ALLINPUT);
        if (r == WAIT_OBJECT_0) {
            driverDone = true;
            break;
        }
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    if (!driverDone) {
        Fail("the program ran until the test script had finished");
        int rc = zcheck_summary();
        // The summary's code, or 1 should the summary report success, so ctest sees the failure.
        EndProcess(rc ? rc : 1);
    }
    if (!g_scriptDone && options.closeAtEnd) Fail("the program ran until the test script had finished");
    CloseHandle(driver);
    // Cleared so OnUi and PostToUi no longer reach a destroyed window, and a later
    // AttachWindowThread makes a new helper.
    DestroyWindow(g_helper);
    g_helper = nullptr;
    int rc = zcheck_summary();
    // The process ends here with the summary's code: an ordinary exit runs
    // the modules' detach code, after which Wine may report 0 whatever the
    // code was, and ctest must see failures.
    EndProcess(rc);
    return rc;
}

bool Scenario(const std::string& name, const std::function<void()>& body) {
    bool ok = zcheck::Scenario(name, body);
    // A failing scenario may leave dialogs up; cancelling them while the program still runs lets
    // the next scenario start from the main window.
    if (!ok && !g_programEnded) CancelDialogs();
    return ok;
}

void CancelDialogs(int timeoutMs) {
    WaitFor(
        [] {
            int cancelled = 0;
            EnumWindows(CancelDialog, reinterpret_cast<LPARAM>(&cancelled));
            // After cancelling, the pause lets the posted cancels be handled and any box that was
            // underneath come up; the wait ends once a pass finds no dialog or the timeout passes.
            if (cancelled) Sleep(200);
            return cancelled == 0;
        },
        timeoutMs);
}

// ---- Waiting ------------------------------------------------------------------------

bool WaitFor(const std::function<bool()>& cond, int timeoutMs) {
    // The condition is tested before the deadline, so a true condition returns without sleeping
    // and a timeout of 0 tests it once; the unsigned tick difference stays right across the
    // counter's wrap.
    DWORD start = GetTickCount();
    for (;;) {
        if (cond()) return true;
        if (static_cast<int>(GetTickCount() - start) >= timeoutMs) return false;
        Sleep(20);
    }
}

void Pause(int ms) { Sleep(ms); }

long long ThreadCpuMs(HANDLE thread) {
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(thread, &created, &exited, &kernel, &user)) return -1;
    // FILETIME counts 100 ns units, so dividing by 10000 gives milliseconds: 25,000,000 units is
    // 2500 ms.
    auto ms = [](const FILETIME& t) { return (((long long)t.dwHighDateTime << 32) | t.dwLowDateTime) / 10000; };
    return ms(kernel) + ms(user);
}

// The thread counts as at rest once its CPU time has not moved for quietMs; it is sampled every 50
// ms and any change restarts the quiet span; false when the times cannot be read or the timeout
// passes first.
bool WaitThreadAtRest(HANDLE thread, int quietMs, int timeoutMs) {
    DWORD start = GetTickCount();
    long long last = ThreadCpuMs(thread);
    if (last < 0) return false;
    DWORD quietSince = GetTickCount();
    for (;;) {
        Sleep(50);
        long long now = ThreadCpuMs(thread);
        DWORD tick = GetTickCount();
        if (now != last) {
            last = now;
            quietSince = tick;
        } else if (static_cast<int>(tick - quietSince) >= quietMs) {
            return true;
        }
        if (static_cast<int>(tick - start) >= timeoutMs) return false;
    }
}

DWORD UiThreadId() { return g_uiThread; }

// The focus as the thread that owns hwnd sees it; null when that thread's state cannot be read.
HWND FocusOf(HWND hwnd) { return GuiThreadInfo(GetWindowThreadProcessId(hwnd, nullptr)).hwndFocus; }

void OnUi(const std::function<void()>& fn) {
    // On the window thread itself the function runs directly.
    if (GetCurrentThreadId() == g_uiThread) {
        fn();
        return;
    }
    // After the program has ended its objects are gone: the code is not run.
    if (g_programEnded || !g_helper) {
        static std::atomic<bool> told{false};
        // Reported once per process, however many calls arrive after the end.
        if (!told.exchange(true)) Fail("the program still ran when the test script needed it");
        return;
    }
    std::function<void()> copy = fn;
    // The copy may hold references to the caller's locals; SendMessage blocks until HelperProc has
    // run it, so they stay valid.
    SendMessageA(g_helper, kRunNow, 0, reinterpret_cast<LPARAM>(&copy));
}

void PostToUi(const std::function<void()>& fn) {
    auto* copy = new std::function<void()>(fn);
    // After a successful post the helper owns and deletes the copy; when there is no helper or the
    // post fails it is freed here.
    if (!g_helper || !PostMessageA(g_helper, kRunPosted, 0, reinterpret_cast<LPARAM>(copy))) delete copy;
}

void Sync() {
    // Each round posts a task that sets an event and waits until the window thread reaches it, so
    // everything posted before has been handled; the second round covers what those handlers
    // posted in turn.
    for (int round = 0; round < 2 && !g_programEnded; ++round) {
        HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        PostToUi([done] { SetEvent(done); });
        bool signalled = false;
        // Waits in 100 ms steps so an ending program stops the wait early; each round waits at
        // most 30 seconds.
        for (int waited = 0; waited < 30000 && !g_programEnded; waited += 100)
            if (WaitForSingleObject(done, 100) == WAIT_OBJECT_0) {
                signalled = true;
                break;
            }
        if (signalled) CloseHandle(done);  // else the queued task may still set it
        Sleep(60);                         // room for the idle work that follows an empty queue
    }
}

// ---- Driver threads -------------------------------------------------------------------

DriverThread::DriverThread(std::function<void()> script)
    : script_(std::move(script)), thread_(CreateThread(nullptr, 0, Run, this, 0, nullptr)) {}

DriverThread::~DriverThread() {
    // The destructor only closes the handle; the object must outlive the script's thread, which
    // Join lets a caller wait for.
    if (thread_) CloseHandle(thread_);
}

DWORD WINAPI DriverThread::Run(LPVOID self) {
    // Runs on the new thread with the object passed as the thread parameter.
    static_cast<DriverThread*>(self)->script_();
    return 0;
}

bool DriverThread::Join(int timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        int left = timeoutMs - static_cast<int>(GetTickCount() - start);
        if (left < 0) return false;
        // Wakes on sent messages too, so the script's SendMessage calls to this thread are
        // answered instead of deadlocking; false when the time is up or the wait fails.
        DWORD r = MsgWaitForMultipleObjects(1, &thread_, FALSE, static_cast<DWORD>(left), QS_SENDMESSAGE);
        if (r == WAIT_OBJECT_0) return true;
        if (r != WAIT_OBJECT_0 + 1) return false;
        MSG msg;
        // PM_QS_SENDMESSAGE handles pending sent messages while leaving posted ones in the queue.
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);  // answers sent messages
    }
}

INT_PTR RunModal(const std::function<INT_PTR()>& show, const std::function<void()>& script, int timeoutMs) {
    if (!g_uiThread) AttachWindowThread();
    const DWORD window = GetCurrentThreadId();
    // Shared between this thread and the script's; set once show has returned.
    auto ended = std::make_shared<std::atomic<bool>>(false);
    DriverThread user([script, ended, window] {
        script();
        // If the dialog is still up 3 seconds after the script ends, that is a failure, and the
        // window thread's dialogs are cancelled for up to about 10 seconds so show can return.
        if (WaitFor([&] { return ended->load(); }, 3000)) return;
        Fail("the dialog is closed by the end of the script");
        for (int tries = 0; tries < 100 && !ended->load(); ++tries) {
            int cancelled = 0;
            EnumThreadWindows(window, CancelDialog, reinterpret_cast<LPARAM>(&cancelled));
            Sleep(100);
        }
    });
    // Runs the modal loop on this thread while the script answers from its own.
    INT_PTR result = show();
    *ended = true;
    zcheck::report(user.Join(timeoutMs), __FILE__, __LINE__, "the script that answers the dialog ends");
    return result;
}

BoxAnswerer::BoxAnswerer(HWND owner) : owner_(owner), stop_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
    // The lock is initialized and stop_ made, manual-reset so it stays set once signalled, before
    // the thread starts, because the thread uses both.
    InitializeCriticalSection(&lock_);
    thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
}

BoxAnswerer::~BoxAnswerer() {
    // Stopped before the lock is deleted, since the thread may be inside it.
    Stop();
    DeleteCriticalSection(&lock_);
    CloseHandle(stop_);
}

void BoxAnswerer::Stop() {
    if (!thread_) return;
    SetEvent(stop_);
    // Waits at most 10 seconds for the thread before closing its handle.
    WaitForSingleObject(thread_, 10000);
    CloseHandle(thread_);
    thread_ = nullptr;
}

std::vector<std::string> BoxAnswerer::Texts() {
    EnterCriticalSection(&lock_);
    // A copy taken under the lock, since the answering thread appends to texts_.
    std::vector<std::string> texts = texts_;
    LeaveCriticalSection(&lock_);
    return texts;
}

DWORD WINAPI BoxAnswerer::Run(LPVOID param) {
    BoxAnswerer* self = static_cast<BoxAnswerer*>(param);
    while (WaitForSingleObject(self->stop_, 20) == WAIT_TIMEOUT) {
        // A timeout of 0 makes this a single look; the loop itself polls every 20 ms until stop_
        // is set.
        HWND box = WaitOwnedDialog(self->owner_, 0);
        if (!box) continue;
        std::string text = StaticTexts(box);
        EnterCriticalSection(&self->lock_);
        self->texts_.push_back(text);
        LeaveCriticalSection(&self->lock_);
        PressButton(box, IDOK);
        // Waits until the box is gone so the next pass does not record the same box twice.
        WaitGone(box, 5000);
    }
    return 0;
}

// ---- Windows ------------------------------------------------------------------------

HWND HostWindow(const char* className, const RECT& rect, WNDPROC proc) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = className;
    // A repeated class name fails to register but the existing class is still used; the caption is
    // the class name, and rect is turned into position and size.
    RegisterClassA(&wc);
    return CreateWindowExA(0, className, className, WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect.left, rect.top,
                           rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, wc.hInstance, nullptr);
}

HWND MainWindow(int timeoutMs) {
    HWND found = nullptr;
    // Null when no main window shows up within the timeout.
    WaitFor([&] { return (found = FindMain()) != nullptr; }, timeoutMs);
    return found;
}

std::function<void()> AtMainWindow(const std::function<void(HWND frame)>& script) {
    return [script] {
        HWND frame = MainWindow();
        ZCHECK(frame != nullptr, "the main window comes up");
        if (!frame) return;
        // Sync lets the start-up messages be handled before the script begins.
        Sync();
        script(frame);
    };
}

HWND WaitWindow(const char* className, const char* caption, int timeoutMs) {
    HWND found = nullptr;
    WaitFor([&] { return (found = FindTop(className, caption, false)) != nullptr; }, timeoutMs);
    return found;
}

HWND FindDialog(const char* caption) { return FindTop("#32770", caption, false); }

HWND WaitDialog(const char* caption, int timeoutMs) { return WaitWindow("#32770", caption, timeoutMs); }

HWND WaitWindowMatching(const std::function<bool(HWND)>& match, int timeoutMs) {
    HWND found = nullptr;
    WaitFor([&] { return (found = FindTopMatching(match)) != nullptr; }, timeoutMs);
    return found;
}

HWND WaitOwnedDialog(HWND owner, int timeoutMs) {
    // Only dialog boxes whose owner is exactly owner.
    return WaitWindowMatching([owner](HWND h) { return IsDialogBox(h) && GetWindow(h, GW_OWNER) == owner; }, timeoutMs);
}

HWND WaitOtherDialog(HWND dialog, int timeoutMs) {
    return WaitWindowMatching([dialog](HWND h) { return h != dialog && IsDialogBox(h); }, timeoutMs);
}

bool WaitGone(HWND hwnd, int timeoutMs) {
    // A destroyed or hidden window both count as gone.
    return WaitFor([hwnd] { return !IsWindow(hwnd) || !IsWindowVisible(hwnd); }, timeoutMs);
}

HWND Descendant(HWND parent, int id) {
    if (!parent) return nullptr;
    DescArgs a = {id, nullptr};
    EnumChildWindows(parent, FindDescendant, reinterpret_cast<LPARAM>(&a));
    return a.found;
}

std::string ClassName(HWND hwnd) {
    char buf[256] = "";
    // buf starts empty, so a failed call yields an empty name.
    GetClassNameA(hwnd, buf, sizeof(buf));
    return buf;
}

std::string Text(HWND hwnd) {
    if (!hwnd) return std::string();
    DWORD_PTR len = 0;
    // Timed sends keep a hung window from blocking the test for more than 10 seconds per call; a
    // failed length query gives an empty string.
    if (!SendMessageTimeoutA(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 10000, &len)) return std::string();
    std::string s(len + 1, '\0');
    DWORD_PTR got = 0;
    SendMessageTimeoutA(hwnd, WM_GETTEXT, len + 1, reinterpret_cast<LPARAM>(&s[0]), SMTO_NORMAL, 10000, &got);
    // The length reported first can exceed what is copied, so the string is cut to what was
    // actually got.
    s.resize(got);
    return s;
}

RECT WindowRect(HWND hwnd) {
    RECT r = {};
    GetWindowRect(hwnd, &r);
    return r;
}

RECT ClientRect(HWND hwnd) {
    RECT r = {};
    GetClientRect(hwnd, &r);
    return r;
}

RECT ClientScreenRect(HWND hwnd) {
    RECT r = ClientRect(hwnd);
    // The RECT is passed as its two corner POINTs, mapped from client to screen coordinates.
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

RECT ChildRect(HWND child) {
    RECT r = WindowRect(child);
    // Screen coordinates into the client coordinates of the parent.
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

RECT DialogUnits(HWND dialog, int x, int y, int cx, int cy) {
    RECT at = {x, y, x, y};
    RECT size = {0, 0, cx, cy};
    // Position and size are mapped apart, so the size in pixels is the mapped cx and cy, not the
    // difference of two mapped edges, which rounding can make differ by one.
    MapDialogRect(dialog, &at);
    MapDialogRect(dialog, &size);
    RECT r = {at.left, at.top, at.left + size.right, at.top + size.bottom};
    return r;
}

std::string RectText(const RECT& r) {
    char buf[96];
    // For example "(10,20)-(110,70)".
    std::snprintf(buf, sizeof(buf), "(%ld,%ld)-(%ld,%ld)", static_cast<long>(r.left), static_cast<long>(r.top),
                  static_cast<long>(r.right), static_cast<long>(r.bottom));
    return buf;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

RECT WorkArea() {
    RECT r = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

bool CentredOver(const RECT& r, const RECT& over) {
    // Centres may differ by one pixel on each axis to allow for halving odd widths: 0..101 and
    // 0..100 both centre at 50.
    return std::abs((r.left + r.right) / 2 - (over.left + over.right) / 2) <= 1 &&
           std::abs((r.top + r.bottom) / 2 - (over.top + over.bottom) / 2) <= 1;
}

bool Inside(const RECT& r, const RECT& area) {
    // Edges may touch the area's edges.
    return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

std::vector<std::string> ChildTexts(HWND dialog) {
    std::vector<std::string> out;
    for (HWND c : DirectChildren(dialog)) out.push_back(Text(c));
    return out;
}

std::string StaticTexts(HWND dialog) {
    std::string out;
    for (HWND c : DirectChildren(dialog)) {
        std::string cls = ClassName(c);
        // Only static controls, whatever the case of the class name; empty ones are left out and
        // the rest joined by newlines.
        if (lstrcmpiA(cls.c_str(), "Static") != 0) continue;
        std::string t = Text(c);
        if (t.empty()) continue;
        if (!out.empty()) out += "\n";
        out += t;
    }
    return out;
}

// ---- Acting -------------------------------------------------------------------------

void Command(UINT id) {
    HWND frame = MainWindow(10000);
    // Posted with notification 0, as a menu command would be; it does not wait for the handling.
    if (frame) PostMessageA(frame, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void Key(UINT vk, bool ctrl, bool shift, bool alt) {
    HWND target = UiFocus();
    if (!target) target = MainWindow(10000);
    if (!target) return;

    // Posted key messages do not move the keyboard state, so the modifiers
    // are set on the window thread around them, in queue order.
    auto saved = std::make_shared<std::vector<BYTE>>(256);
    // The first task records the keyboard state for the second to put back, so saved is shared and
    // lives until both have run; the left-hand keys are set with the generic ones.
    PostToUi([saved, ctrl, shift, alt] {
        GetKeyboardState(saved->data());
        std::vector<BYTE> ks(*saved);
        auto set = [&](int k, bool on) { ks[k] = on ? (ks[k] | 0x80) : (ks[k] & ~0x80); };
        set(VK_CONTROL, ctrl);
        set(VK_LCONTROL, ctrl);
        set(VK_SHIFT, shift);
        set(VK_LSHIFT, shift);
        set(VK_MENU, alt);
        set(VK_LMENU, alt);
        SetKeyboardState(ks.data());
    });
    // Posted between the two tasks, so the handlers see the modifiers in the keyboard state.
    PostKeyMessages(target, vk, alt);
    PostToUi([saved] { SetKeyboardState(saved->data()); });
    // Returns only after the state has been restored on the window thread.
    Sync();
}

void PostKey(UINT vk, HWND target) {
    if (!target) target = UiFocus();
    // Without modifiers and without waiting; with no target nothing is posted.
    if (target) PostKeyMessages(target, vk, false);
}

LRESULT Send(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    DWORD_PTR r = 0;
    // Returns 0 when the call fails or times out, as r is left at 0.
    SendMessageTimeoutA(hwnd, msg, wp, lp, SMTO_ABORTIFHUNG, 5000, &r);
    return static_cast<LRESULT>(r);
}

std::string ItemText(HWND dialog, int id) { return Text(GetDlgItem(dialog, id)); }

void SetItemText(HWND dialog, int id, const std::string& text) {
    HWND item = GetDlgItem(dialog, id);
    if (item) SendMessageA(item, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void SetCheck(HWND dialog, int id, bool checked) {
    HWND item = GetDlgItem(dialog, id);
    if (item) SendMessageA(item, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool IsChecked(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    return item && SendMessageA(item, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool IsEnabled(HWND hwnd) { return hwnd && IsWindowEnabled(hwnd); }

void PressButton(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    // The dialog gets the click notification directly, without the button itself taking part; a
    // missing item gives a null lParam.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(item));
}

void Click(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    // BM_CLICK makes the button produce its own press and release.
    if (button) PostMessageA(button, BM_CLICK, 0, 0);
}

// The same command the title bar's close button sends.
void CloseBox(HWND window) { PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); }

HWND FileNameBox(HWND dialog) {
    // The combo box of the explorer-style dialog (cmb13) or the edit box of
    // the old style (edt1).
    HWND box = nullptr;
    // Polled for up to 5 seconds because the file dialog's controls may come after the dialog
    // appears.
    WaitFor([&] { return (box = Descendant(dialog, 0x47c)) || (box = Descendant(dialog, 0x480)); }, 5000);
    return box;
}

bool FillFileDialog(HWND dialog, const std::string& path) {
    HWND box = FileNameBox(dialog);
    if (!box) return false;
    // Sets the name and presses OK; returns true even though the dialog may still reject the name.
    SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PressButton(dialog, IDOK);
    return true;
}

bool AnswerFileDialog(const std::string& path, const char* caption, int timeoutMs) {
    HWND dlg = WaitDialog(caption, timeoutMs);
    return dlg && FillFileDialog(dlg, path);
}

std::string AnswerMessageBox(int button, const char* caption, int timeoutMs) {
    HWND box = WaitDialog(caption, timeoutMs);
    if (!box) return std::string();
    // The message is read before the button is pressed; empty when no box appeared in time.
    std::string text = StaticTexts(box);
    PressButton(box, button);
    WaitGone(box, 5000);
    return text;
}

// ---- Dialog templates -------------------------------------------------------------------

namespace {

std::string ReadSzOrOrd(const WORD*& p, int* ordinal = nullptr) {
    std::string out;
    // A field is either 0xFFFF followed by an ordinal, two WORDs in all, or a null-terminated
    // UTF-16 string; only the low byte of each character is kept.
    if (*p == 0xFFFF) {
        if (ordinal) *ordinal = p[1];
        p += 2;
        return out;
    }
    while (*p) out += static_cast<char>(*p++ & 0xFF);
    ++p;
    return out;
}

const WORD* AlignDword(const WORD* p, const BYTE* base) {
    size_t off = reinterpret_cast<const BYTE*>(p) - base;
    // Rounds the offset from the resource start up to a multiple of 4: 26 becomes 28, 28 stays.
    return reinterpret_cast<const WORD*>(base + ((off + 3) & ~static_cast<size_t>(3)));
}

}  // namespace

DialogTemplate LoadDialogTemplate(int id) {
    DialogTemplate t;
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC res = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));  // RT_DIALOG
    // Any early return leaves ok false.
    if (!res) return t;
    const BYTE* base = static_cast<const BYTE*>(LockResource(LoadResource(module, res)));
    if (!base) return t;
    const WORD* p = reinterpret_cast<const WORD*>(base);
    if (p[0] != 1 || p[1] != 0xFFFF) return t;  // not the extended form
    // After the version and signature come helpID (d[0]), the extended style, the style, then the
    // item count and the dialog's position and size.
    const DWORD* d = reinterpret_cast<const DWORD*>(p + 2);
    t.exStyle = d[1];
    t.style = d[2];
    p = reinterpret_cast<const WORD*>(d + 3);
    int count = *p++;
    t.x = static_cast<short>(p[0]);
    t.y = static_cast<short>(p[1]);
    t.cx = static_cast<short>(p[2]);
    t.cy = static_cast<short>(p[3]);
    p += 4;
    ReadSzOrOrd(p);  // menu
    ReadSzOrOrd(p);  // class
    t.caption = ReadSzOrOrd(p);
    if (t.style & (DS_SETFONT | DS_SHELLFONT)) {
        // The font fields exist only with these styles: point size, weight, then italic and
        // charset in one WORD, so three WORDs precede the face name.
        t.pointSize = p[0];
        p += 3;  // size, weight, italic and charset
        t.font = ReadSzOrOrd(p);
    }
    for (int i = 0; i < count; ++i) {
        // Each item starts on a DWORD boundary.
        p = AlignDword(p, base);
        const DWORD* h = reinterpret_cast<const DWORD*>(p);
        TemplateItem item;
        item.exStyle = h[1];
        item.style = h[2];
        const short* pos = reinterpret_cast<const short*>(h + 3);
        item.x = pos[0];
        item.y = pos[1];
        item.cx = pos[2];
        item.cy = pos[3];
        // The id is a DWORD after the four shorts, so the class begins six shorts past pos.
        item.id = static_cast<int>(*reinterpret_cast<const DWORD*>(pos + 4));
        p = reinterpret_cast<const WORD*>(pos + 6);
        int ordinal = -1;
        item.cls = ReadSzOrOrd(p, &ordinal);
        static const char* const kOrdinals[] = {"Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"};
        // Ordinals 0x80 to 0x85 name the predefined control classes; any other ordinal leaves the
        // class empty.
        if (ordinal >= 0x80 && ordinal <= 0x85) item.cls = kOrdinals[ordinal - 0x80];
        item.text = ReadSzOrOrd(p);
        WORD extra = *p++;
        // The WORD gives the byte count of creation data, which is skipped.
        p = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(p) + extra);
        t.items.push_back(item);
    }
    t.ok = true;
    return t;
}

// ---- Toolbar ------------------------------------------------------------------------

HWND Toolbar() { return Descendant(MainWindow(10000), 0xE800); }

ToolButton ToolbarButton(UINT command) {
    ToolButton b;
    HWND tb = Toolbar();
    if (!tb) return b;
    int index = static_cast<int>(SendMessageA(tb, TB_COMMANDTOINDEX, command, 0));
    TBBUTTON button = {};
    // A missing command gives -1; the id is checked again so exists is set only for the button
    // really holding the command.
    if (index < 0 || !SendMessageA(tb, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button)) ||
        static_cast<UINT>(button.idCommand) != command)
        return b;
    b.exists = true;
    b.index = index;
    b.enabled = (button.fsState & TBSTATE_ENABLED) != 0;
    b.checked = (button.fsState & TBSTATE_CHECKED) != 0;
    b.image = button.iBitmap;
    // The rectangle is in the toolbar's client coordinates.
    SendMessageA(tb, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&b.rect));
    return b;
}

int ToolbarImageCount() {
    HWND tb = Toolbar();
    if (!tb) return -1;
    HIMAGELIST list = reinterpret_cast<HIMAGELIST>(SendMessageA(tb, TB_GETIMAGELIST, 0, 0));
    // -1 when there is no toolbar or it has no image list.
    return list ? ImageList_GetImageCount(list) : -1;
}

bool ClickToolbarButton(UINT command) {
    ToolButton b = ToolbarButton(command);
    if (!b.exists) return false;
    HWND tb = Toolbar();
    // The button's centre in toolbar client coordinates; the toolbar does its own hit-testing, so
    // a disabled button is still reported true here.
    LPARAM at = MAKELPARAM((b.rect.left + b.rect.right) / 2, (b.rect.top + b.rect.bottom) / 2);
    PostMessageA(tb, WM_MOUSEMOVE, 0, at);
    PostMessageA(tb, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(tb, WM_LBUTTONUP, 0, at);
    return true;
}

// ---- Menu ---------------------------------------------------------------------------

std::vector<MenuItem> MenuItems(int popupIndex) {
    std::vector<MenuItem> items;
    HWND frame = MainWindow(10000);
    HMENU bar = frame ? GetMenu(frame) : nullptr;
    HMENU popup = bar ? GetSubMenu(bar, popupIndex) : nullptr;
    if (!popup) return items;
    // These are what opening the menu would send, so the class library's update handlers set
    // enabled and checked states before they are read.
    SendMessageA(frame, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
    SendMessageA(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(popupIndex, FALSE));
    int n = GetMenuItemCount(popup);
    for (int i = 0; i < n; ++i) {
        char text[512] = "";
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU;
        mii.dwTypeData = text;
        mii.cch = sizeof(text);
        // An unreadable item is left out, so positions in the result can differ from those in the
        // menu.
        if (!GetMenuItemInfoA(popup, i, TRUE, &mii)) continue;
        MenuItem item;
        item.id = mii.wID;
        item.separator = (mii.fType & MFT_SEPARATOR) != 0;
        item.popup = mii.hSubMenu != nullptr;
        item.text = item.separator ? std::string() : std::string(text);
        item.enabled = (mii.fState & (MFS_DISABLED | MFS_GRAYED)) == 0;
        item.checked = (mii.fState & MFS_CHECKED) != 0;
        items.push_back(item);
    }
    return items;
}

std::vector<std::string> MenuBarTexts() {
    std::vector<std::string> out;
    HWND frame = MainWindow(10000);
    HMENU bar = frame ? GetMenu(frame) : nullptr;
    if (!bar) return out;
    int n = GetMenuItemCount(bar);
    for (int i = 0; i < n; ++i) {
        char text[256] = "";
        // Texts come back as the menu holds them, ampersand markers included.
        GetMenuStringA(bar, i, text, sizeof(text), MF_BYPOSITION);
        out.push_back(text);
    }
    return out;
}

// ---- Status bar ---------------------------------------------------------------------

HWND StatusBar() { return Descendant(MainWindow(10000), 0xE801); }

int StatusPaneCount() {
    HWND sb = StatusBar();
    // -1 when there is no status bar.
    return sb ? static_cast<int>(SendMessageA(sb, SB_GETPARTS, 0, 0)) : -1;
}

std::string StatusPaneText(int pane) {
    HWND sb = StatusBar();
    if (!sb) return std::string();
    // The low word is the length; the high word carries the drawing type.
    int len = LOWORD(SendMessageA(sb, SB_GETTEXTLENGTHA, pane, 0));
    std::string s(len + 1, '\0');
    SendMessageA(sb, SB_GETTEXTA, pane, reinterpret_cast<LPARAM>(&s[0]));
    s.resize(lstrlenA(s.c_str()));
    return s;
}

// ---- Pixels -------------------------------------------------------------------------

COLORREF Pixels::at(int x, int y) const {
    // No COLORREF from RGB has bits in the top byte, so an outside point matches no colour and
    // count skips it.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
    uint32_t v = bgr[static_cast<size_t>(y) * width + x];
    // Stored as 0x00RRGGBB; 0x00FF0000 becomes RGB(255,0,0).
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

int Pixels::count(COLORREF colour, int x0, int y0, int x1, int y1) const {
    // Counts over x0 to x1 and y0 to y1, the ends excluded.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (at(x, y) == colour) ++n;
    return n;
}

Pixels Capture(HWND hwnd, bool clientOnly) {
    if (!hwnd || !IsWindow(hwnd)) return Pixels();
    // Sent to the window thread so painting is complete before the pixels are read.
    OnUi([hwnd] { RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); });
    return CaptureAsIs(hwnd, clientOnly);
}

Pixels CaptureAsIs(HWND hwnd, bool clientOnly) {
    Pixels p;
    if (!hwnd || !IsWindow(hwnd)) return p;
    RECT r = {};
    if (clientOnly) {
        GetClientRect(hwnd, &r);
    } else {
        GetWindowRect(hwnd, &r);
        // The window rectangle moved to the origin, so right and bottom are the size.
        OffsetRect(&r, -r.left, -r.top);
    }
    p.width = r.right;
    p.height = r.bottom;
    if (p.width <= 0 || p.height <= 0) return Pixels();

    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = p.width;
    // A negative height makes the bitmap top-down, so row 0 is the top row, as at() indexes it.
    bi.bmiHeader.biHeight = -p.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC src = clientOnly ? GetDC(hwnd) : GetWindowDC(hwnd);
    HDC mem = CreateCompatibleDC(src);
    HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, p.width, p.height, src, 0, 0, SRCCOPY);
    // Batched drawing must be finished before the bits are read.
    GdiFlush();
    const uint32_t* px = static_cast<const uint32_t*>(bits);
    p.bgr.assign(px, px + static_cast<size_t>(p.width) * p.height);
    // The unused top byte is cleared so values compare with 24-bit colours.
    for (auto& v : p.bgr) v &= 0x00FFFFFF;
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(hwnd, src);
    return p;
}

bool SaveBmp(const Pixels& p, const std::string& path) {
    if (p.width <= 0 || p.height <= 0) return false;
    // Rows are padded to 4 bytes: a width of 5 gives 15 bytes, stored as 16.
    int stride = (p.width * 3 + 3) & ~3;
    BITMAPFILEHEADER fh = {};
    BITMAPINFOHEADER ih = {};
    ih.biSize = sizeof(ih);
    ih.biWidth = p.width;
    // A positive height stores rows bottom-up, which is why each row is written from the bottom.
    ih.biHeight = p.height;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    ih.biCompression = BI_RGB;
    ih.biSizeImage = static_cast<DWORD>(stride) * p.height;
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof(fh) + sizeof(ih);
    fh.bfSize = fh.bfOffBits + ih.biSizeImage;
    std::vector<BYTE> rows(ih.biSizeImage, 0);
    for (int y = 0; y < p.height; ++y) {
        BYTE* row = &rows[static_cast<size_t>(p.height - 1 - y) * stride];
        for (int x = 0; x < p.width; ++x) {
            uint32_t v = p.bgr[static_cast<size_t>(y) * p.width + x];
            row[3 * x] = v & 0xFF;
            row[3 * x + 1] = (v >> 8) & 0xFF;
            row[3 * x + 2] = (v >> 16) & 0xFF;
        }
    }
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD n = 0;
    bool ok = WriteFile(h, &fh, sizeof(fh), &n, nullptr) && WriteFile(h, &ih, sizeof(ih), &n, nullptr) &&
              WriteFile(h, rows.data(), static_cast<DWORD>(rows.size()), &n, nullptr);
    CloseHandle(h);
    return ok;
}

void Snapshot(const std::string& name, HWND hwnd) {
    char dir[MAX_PATH] = "";
    // Does nothing unless the variable names a directory; the image goes to that directory as
    // name.bmp, of the main window when hwnd is null.
    if (!GetEnvironmentVariableA("ZARN_TEST_SNAPSHOTS", dir, sizeof(dir)) || !*dir) return;
    SaveBmp(Capture(hwnd ? hwnd : MainWindow(5000), false), std::string(dir) + "\\" + name + ".bmp");
}

}  // namespace winui
