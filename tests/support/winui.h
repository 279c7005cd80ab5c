// The kit that drives windows in tests, as a user would: the real program
// run in-process (RunProgram), or dialogs that the test shows itself while a
// driver thread plays the user (StartApp, RunModal, DriverThread).
//
// A program test links the program's objects and the resources (see
// zarn_add_program_test in cmake/ZarnTests.cmake), defines main and
// hands a script to winui::RunProgram. The program then runs on the main
// thread exactly as zarn.exe does (the class library's AfxWinMain with the
// program's own theApp), while the script runs on a driver thread: it waits
// for windows, sends menu commands and keys, clicks toolbar buttons, answers
// modal dialogs, reads texts and pixels, and checks with ZCHECK. When the
// script returns, the driver closes the main window; RunProgram then prints
// the check summary ("N passed, N failed") and ends the process with its
// code (0 when every check passed), so nothing after it runs:
//
//   #include "tests/support/winui.h"
//   #include "tests/support/wincheck.h"
//
//   int main() {
//       return winui::RunProgram([] {
//           HWND frame = winui::MainWindow();
//           winui::Command(ID_APP_ABOUT);              // as the menu sends it
//           HWND about = winui::WaitDialog("About Zarn");
//           ZCHECK(about != nullptr, "Help > About opens the about box");
//           winui::PressButton(about, IDOK);
//           ZCHECK(winui::WaitGone(about), "OK closes it");
//       });
//   }
//
// Rules of thumb:
// - Everything here may be called from the script (driver thread). Calls that
//   post (Command, Key, PressButton, ClickToolbarButton) return at once; a
//   modal dialog they open is then found with WaitDialog. Calls that read
//   (Text, MenuItems, ToolbarButton, Capture, ...) wait for the window thread.
// - To touch the program's C++ objects (CMainFrame members, the view), run
//   the code on the window thread with OnUi; it then sees the objects in a
//   consistent state, between two messages.
// - Every wait has a timeout; a wait that times out returns nullptr/false
//   and the script goes on, so a missing window shows as a failed check. A
//   whole run that exceeds Options::timeoutMs prints a failure and ends the
//   process with a nonzero code.
// - Each RunProgram starts with a fresh profile (the recent-file list in the
//   registry is removed) unless Options::keepProfile is set.
// - A script of several scenarios runs each through Scenario, in a function
//   of its own that sets up what it needs: a failed step then ends its own
//   scenario only, and the report names the scenarios that failed.
//
// A dialog test shows the program's dialogs (or the class library's) on its
// main thread, which is the window thread, and plays the user from a driver
// thread:
//
//   static CWinApp theTestApp("Zarn dialog tests");
//
//   int main() {
//       winui::StartWatchdog(120000);
//       winui::StartApp();
//       CDialogSetting dlg(nullptr);
//       INT_PTR r = winui::RunModal([&] { return dlg.DoModal(); }, [] {
//           HWND d = winui::WaitDialog("Setting");
//           ZCHECK(d != nullptr, "the settings dialog shows");
//           winui::PostKey(VK_RETURN);
//           ZCHECK(winui::WaitGone(d), "Enter closes it");
//       });
//       return zcheck_summary();
//   }
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace winui {

struct Options {
    bool keepProfile = false;  // keep the registry profile of earlier runs
    int timeoutMs = 240000;    // the whole run, start to exit
    bool closeAtEnd = true;    // close the main window when the script returns
};

// Runs the program with the script on a driver thread, prints the summary
// and ends the process with zcheck_summary()'s code (it does not return).
// The program's command line is the test program's own (arguments given to
// the test reach the program).
int RunProgram(const std::function<void()>& script, const Options& options = Options());

// Closes the main window as a user does (WM_CLOSE) and waits until the
// program has ended; the script can then check what the program left behind
// (files, registry). False when it is still running after the timeout.
bool CloseProgram(int timeoutMs = 30000);
bool ProgramEnded();

// For a test that shows dialogs without the program's windows: sets the
// class library's application object (the test's own CWinApp) up as the
// program's start does before InitInstance, with the common controls, and
// makes the calling thread the window thread, so that OnUi, Sync, Key and
// PostKey reach it whenever it processes messages (a modal dialog's loop
// does).
void StartApp();

// Ends the test program with a failed check and the summary when it runs
// longer than timeoutMs (a dialog that never closes, a wait that hangs).
void StartWatchdog(int timeoutMs);

// The registry profile of the program ("Local AppWizard-Generated
// Applications\Zarn" under the current user's software key) is removed.
void ResetProfile();

// One scenario of a script (zcheck::Scenario): reported by name; when it
// fails, the dialog boxes it left open are cancelled, so that the next
// scenario starts from the program at rest. True when every check held.
bool Scenario(const std::string& name, const std::function<void()>& body);
// Cancels every visible dialog box of the program (IDCANCEL, as Escape
// does), until none is left or the time is up.
void CancelDialogs(int timeoutMs = 5000);

// ---- Waiting ---------------------------------------------------------------
// Polls cond until it holds or the time is up.
bool WaitFor(const std::function<bool()>& cond, int timeoutMs = 10000);
// Lets the window thread process everything posted to it so far (and the idle
// work after it: command-state updates of the bars).
void Sync();
// Sleeps the driver.
void Pause(int ms);
// The processor time (user and kernel) the thread has used so far, in
// milliseconds; -1 when it cannot be read.
long long ThreadCpuMs(HANDLE thread);
// Waits until the thread does no work: its processor time stays the same
// for quietMs (a thread blocked on a lock or an event, or returned). A
// thread that works, even one slowed down by a loaded machine, uses time
// within far less than quietMs. False when it still works after timeoutMs.
bool WaitThreadAtRest(HANDLE thread, int quietMs = 600, int timeoutMs = 120000);

// ---- The window thread -------------------------------------------------------
DWORD UiThreadId();
// The window with the keyboard focus on the thread that owns hwnd.
HWND FocusOf(HWND hwnd);
// Runs fn on the window thread and waits for it to return. Once the program
// has ended, fn is not run (its objects are gone) and one failed check says so.
void OnUi(const std::function<void()>& fn);
// Queues fn on the window thread behind the messages posted before it.
void PostToUi(const std::function<void()>& fn);

// ---- Driver threads ----------------------------------------------------------------
// A script played on a thread of its own (a Win32 thread: it may call the
// API) while this thread goes on, typically into a modal loop.
class DriverThread {
public:
    explicit DriverThread(std::function<void()> script);
    ~DriverThread();
    // Waits for the script to end, answering what it sends to this thread
    // meanwhile (posted messages stay queued); false after the timeout.
    bool Join(int timeoutMs = 30000);

private:
    static DWORD WINAPI Run(LPVOID self);
    std::function<void()> script_;
    HANDLE thread_;
};

// Shows a modal dialog on this thread (show calls its DoModal and returns the
// result) while script plays the user on a driver thread; returns show's
// result. A script that returns with the dialog still up fails a check, and
// the dialogs of this thread are then cancelled, so that a failed step does
// not hold up the scenarios after it.
INT_PTR RunModal(const std::function<INT_PTR()>& show, const std::function<void()>& script, int timeoutMs = 60000);

// Answers every message box owned by owner with OK while it lives, and keeps
// their texts (for code on the window thread that shows boxes one after the
// other).
class BoxAnswerer {
public:
    explicit BoxAnswerer(HWND owner);
    ~BoxAnswerer();
    void Stop();
    std::vector<std::string> Texts();

private:
    static DWORD WINAPI Run(LPVOID self);
    HWND owner_;
    HANDLE stop_;
    HANDLE thread_ = nullptr;
    CRITICAL_SECTION lock_;
    std::vector<std::string> texts_;
};

// ---- Windows -------------------------------------------------------------------
// A plain top-level window of a class of its own, shown at rect (screen
// coordinates), whose messages go to proc: an owner or a parent for the
// windows a test makes itself.
HWND HostWindow(const char* className, const RECT& rect, WNDPROC proc = DefWindowProcA);
// The program's main window once it is shown: the application's main-window
// pointer, else a visible top-level window with a menu bar (nullptr after a
// timeout).
HWND MainWindow(int timeoutMs = 30000);
// A script that runs once the main window is up and has handled what
// start-up posted: RunProgram(AtMainWindow([](HWND frame) { ... })). When no
// main window comes up, that check fails and the script does not run.
std::function<void()> AtMainWindow(const std::function<void(HWND frame)>& script);
// The first visible top-level window of the program whose class and caption
// match (nullptr: any); polls until the timeout.
HWND WaitWindow(const char* className, const char* caption, int timeoutMs = 10000);
// A visible dialog box (class "#32770") with that caption (nullptr: any
// dialog); message boxes and the common file dialogs are dialog boxes too.
HWND WaitDialog(const char* caption = nullptr, int timeoutMs = 10000);
HWND FindDialog(const char* caption = nullptr);
// A visible dialog box owned by owner (a message box over a dialog, say).
HWND WaitOwnedDialog(HWND owner, int timeoutMs = 10000);
// A visible dialog box other than dialog.
HWND WaitOtherDialog(HWND dialog, int timeoutMs = 10000);
// The first visible top-level window of this process for which match holds.
HWND WaitWindowMatching(const std::function<bool(HWND)>& match, int timeoutMs = 10000);
// Waits until the window is destroyed or hidden.
bool WaitGone(HWND hwnd, int timeoutMs = 10000);
// A child at any depth with that control id (nullptr when there is none).
HWND Descendant(HWND parent, int id);
std::string ClassName(HWND hwnd);
std::string Text(HWND hwnd);
RECT WindowRect(HWND hwnd);  // screen coordinates
RECT ClientRect(HWND hwnd);
RECT ClientScreenRect(HWND hwnd);  // the client area in screen coordinates
RECT ChildRect(HWND child);        // in its parent's client coordinates
// A rectangle in dialog units, in the dialog's client pixels, rounded as
// the dialog manager places controls (the corner and the size each on its
// own).
RECT DialogUnits(HWND dialog, int x, int y, int cx, int cy);
std::string RectText(const RECT& r);  // "(left,top)-(right,bottom)"
bool SameRect(const RECT& a, const RECT& b);
RECT WorkArea();  // the screen's work area
// The centres of r and over lie within a pixel of each other (a centred
// window, rounded either way).
bool CentredOver(const RECT& r, const RECT& over);
bool Inside(const RECT& r, const RECT& area);
// Texts of the children of a dialog, in z-order (template order).
std::vector<std::string> ChildTexts(HWND dialog);
// Texts of the static controls of a dialog (for a message box: its message).
std::string StaticTexts(HWND dialog);

// ---- Acting on the program -------------------------------------------------------
// A command as a menu item or accelerator sends it (WM_COMMAND to the main
// window, posted).
void Command(UINT id);
// A key press with modifiers, through the program's message loop (so the
// accelerator table applies), sent to the window that has the focus.
void Key(UINT vk, bool ctrl = false, bool shift = false, bool alt = false);
// A plain key press and release posted to target (the window that has the
// focus on the window thread when null); returns at once.
void PostKey(UINT vk, HWND target = nullptr);
// A message sent with a bound on the wait (5 s; 0 when it times out).
LRESULT Send(HWND hwnd, UINT msg, WPARAM wp = 0, LPARAM lp = 0);
// Dialog controls.
std::string ItemText(HWND dialog, int id);
void SetItemText(HWND dialog, int id, const std::string& text);
void SetCheck(HWND dialog, int id, bool checked);
bool IsChecked(HWND dialog, int id);
bool IsEnabled(HWND hwnd);
// A click on a dialog's button: the button's notification reaches the dialog
// as a click makes it (posted; returns at once).
void PressButton(HWND dialog, int id);
// A mouse click on a dialog's button (BM_CLICK, posted): the button takes
// the click itself, so a check box or radio button changes its state.
void Click(HWND dialog, int id);
// The close box of a window's caption.
void CloseBox(HWND window);
// The file-name box of an open or save dialog (nullptr when it has none).
HWND FileNameBox(HWND dialog);
// Fills the file-name box of that open or save dialog and presses its OK
// button; false when it has no file-name box.
bool FillFileDialog(HWND dialog, const std::string& path);
// Fills the file-name box of an open or save dialog (the common dialog of
// that caption, any when nullptr) and presses its OK button; false when no
// such dialog came up.
bool AnswerFileDialog(const std::string& path, const char* caption = nullptr, int timeoutMs = 10000);
// Waits for a message box (any dialog when caption is nullptr), returns its
// text and presses the given button.
std::string AnswerMessageBox(int button = IDOK, const char* caption = nullptr, int timeoutMs = 10000);

// ---- Dialog templates ---------------------------------------------------------------
// A dialog template as the program's resources hold it (the extended form).
struct TemplateItem {
    DWORD style = 0, exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    int id = 0;
    std::string cls;  // "Button", "Edit", "Static", ... or the class name
    std::string text;
};
struct DialogTemplate {
    bool ok = false;
    DWORD style = 0, exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::string caption;
    int pointSize = 0;
    std::string font;
    std::vector<TemplateItem> items;
};
DialogTemplate LoadDialogTemplate(int id);

// ---- Toolbar ----------------------------------------------------------------------
HWND Toolbar();  // the main frame's toolbar (child id 59392)
struct ToolButton {
    bool exists = false;
    int index = -1;
    bool enabled = false;
    bool checked = false;
    int image = -1;  // the button's image index
    RECT rect = {};  // in the toolbar's client coordinates
};
ToolButton ToolbarButton(UINT command);
int ToolbarImageCount();
// A mouse click on the button (press and release at its centre); false when
// the button does not exist.
bool ClickToolbarButton(UINT command);

// ---- Menu --------------------------------------------------------------------------
struct MenuItem {
    UINT id = 0;
    std::string text;
    bool separator = false;
    bool popup = false;
    bool enabled = true;
    bool checked = false;
};
// The items of popup number index of the main window's menu bar, with their
// states after the program has updated them as it does when the popup opens.
std::vector<MenuItem> MenuItems(int popupIndex);
std::vector<std::string> MenuBarTexts();

// ---- Status bar -------------------------------------------------------------------
HWND StatusBar();  // child id 59393
std::string StatusPaneText(int pane);
int StatusPaneCount();

// ---- Pixels -------------------------------------------------------------------------
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> bgr;                                         // 0x00RRGGBB per pixel, rows top first
    COLORREF at(int x, int y) const;                                   // RGB() value; 0xFFFFFFFF outside
    int count(COLORREF colour, int x0, int y0, int x1, int y1) const;  // [x0,x1) x [y0,y1)
};
// What the window shows now (its client area, or the whole window).
Pixels Capture(HWND hwnd, bool clientOnly = true);
// The window's pixels as they are, without letting the window thread repaint
// first (for looking at a window while its thread is busy).
Pixels CaptureAsIs(HWND hwnd, bool clientOnly = true);
// Writes the pixels as a 24-bit BMP file (for looking at a failure).
bool SaveBmp(const Pixels& pixels, const std::string& path);
// Saves a capture of the window (the main window when none is given) when
// the environment names a folder in ZARN_TEST_SNAPSHOTS (as
// <folder>/<name>.bmp); does nothing otherwise.
void Snapshot(const std::string& name, HWND hwnd = nullptr);

}  // namespace winui
