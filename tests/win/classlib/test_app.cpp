// A whole single-document application run in-process through AfxWinMain,
// driven from a second thread with real messages: command routing through
// view, document, frame and application; menu command states at idle
// time; accelerators; the status-bar prompts; View > Status Bar; the
// recent-file list and the registry profile; new and reopened documents
// reusing the frame and the view; RecalcLayout re-entrancy; message boxes.
#include "platform/classlib/classlib.h"
#include "tests/support/wincheck.h"
#include "tests/support/winui.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#define IDR_TESTFRAME      128
#define ID_TEST_VIEWONLY   32800
#define ID_TEST_DOCONLY    32801
#define ID_TEST_FRAMEONLY  32802
#define ID_TEST_APPONLY    32803
#define ID_TEST_ALL        32804
#define ID_TEST_PASS       32805
#define ID_TEST_DISABLED   32806
#define ID_TEST_CHECKED    32807
#define ID_TEST_UNHANDLED  32808
#define IDP_MISSING_STRING 999
#define WM_TEST_RUN        (WM_APP + 10)
#define IDW_PROBE_BAR      0xE8F0

// SetRegistryKey takes this key in InitInstance, RegistryMru reads the recent-file list under it,
// and main deletes the whole tree before the first run and after the second, so each test starts
// with an empty list.
static const char kRegistryKey[] = "ClasslibTest Key";

// Everything the handlers record; read by the driver only after a
// synchronous message or an idle pass.
using Log = std::vector<std::string>;
// Handlers append to this on the window thread; the driver clears and copies it only through
// RunOnUi, so both sides touch it on that one thread.
static Log g_log;
// These counters are bumped on the window thread and read by the driver only after a SendMessage
// or RunOnUi has returned, so the work that bumps them has already run.
static int g_nInitialUpdates = 0;
static int g_nNewDocuments = 0;
static int g_nLoads = 0;
static int g_nDocsDeleted = 0;
// Counts finished idle passes; WaitIdle snapshots it and waits for it to grow.
static std::atomic<int> g_nIdle{0};
// Null until the end of InitInstance, so WaitMainWindow cannot see a half-built window; main
// resets it between the two runs.
static std::atomic<HWND> g_hMainWnd{nullptr};
// While set, each OnDraw sleeps 30 ms, which keeps paints slow enough that a repaint is nearly
// always pending during IdleWork.
static std::atomic<bool> g_bSlowPaint{false};
static std::atomic<int> g_nPaints{0};  // the view's OnDraw calls

class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)
public:
    // main expects this count at 1 after the first run and 2 after the second, one document per
    // run.
    ~CTestDoc() override { g_nDocsDeleted++; }
    // The first run opens a file rather than making a new document, so NewDocument expects exactly
    // 1 here after its Ctrl+N.
    BOOL OnNewDocument() override {
        g_nNewDocuments++;
        return CDocument::OnNewDocument();
    }
    // Only counts loads; nothing is written when storing, and the file's bytes are checked after
    // Ctrl+S in Accelerators.
    void Serialize(CArchive& ar) override {
        if (ar.IsLoading()) g_nLoads++;
    }

protected:
    afx_msg void OnDocOnly() { g_log.push_back("doc"); }
    afx_msg void OnAll() { g_log.push_back("doc-all"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestDoc, CDocument)
BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
ON_COMMAND(ID_TEST_DOCONLY, OnDocOnly)
ON_COMMAND(ID_TEST_ALL, OnAll)
END_MESSAGE_MAP()

class CTestView : public CScrollView {
    DECLARE_DYNCREATE(CTestView)
public:
    // Counts every draw so IdleWork can tell that repainting went on; the optional sleep makes
    // each paint take at least 30 ms.
    void OnDraw(CDC*) override {
        if (g_bSlowPaint) ::Sleep(30);
        ++g_nPaints;
    }
    // The 100 by 100 scroll size is small enough that the view shows no scroll bars; ScrollingView
    // restores it at its end. The counter reaches 1 at start, 2 after Ctrl+N and 3 after the
    // recent-file reopen.
    void OnInitialUpdate() override {
        CScrollView::OnInitialUpdate();
        SetScrollSizes(MM_TEXT, CSize(100, 100));
        g_nInitialUpdates++;
    }

    // Logs before DoPreparePrinting shows the print dialog; Printing cancels that dialog and
    // expects only "prepare", so begin and end must not run.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
        g_log.push_back("prepare");
        return DoPreparePrinting(pInfo);
    }
    void OnBeginPrinting(CDC*, CPrintInfo*) override { g_log.push_back("begin"); }
    void OnEndPrinting(CDC*, CPrintInfo*) override { g_log.push_back("end"); }

protected:
    afx_msg void OnViewOnly() { g_log.push_back("view"); }
    afx_msg void OnAll() { g_log.push_back("view-all"); }
    // Returning FALSE lets routing go on: neither the document nor the application maps
    // ID_TEST_PASS, so the frame's OnPass runs next and Routing expects "view-pass" then
    // "frame-pass".
    afx_msg BOOL OnPass(UINT) {
        g_log.push_back("view-pass");
        return FALSE;  // keep routing
    }
    afx_msg void OnDisabled() { g_log.push_back("view-disabled"); }
    // Routing expects Command(ID_TEST_DISABLED) to log nothing, so OnDisabled must not run while
    // this handler disables the command.
    afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    // CommandStates expects the menu item to carry MF_CHECKED after an idle pass.
    afx_msg void OnUpdateChecked(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    afx_msg void OnChecked() {}
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestView, CScrollView)
BEGIN_MESSAGE_MAP(CTestView, CScrollView)
ON_COMMAND(ID_TEST_VIEWONLY, OnViewOnly)
ON_COMMAND(ID_TEST_ALL, OnAll)
ON_COMMAND_EX(ID_TEST_PASS, OnPass)
ON_COMMAND(ID_TEST_DISABLED, OnDisabled)
ON_UPDATE_COMMAND_UI(ID_TEST_DISABLED, OnUpdateDisabled)
ON_COMMAND(ID_TEST_CHECKED, OnChecked)
ON_UPDATE_COMMAND_UI(ID_TEST_CHECKED, OnUpdateChecked)
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
END_MESSAGE_MAP()

// A bar that asks its frame for a layout from inside the layout, as
// docking bars do.
class CReentrantBar : public CWnd {
public:
    // Counts WM_SIZEPARENT messages; LayoutReentry compares it before and after a layout to see
    // how many layout passes reached the bar.
    int nSizeParent = 0;

protected:
    // Asks for a layout from inside one; LayoutReentry expects that inner RecalcLayout to return
    // without laying out again, so one outer layout raises the count by exactly 1. The bar then
    // claims a 10-pixel strip at the top: with p->rect.top at 0 it gets 0..10 and the rest starts
    // at 10.
    afx_msg LRESULT OnSizeParent(WPARAM, LPARAM lParam) {
        nSizeParent++;
        GetParentFrame()->RecalcLayout(TRUE);
        AFX_SIZEPARENTPARAMS* p = (AFX_SIZEPARENTPARAMS*)lParam;
        CRect rect(p->rect.left, p->rect.top, p->rect.right, p->rect.top + 10);
        p->rect.top += 10;
        AfxRepositionWindow(p, m_hWnd, &rect);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CReentrantBar, CWnd)
ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

class CTestFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CTestFrame)
public:
    CStatusBar m_wndStatusBar;
    CReentrantBar m_wndProbe;

protected:
    // The base OnCreate runs first; returning -1 from any step fails the frame's creation. Pane 0
    // of the status bar is the separator, the message pane that StatusText reads.
    afx_msg int OnCreate(LPCREATESTRUCTA lpcs) {
        if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
        static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS};
        if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 2)) return -1;
        // The 1 by 1 size is only a start, since the bar is placed by its own WM_SIZEPARENT
        // handler.
        if (!m_wndProbe.CreateEx(0, AFX_WND, "probe", WS_CHILD | WS_VISIBLE, 0, 0, 1, 1, m_hWnd, (HMENU)IDW_PROBE_BAR))
            return -1;
        return 0;
    }
    afx_msg void OnFrameOnly() { g_log.push_back("frame"); }
    afx_msg void OnAll() { g_log.push_back("frame-all"); }
    afx_msg void OnPass() { g_log.push_back("frame-pass"); }
    // lParam points to a std::function owned by the caller, which must keep it alive until it has
    // run: RunOnUi sends and so waits, AnswerMessageBox posts and then waits on its done flag.
    afx_msg LRESULT OnTestRun(WPARAM, LPARAM lParam) {
        (*(std::function<void()>*)lParam)();
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND(ID_TEST_FRAMEONLY, OnFrameOnly)
ON_COMMAND(ID_TEST_ALL, OnAll)
ON_COMMAND(ID_TEST_PASS, OnPass)
ON_MESSAGE(WM_TEST_RUN, OnTestRun)
END_MESSAGE_MAP()

class CTestApp : public CWinApp {
public:
    // SetRegistryKey comes before LoadStdProfileSettings so the four-entry recent-file list is
    // read from, and later saved to, the test's key. ParseCommandLine reads m_lpCmdLine, which
    // main fills through AfxWinMain. The main window handle is published last, after the window is
    // shown and updated.
    BOOL InitInstance() override {
        CWinApp::InitInstance();
        SetRegistryKey(kRegistryKey);
        LoadStdProfileSettings(4);
        CSingleDocTemplate* pTemplate = new CSingleDocTemplate(IDR_TESTFRAME, RUNTIME_CLASS(CTestDoc),
                                                               RUNTIME_CLASS(CTestFrame), RUNTIME_CLASS(CTestView));
        AddDocTemplate(pTemplate);
        CCommandLineInfo cmdInfo;
        ParseCommandLine(cmdInfo);
        m_nCmdShow = SW_SHOWMAXIMIZED;
        if (!ProcessShellCommand(cmdInfo)) return FALSE;
        m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
        m_pMainWnd->UpdateWindow();
        g_hMainWnd = m_pMainWnd->m_hWnd;
        return TRUE;
    }
    // A FALSE from the base means no idle work is left, so the counter moves once per complete
    // pass rather than per OnIdle call.
    BOOL OnIdle(LONG lCount) override {
        BOOL bMore = CWinApp::OnIdle(lCount);
        if (!bMore) g_nIdle++;  // one whole idle pass done
        return bMore;
    }

protected:
    afx_msg void OnAppOnly() { g_log.push_back("app"); }
    afx_msg void OnAll() { g_log.push_back("app-all"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
ON_COMMAND(ID_TEST_APPONLY, OnAppOnly)
ON_COMMAND(ID_TEST_ALL, OnAll)
ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
END_MESSAGE_MAP()

CTestApp theApp;

// ---- Driver helpers ---------------------------------------------------------------------

static HWND MainWnd() { return g_hMainWnd.load(); }

// SendMessage blocks until the window thread has run f, so f may capture the caller's locals by
// reference and may touch the framework objects and g_log on their own thread.
static void RunOnUi(std::function<void()> f) { ::SendMessageA(MainWnd(), WM_TEST_RUN, 0, (LPARAM)&f); }

// The posted WM_NULL wakes the message loop; once the queue is empty again an idle pass follows,
// which raises g_nIdle past the snapshot n. Returns false if none comes within 5 s.
static bool WaitIdle() {
    int n = g_nIdle.load();
    ::PostMessageA(MainWnd(), WM_NULL, 0, 0);
    return winui::WaitFor([n] { return g_nIdle.load() > n; }, 5000);
}

// The log is cleared on the window thread first; the WM_COMMAND is sent, not posted, so every
// handler it reaches has run when this returns. A notification code of 0 with no control handle
// makes it look like a menu command.
static void Command(UINT nID) {
    RunOnUi([] { g_log.clear(); });
    ::SendMessageA(MainWnd(), WM_COMMAND, MAKEWPARAM(nID, 0), 0);
}

// The handlers reached since the last Command, in order.
static Log Logged() {
    // The copy is taken on the window thread, where the handlers write.
    Log log;
    RunOnUi([&] { log = g_log; });
    return log;
}

// Reads the item's flags from the frame's menu by command id, so callers test single bits such as
// MF_GRAYED or MF_CHECKED.
static UINT MenuState(UINT nID) { return ::GetMenuState(::GetMenu(MainWnd()), nID, MF_BYCOMMAND); }

// FromHandlePermanent gives the frame object itself; each call here is made inside RunOnUi, on the
// window thread.
static CTestFrame* Frame() { return static_cast<CTestFrame*>(CWnd::FromHandlePermanent(MainWnd())); }

// Pane 0 is the message pane, which holds the prompt texts.
static std::string StatusText() {
    std::string s;
    RunOnUi([&] { s = Frame()->m_wndStatusBar.GetPaneText(0).GetString(); });
    return s;
}

// Sub-menu 0 is taken as the File menu; the text stays empty when no recent-file item exists.
static std::string MruItemText() {
    HMENU hFile = ::GetSubMenu(::GetMenu(MainWnd()), 0);
    char sz[512] = "";
    ::GetMenuStringA(hFile, ID_FILE_MRU_FILE1, sz, sizeof(sz), MF_BYCOMMAND);
    return sz;
}

// For n = 1 this reads the value File1 under Software\ClasslibTest Key\Tester\Recent File List; a
// missing key or value gives an empty string.
static std::string RegistryMru(int n) {
    std::string key = std::string("Software\\") + kRegistryKey + "\\Tester\\Recent File List";
    HKEY hKey;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS) return "";
    char sz[MAX_PATH] = "";
    DWORD cb = sizeof(sz), type = 0;
    std::string entry = "File" + std::to_string(n);
    LONG r = ::RegQueryValueExA(hKey, entry.c_str(), nullptr, &type, (LPBYTE)sz, &cb);
    ::RegCloseKey(hKey);
    return r == ERROR_SUCCESS ? sz : "";
}

// What the driver saw of a dialog; found stays false when none appeared.
struct BoxSeen {
    std::string title;
    std::string text;
    bool found = false;
};

// Shows a modal dialog on the window thread and answers it from here with
// the button nAnswer.
static BoxSeen AnswerMessageBox(std::function<int()> show, int* pResult, UINT nAnswer = IDOK) {
    // Set by the window thread once show has returned, so the driver knows *pResult holds the
    // answer.
    std::atomic<bool> done{false};
    // The function is posted, not sent: show runs a modal loop, and a sent message would block the
    // driver until the box closed, leaving no one to answer it.
    std::function<void()> f = [&] {
        *pResult = show();
        done = true;
    };
    ::PostMessageA(MainWnd(), WM_TEST_RUN, 0, (LPARAM)&f);
    BoxSeen seen;
    // Waits up to 5 s for the dialog that show opened; the title and message are read before the
    // button press closes it.
    HWND box = winui::WaitDialog(nullptr, 5000);
    if (box) {
        seen.found = true;
        seen.title = winui::Text(box);
        seen.text = winui::StaticTexts(box);
        winui::PressButton(box, nAnswer);
    }
    // Waits for show to return so the answer is in *pResult before the caller checks it.
    winui::WaitFor([&] { return done.load(); }, 5000);
    return seen;
}

// The window must be published and visible, then one idle pass must finish, so menu states and
// delayed layouts are settled before the first scenario.
static bool WaitMainWindow() {
    return winui::WaitFor([] { return MainWnd() != nullptr && ::IsWindowVisible(MainWnd()); }, 10000) && WaitIdle();
}

// ---- The first run: a file named on the command line ----------------------------------
// Its scenarios run in this order, each going on from the program as the one
// before left it.

static std::string g_strFile;
// The name contains a space, so main quotes it on the command line.
static std::string g_strFileName = "classlib test doc.avi";

// Checks the state right after start-up: AfxGetMainWnd called from the driver thread must give the
// frame, and the file named on the command line was read once.
static void FirstRunStart() {
    HWND hFrame = MainWnd();
    ZCHECK(AfxGetMainWnd() != nullptr && AfxGetMainWnd()->m_hWnd == hFrame,
           "another thread sees the application's main window");
    ZCHECK(::IsZoomed(hFrame), "the main window is shown maximised");
    ZCHECK_EQ(g_strFileName + " - Tester", winui::Text(hFrame),
              "the title is the opened file's name, then the application");
    ZCHECK_EQ(1, g_nLoads, "the named file was read through the document's Serialize");
    ZCHECK_EQ(1, g_nInitialUpdates, "the view had one initial update");

    // Recent-file list: the menu and the registry.
    ZCHECK_EQ("&1 " + g_strFileName, MruItemText(), "the File menu lists the opened file (current folder: name only)");
    ZCHECK_EQ(0u, MenuState(ID_FILE_MRU_FILE1) & MF_GRAYED, "the recent-file item is enabled");
    ZCHECK_EQ(g_strFile, RegistryMru(1), "the registry profile holds the file as File1 of the recent-file list");
}

// Routing: view, document, frame, application.
static void Routing() {
    // Each row gives a command, the handlers expected in order, and the rule shown when the check
    // fails.
    const struct {
        UINT command;
        Log handlers;
        const char* rule;
    } routes[] = {
        {ID_TEST_ALL, {"view-all"}, "a command all of them handle goes to the view alone"},
        {ID_TEST_VIEWONLY, {"view"}, "the view's own command"},
        {ID_TEST_DOCONLY, {"doc"}, "the document gets what the view leaves"},
        {ID_TEST_FRAMEONLY, {"frame"}, "then the frame"},
        {ID_TEST_APPONLY, {"app"}, "then the application"},
        {ID_TEST_PASS, {"view-pass", "frame-pass"}, "an ON_COMMAND_EX handler returning FALSE passes it on"},
        {ID_TEST_DISABLED, {}, "a menu command that its update handler disables does not run"},
        {ID_TEST_UNHANDLED, {}, "an unhandled command does nothing"},
    };
    // Command clears the log before each send, so each row sees only its own handlers.
    for (const auto& r : routes) {
        Command(r.command);
        ZCHECK_SEQ(r.handlers, Logged(), r.rule);
    }
}

// Command states of the menu items, set at idle time.
static void CommandStates() {
    // Update handlers for menu items run at idle time, so a full idle pass must finish before the
    // states are read.
    ZCHECK(WaitIdle(), "the application goes idle");
    ZCHECK((MenuState(ID_TEST_DISABLED) & MF_GRAYED) != 0, "an item its update handler disables is greyed");
    ZCHECK((MenuState(ID_TEST_CHECKED) & MF_CHECKED) != 0, "an item its update handler checks is ticked");
    // ID_TEST_UNHANDLED has no handler anywhere on the route, so its item is expected grey.
    ZCHECK((MenuState(ID_TEST_UNHANDLED) & MF_GRAYED) != 0, "an item without any handler is greyed");
    ZCHECK_EQ(0u, MenuState(ID_TEST_APPONLY) & MF_GRAYED, "an item the application handles is enabled");
    ZCHECK((MenuState(ID_VIEW_STATUS_BAR) & MF_CHECKED) != 0, "View > Status Bar is ticked while the bar shows");
}

// Accelerators: Ctrl+A runs ID_TEST_ALL, Ctrl+D (disabled) and Ctrl+S run nothing.
static void Accelerators() {
    HWND hFrame = MainWnd();
    // Keyboard state belongs to a thread, so Ctrl is set and cleared on the window thread. The key
    // is posted to the view so the message loop sees it before dispatch and can translate it as an
    // accelerator; WaitIdle makes sure it was processed before Ctrl is released.
    auto pressCtrl = [&](char key) {
        RunOnUi([] {
            g_log.clear();
            BYTE ks[256];
            ::GetKeyboardState(ks);
            ks[VK_CONTROL] = 0x80;
            ::SetKeyboardState(ks);
        });
        // AFX_IDW_PANE_FIRST is the child id of the view inside the frame.
        HWND hView = ::GetDlgItem(hFrame, AFX_IDW_PANE_FIRST);
        ::PostMessageA(hView, WM_KEYDOWN, (WPARAM)key, 1);
        WaitIdle();
        RunOnUi([] {
            BYTE ks[256];
            ::GetKeyboardState(ks);
            ks[VK_CONTROL] = 0;
            ::SetKeyboardState(ks);
        });
        return Logged();
    };
    ZCHECK_SEQ(Log{"view-all"}, pressCtrl('A'), "an accelerator key reaches the command route");
    ZCHECK_SEQ(Log{}, pressCtrl('D'), "the key of a disabled command does nothing");
    // Only the file contents are checked for Ctrl+S, not the log.
    pressCtrl('S');
    // The file still holding the 11 bytes main wrote shows that nothing was written to it.
    HANDLE hFile = ::CreateFileA(g_strFile.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    char buf[64] = "";
    DWORD nRead = 0;
    ::ReadFile(hFile, buf, sizeof(buf) - 1, &nRead, nullptr);
    ::CloseHandle(hFile);
    ZCHECK_EQ(std::string("video bytes"), std::string(buf, nRead), "Ctrl+S leaves the opened file untouched");
    ZCHECK(::IsWindow(hFrame), "and the application goes on");
}

// Status-bar prompts.
static void StatusPrompts() {
    // WM_MENUSELECT with the item's id shows its prompt; high word 0xFFFF with no menu handle is
    // the standard menu-closed form and brings back "Ready"; WM_SETMESSAGESTRING takes an id, or 0
    // with the text in lParam; the last send puts the idle prompt back for the scenarios that
    // follow.
    HWND hFrame = MainWnd();
    ZCHECK_EQ(std::string("Ready"), StatusText(), "the status bar shows the idle prompt");
    HMENU hFileMenu = ::GetSubMenu(::GetMenu(hFrame), 0);
    ::SendMessageA(hFrame, WM_MENUSELECT, MAKEWPARAM(ID_FILE_NEW, MF_STRING), (LPARAM)hFileMenu);
    ZCHECK_EQ(std::string("Create a new document"), StatusText(), "a menu item under the pointer shows its prompt");
    ::SendMessageA(hFrame, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    ZCHECK_EQ(std::string("Ready"), StatusText(), "closing the menu brings back the idle prompt");
    ::SendMessageA(hFrame, WM_SETMESSAGESTRING, ID_TEST_ALL, 0);
    ZCHECK_EQ(std::string("Run everything"), StatusText(), "a prompt by id is the string's first line");
    ::SendMessageA(hFrame, WM_SETMESSAGESTRING, 0, (LPARAM) "free text");
    ZCHECK_EQ(std::string("free text"), StatusText(), "a prompt given as text");
    ::SendMessageA(hFrame, WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
}

// Tooltip texts: the second line of the command's string.
static void Tooltips() {
    // Runs on the window thread because the tooltip structures are filled in place by the frame's
    // WM_NOTIFY handling and read right after the send.
    HWND hFrame = MainWnd();
    RunOnUi([&] {
        TOOLTIPTEXTA ttA = {};
        ttA.hdr.hwndFrom = hFrame;
        ttA.hdr.idFrom = ID_FILE_NEW;
        ttA.hdr.code = TTN_GETDISPINFOA;
        ::SendMessageA(hFrame, WM_NOTIFY, ID_FILE_NEW, (LPARAM)&ttA);
        ZCHECK_EQ(std::string("New"), std::string(ttA.lpszText ? ttA.lpszText : ""),
                  "a button's tip is its string's second line");
        TOOLTIPTEXTW ttW = {};
        ttW.hdr.hwndFrom = hFrame;
        ttW.hdr.idFrom = ID_TEST_ALL;
        ttW.hdr.code = TTN_GETDISPINFOW;
        ::SendMessageA(hFrame, WM_NOTIFY, ID_TEST_ALL, (LPARAM)&ttW);
        char sz[80] = "";
        ::WideCharToMultiByte(CP_ACP, 0, ttW.szText, -1, sz, sizeof(sz), nullptr, nullptr);
        ZCHECK_EQ(std::string("All"), std::string(sz), "also for a wide-character tooltip");
        TOOLTIPTEXTA ttNone = {};
        ttNone.hdr.hwndFrom = hFrame;
        ttNone.hdr.idFrom = ID_TEST_VIEWONLY;
        ttNone.hdr.code = TTN_GETDISPINFOA;
        // Starting from "stale" shows that the frame clears the text when the command has no
        // string.
        lstrcpyA(ttNone.szText, "stale");
        ::SendMessageA(hFrame, WM_NOTIFY, ID_TEST_VIEWONLY, (LPARAM)&ttNone);
        ZCHECK_EQ(std::string(""), std::string(ttNone.szText), "a command without a string has no tip");
    });
}

// View > Status Bar.
static void StatusBarToggle() {
    // The client rectangle is taken while the bar shows; after hiding it, the view's bottom in
    // frame client coordinates must reach the client's bottom.
    HWND hFrame = MainWnd();
    HWND hStatus = ::GetDlgItem(hFrame, AFX_IDW_STATUS_BAR);
    HWND hView = ::GetDlgItem(hFrame, AFX_IDW_PANE_FIRST);
    CRect rcClient, rcView;
    ::GetClientRect(hFrame, &rcClient);
    Command(ID_VIEW_STATUS_BAR);
    WaitIdle();
    ZCHECK(!::IsWindowVisible(hStatus), "View > Status Bar hides the status bar");
    ZCHECK_EQ(0u, MenuState(ID_VIEW_STATUS_BAR) & MF_CHECKED, "and its item loses the tick");
    ::GetWindowRect(hView, &rcView);
    ::MapWindowPoints(nullptr, hFrame, (LPPOINT)&rcView, 2);
    ZCHECK_EQ((int)rcClient.bottom, (int)rcView.bottom, "the view takes the room of the hidden bar");
    Command(ID_VIEW_STATUS_BAR);
    WaitIdle();
    ZCHECK(::IsWindowVisible(hStatus), "a second View > Status Bar shows it again");
    ZCHECK((MenuState(ID_VIEW_STATUS_BAR) & MF_CHECKED) != 0, "with the tick");
}

// RecalcLayout called from inside its own layout returns at once.
static void LayoutReentry() {
    // bInLayout starts TRUE so the check below passes only if the frame reports FALSE.
    int nBefore = 0, nAfter = 0;
    BOOL bInLayout = TRUE;
    RunOnUi([&] {
        nBefore = Frame()->m_wndProbe.nSizeParent;
        // One outer layout plus the bar's own inner request must still give exactly one
        // WM_SIZEPARENT.
        Frame()->RecalcLayout();
        nAfter = Frame()->m_wndProbe.nSizeParent;
        bInLayout = Frame()->IsInRecalcLayout();
    });
    ZCHECK_EQ(nBefore + 1, nAfter, "a bar asking for a layout during the layout is not laid out twice");
    ZCHECK(!bInLayout, "the frame is out of its layout afterwards");
    RunOnUi([&] {
        nBefore = Frame()->m_wndProbe.nSizeParent;
        // The delayed layout is only marked; the count moves after the next idle pass.
        Frame()->DelayRecalcLayout();
        nAfter = Frame()->m_wndProbe.nSizeParent;
    });
    ZCHECK_EQ(nBefore, nAfter, "a delayed layout does not happen at once");
    WaitIdle();
    RunOnUi([&] { nAfter = Frame()->m_wndProbe.nSizeParent; });
    ZCHECK_EQ(nBefore + 1, nAfter, "it happens at the next idle time");
}

// The scrolling view: bars for a large drawing, scrolling by line and
// page, and the drawing moved by the scroll position.
static void ScrollingView() {
    // Default steps: a page is a tenth of the size, 2500 / 10 = 250 down; a line is a tenth of the
    // page, 3000 / 10 = 300 then 30 across. OnPrepareDC then moves the viewport origin to (-30,
    // -250).
    RunOnUi([&] {
        CTestView* pView = static_cast<CTestView*>(Frame()->GetActiveView());
        pView->SetScrollSizes(MM_TEXT, CSize(3000, 2500));
        DWORD dwStyle = pView->GetStyle();
        ZCHECK((dwStyle & WS_HSCROLL) && (dwStyle & WS_VSCROLL),
               "a drawing larger than the view shows both scroll bars");
        pView->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
        pView->SendMessage(WM_HSCROLL, SB_LINEDOWN);
        CPoint pos = pView->GetScrollPosition();
        ZCHECK_EQ(250, (int)pos.y, "a page down moves by the default page, a tenth of the height");
        ZCHECK_EQ(30, (int)pos.x, "a line right moves by the default line, a tenth of the page");
        CClientDC dc(pView);
        pView->OnPrepareDC(&dc);
        POINT org = {0, 0};
        ::GetViewportOrgEx(dc.GetSafeHdc(), &org);
        ZCHECK(org.x == -30 && org.y == -250, "drawing is shifted by the scroll position");
        pView->SendMessage(WM_VSCROLL, SB_BOTTOM);
        CRect rc;
        pView->GetClientRect(&rc);
        // SB_BOTTOM stops where the last client-height of the 2500-pixel drawing is in view.
        ZCHECK_EQ(2500 - rc.Height(), (int)pView->GetScrollPosition().y, "scrolling stops at the drawing's end");
        // Back to the 100 by 100 size of OnInitialUpdate, so later scenarios see a view without
        // scroll bars.
        pView->SetScrollSizes(MM_TEXT, CSize(100, 100));
        dwStyle = pView->GetStyle();
        ZCHECK(!(dwStyle & WS_HSCROLL) && !(dwStyle & WS_VSCROLL), "a small drawing needs no scroll bars");
        ZCHECK(pView->GetScrollPosition() == CPoint(0, 0), "and is shown from its origin");
    });
}

// With the idle heartbeat on, idle work goes on without any message;
// idle work also goes on while another thread keeps the view repainting.
static void IdleWork() {
    // First, with the heartbeat on, two idle passes must come without any message; the heartbeat
    // is turned off before the second part.
    HWND hFrame = MainWnd();
    RunOnUi([] { AfxGetApp()->SetIdleHeartbeat(TRUE); });
    WaitIdle();
    int nIdleBefore = g_nIdle.load();
    // The result is not used here; the ZCHECK below re-reads the counter.
    winui::WaitFor([nIdleBefore] { return g_nIdle.load() - nIdleBefore >= 2; }, 20000);
    ZCHECK(g_nIdle.load() - nIdleBefore >= 2, "idle passes happen while no message arrives");
    RunOnUi([] { AfxGetApp()->SetIdleHeartbeat(FALSE); });
    HWND hViewWnd = ::GetDlgItem(hFrame, AFX_IDW_PANE_FIRST);
    g_bSlowPaint = true;
    std::atomic<bool> bStop{false};
    // Invalidates the view every 5 ms while each paint sleeps 30 ms, so a repaint is almost always
    // waiting on the window thread.
    struct Painter {
        HWND hView;
        std::atomic<bool>* pStop;
        static UINT Run(LPVOID p) {
            Painter* self = (Painter*)p;
            while (!*self->pStop) {
                ::InvalidateRect(self->hView, nullptr, FALSE);
                ::Sleep(5);
            }
            return 0;
        }
    } painter{hViewWnd, &bStop};
    // Created suspended so m_bAutoDelete can be cleared before it runs; the thread object then
    // outlives the thread, its m_hThread stays valid for the wait, and it is deleted here after
    // the wait.
    CWinThread* pPainter = AfxBeginThread(Painter::Run, &painter, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    pPainter->m_bAutoDelete = FALSE;
    pPainter->ResumeThread();
    int nPaintsBefore = g_nPaints.load();
    ZCHECK(winui::WaitFor([nPaintsBefore] { return g_nPaints.load() - nPaintsBefore >= 2; }, 20000),
           "another thread keeps the view repainting");
    nIdleBefore = g_nIdle.load();
    nPaintsBefore = g_nPaints.load();
    winui::WaitFor([nIdleBefore] { return g_nIdle.load() - nIdleBefore >= 2; }, 20000);
    int nIdleDuring = g_nIdle.load() - nIdleBefore;
    int nPaintsDuring = g_nPaints.load() - nPaintsBefore;
    // The painter and its stop flag live in this function's frame, so the thread is stopped and
    // waited for before it returns.
    bStop = true;
    ::WaitForSingleObject(pPainter->m_hThread, 5000);
    delete pPainter;
    g_bSlowPaint = false;
    ZCHECK(nIdleDuring >= 2,
           "idle passes happen while the view is repainted without pause (" + std::to_string(nIdleDuring) + ")");
    ZCHECK(nPaintsDuring >= 2, "the view went on repainting meanwhile (" + std::to_string(nPaintsDuring) + " paints)");
}

// Ctrl+N: the same document, frame and view, a new initial update.
static void NewDocument() {
    // In the single-document setup Ctrl+N is expected to reuse the frame, the view and the
    // document object and only re-initialise them.
    HWND hFrame = MainWnd();
    CView* pViewBefore = nullptr;
    CDocument* pDocBefore = nullptr;
    RunOnUi([&] {
        pViewBefore = Frame()->GetActiveView();
        pDocBefore = Frame()->GetActiveDocument();
    });
    Command(ID_FILE_NEW);
    ZCHECK(MainWnd() == hFrame && ::IsWindow(hFrame), "a new document keeps the frame");
    RunOnUi([&] {
        ZCHECK(Frame()->GetActiveView() == pViewBefore, "and the view");
        ZCHECK(Frame()->GetActiveDocument() == pDocBefore, "and the document");
    });
    ZCHECK_EQ(2, g_nInitialUpdates, "the view's initial update runs again");
    ZCHECK_EQ(1, g_nNewDocuments, "the document was made new");
    ZCHECK_EQ(std::string("Untitled - Tester"), winui::Text(hFrame), "the title becomes the untitled name");

    // The recent-file entry opens the file again, in the same objects.
    Command(ID_FILE_MRU_FILE1);
    ZCHECK_EQ(g_strFileName + " - Tester", winui::Text(hFrame), "a recent-file entry opens its file");
    ZCHECK_EQ(2, g_nLoads, "reading it once more");
    ZCHECK_EQ(3, g_nInitialUpdates, "with another initial update of the same view");
    RunOnUi([&] { ZCHECK(Frame()->GetActiveView() == pViewBefore, "the view is still the same object"); });
}

// Message boxes, by string id and by text.
static void MessageBoxes() {
    // IDP_MISSING_STRING has no string, so the box is expected to show no text under the
    // application's name.
    int nResult = 0;
    BoxSeen box = AnswerMessageBox([] { return AfxMessageBox(IDP_MISSING_STRING, MB_OK); }, &nResult);
    ZCHECK(box.found, "a message box appears for a prompt id");
    ZCHECK_EQ(std::string("Tester"), box.title, "titled with the application's name");
    ZCHECK_EQ(std::string(""), box.text, "a prompt id without a string shows no text");
    ZCHECK_EQ(IDOK, nResult, "its OK button's answer is returned");
    box = AnswerMessageBox([] { return AfxMessageBox("Something to say", MB_OK); }, &nResult);
    ZCHECK(box.found && box.text.find("Something to say") != std::string::npos, "a message box by text shows the text");
}

// Printing goes through the print dialog; cancelling it prints nothing.
static void Printing() {
    // The print command is sent from inside the posted function, so the print dialog's modal loop
    // runs on the window thread while this thread answers it with Cancel; the 0 returned is not
    // checked.
    RunOnUi([] { g_log.clear(); });
    int nResult = 0;
    BoxSeen box = AnswerMessageBox(
        [] {
            ::SendMessageA(MainWnd(), WM_COMMAND, ID_FILE_PRINT, 0);
            return 0;
        },
        &nResult, IDCANCEL);
    ZCHECK(box.found, "the print command shows a dialog");
    ZCHECK_EQ(std::string("Print"), box.title, "the print dialog");
    ZCHECK_SEQ(Log{"prepare"}, Logged(), "a cancelled print dialog ends the printing after its preparation");
}

// Runs the first run's scenarios in table order, each on from the state the one before left. If
// the window never appears, a close is posted so AfxWinMain can end.
static DWORD WINAPI DriveFirstRun(LPVOID) {
    if (!WaitMainWindow()) {
        ZCHECK(false, "the main window appears");
        ::PostMessageA(MainWnd(), WM_CLOSE, 0, 0);
        return 0;
    }
    const struct {
        const char* name;
        void (*run)();
    } scenarios[] = {
        {"the start with a file named on the command line", FirstRunStart},
        {"command routing", Routing},
        {"command states at idle time", CommandStates},
        {"accelerators", Accelerators},
        {"status-bar prompts", StatusPrompts},
        {"tooltip texts", Tooltips},
        {"View > Status Bar", StatusBarToggle},
        {"a layout asked for during the layout", LayoutReentry},
        {"the scrolling view", ScrollingView},
        {"idle work", IdleWork},
        {"a new document and the recent-file entry", NewDocument},
        {"message boxes", MessageBoxes},
        {"printing", Printing},
    };
    for (const auto& sc : scenarios) zcheck::Scenario(sc.name, sc.run);

    // File > Exit ends the message loop.
    ::PostMessageA(MainWnd(), WM_COMMAND, ID_APP_EXIT, 0);
    return 0;
}

// The second run starts with an empty command line; the recent-file list it shows was written to
// the registry by the first run.
static DWORD WINAPI DriveSecondRun(LPVOID) {
    if (!WaitMainWindow()) {
        ZCHECK(false, "the main window appears again");
        ::PostMessageA(MainWnd(), WM_CLOSE, 0, 0);
        return 0;
    }
    zcheck::Scenario("a second start without a file", [] {
        ZCHECK_EQ(std::string("Untitled - Tester"), winui::Text(MainWnd()),
                  "a start without a file shows an untitled document");
        ZCHECK_EQ("&1 " + g_strFileName, MruItemText(), "the recent-file list came back from the registry");
        ZCHECK_EQ(0u, MenuState(ID_FILE_MRU_FILE1) & MF_GRAYED, "and its entry is enabled");
    });
    ::PostMessageA(MainWnd(), WM_CLOSE, 0, 0);
    return 0;
}

// The command line: switches, quoted names and host paths.
static void TestCommandLine() {
    // Each case gives a command line and the shell command, file name and embedding flag that
    // ParseCommandLine should derive: a quoted name keeps its space, a path starting with a slash
    // is a name rather than a switch, "/p" selects printing, "-Embedding" sets the flag, and of
    // two names the first is taken.
    struct Case {
        const char* cmdLine;
        int nShellCommand;
        const char* fileName;
        BOOL bEmbedded;
    } cases[] = {
        {"", CCommandLineInfo::FileNew, "", FALSE},
        {"clip.avi", CCommandLineInfo::FileOpen, "clip.avi", FALSE},
        {"\"my clip.avi\"", CCommandLineInfo::FileOpen, "my clip.avi", FALSE},
        {"C:\\videos\\clip.avi", CCommandLineInfo::FileOpen, "C:\\videos\\clip.avi", FALSE},
        {"/home/user/clip.avi", CCommandLineInfo::FileOpen, "/home/user/clip.avi", FALSE},
        {"/p clip.avi", CCommandLineInfo::FilePrint, "clip.avi", FALSE},
        {"-Embedding", CCommandLineInfo::FileNew, "", TRUE},
        {"first.avi second.avi", CCommandLineInfo::FileOpen, "first.avi", FALSE},
    };
    for (const Case& c : cases) {
        // The previous command line is freed before a fresh copy takes its place.
        free(theApp.m_lpCmdLine);
        theApp.m_lpCmdLine = strdup(c.cmdLine);
        CCommandLineInfo info;
        theApp.ParseCommandLine(info);
        std::string what = std::string("command line [") + c.cmdLine + "]";
        ZCHECK_EQ(c.nShellCommand, info.m_nShellCommand, what + ": the shell command");
        ZCHECK_EQ(std::string(c.fileName), std::string(info.m_strFileName), what + ": the file name");
        ZCHECK_EQ(c.bEmbedded, info.m_bRunEmbedded, what + ": embedding");
    }
}

// Parses command lines first, then runs the whole application twice in this process, each run with
// its own driver thread, checking between runs that the window and document are gone.
int main() {
    zcheck::Scenario("the command line", TestCommandLine);

    // A file of the current folder plays the video named on the command line.
    char szDir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, szDir);
    ::SetCurrentDirectoryA(szDir);
    ::GetCurrentDirectoryA(MAX_PATH, szDir);
    g_strFile = std::string(szDir) + (szDir[lstrlenA(szDir) - 1] == '\\' ? "" : "\\") + g_strFileName;
    // The file holds 11 bytes, "video bytes", which Accelerators reads back after Ctrl+S.
    HANDLE hFile = ::CreateFileA(g_strFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD nWritten = 0;
    ::WriteFile(hFile, "video bytes", 11, &nWritten, nullptr);
    ::CloseHandle(hFile);
    // The test's registry tree is deleted so the first run starts with an empty recent-file list.
    std::string keyPath = std::string("Software\\") + kRegistryKey;
    ::RegDeleteTreeA(HKEY_CURRENT_USER, keyPath.c_str());

    // The driver starts before AfxWinMain because that call blocks until the message loop ends;
    // the driver waits for the window itself.
    HANDLE hDriver = ::CreateThread(nullptr, 0, DriveFirstRun, nullptr, 0, nullptr);
    // The quotes keep the name with its space as one argument.
    std::string cmd = "\"" + g_strFileName + "\"";
    int rc = AfxWinMain(::GetModuleHandleA(nullptr), nullptr, &cmd[0], SW_SHOWNORMAL);
    ::WaitForSingleObject(hDriver, INFINITE);
    ::CloseHandle(hDriver);
    ZCHECK_EQ(0, rc, "the first run ends normally");
    ZCHECK(!::IsWindow(g_hMainWnd.load()), "its main window is gone");
    // Closing the frame must delete the one document of the first run.
    ZCHECK_EQ(1, g_nDocsDeleted, "its document was deleted with the frame");
    ZCHECK(AfxGetMainWnd() == nullptr, "no main window is left");

    // Cleared so the second driver waits for the new main window, not the destroyed one.
    g_hMainWnd = nullptr;
    hDriver = ::CreateThread(nullptr, 0, DriveSecondRun, nullptr, 0, nullptr);
    // An empty command line makes the second run start with an untitled document.
    rc = AfxWinMain(::GetModuleHandleA(nullptr), nullptr, (LPSTR) "", SW_SHOWNORMAL);
    ::WaitForSingleObject(hDriver, INFINITE);
    ::CloseHandle(hDriver);
    ZCHECK_EQ(0, rc, "a second run in the same process ends normally");
    ZCHECK_EQ(2, g_nDocsDeleted, "and deletes its document");

    ::DeleteFileA(g_strFile.c_str());
    ::RegDeleteTreeA(HKEY_CURRENT_USER, keyPath.c_str());
    // After the file and the registry tree are removed, zcheck_summary supplies the exit code.
    return zcheck_summary();
}
