// Run-time classes, message-map dispatch, the window handle maps and the
// window operations of CWnd, on real windows with real messages.
#include "platform/classlib/classlib.h"
#include "tests/support/wincheck.h"

#include <string>
#include <vector>

// ---- Run-time classes ------------------------------------------------------------

class CShape : public CObject {
    // DECLARE_DYNCREATE gives CShape a class record with a factory, which is why
    // CRuntimeClass::CreateObject("CShape") below can build one from its name alone.
    DECLARE_DYNCREATE(CShape)
public:
    // Starts at 0 so that reading 4 after CreateObject can only mean CSquare's own constructor
    // ran, not just the base's.
    int m_nSides = 0;
};
IMPLEMENT_DYNCREATE(CShape, CObject)

class CSquare : public CShape {
    DECLARE_DYNCREATE(CSquare)
public:
    // TestRuntimeClasses reads this value through a CShape pointer to show that CreateObject
    // builds a whole CSquare.
    CSquare() { m_nSides = 4; }
};
IMPLEMENT_DYNCREATE(CSquare, CShape)

class CAbstractThing : public CObject {
    // DECLARE_DYNAMIC gives a class record without a factory: IsKindOf and IsDerivedFrom still
    // work, but CreateObject on the record returns null, as the test checks.
    DECLARE_DYNAMIC(CAbstractThing)
};
IMPLEMENT_DYNAMIC(CAbstractThing, CObject)

static void TestRuntimeClasses() {
    // Creation goes through the class record, so the result is typed CObject*; the test owns it
    // and deletes it at the end of this group of checks.
    CObject* pObj = RUNTIME_CLASS(CSquare)->CreateObject();
    ZCHECK(pObj != nullptr, "a dynamically creatable class creates an object");
    ZCHECK(pObj->IsKindOf(RUNTIME_CLASS(CSquare)), "the object is of its own class");
    ZCHECK(pObj->IsKindOf(RUNTIME_CLASS(CShape)), "and of its base class");
    ZCHECK(pObj->IsKindOf(RUNTIME_CLASS(CObject)), "and of CObject");
    ZCHECK(!pObj->IsKindOf(RUNTIME_CLASS(CAbstractThing)), "but not of an unrelated class");
    // The static_cast is sound here only because the IsKindOf checks just above proved the object
    // is a CShape.
    ZCHECK_EQ(4, static_cast<CShape*>(pObj)->m_nSides, "the constructor of the created class ran");
    ZCHECK(DYNAMIC_DOWNCAST(CSquare, pObj) != nullptr, "a checked cast to its own class succeeds");
    delete pObj;

    // A plain base-class object on the stack, used to show that DYNAMIC_DOWNCAST looks at the
    // object's actual class rather than the pointer's type.
    CShape shape;
    ZCHECK(DYNAMIC_DOWNCAST(CSquare, &shape) == nullptr, "a checked cast to a derived class fails on a base object");
    ZCHECK(shape.GetRuntimeClass() == RUNTIME_CLASS(CShape), "GetRuntimeClass is the class record");

    // Lookup by name is checked for both a known class and an unknown one, which must give null
    // rather than a wrong record.
    ZCHECK(CRuntimeClass::FromName("CSquare") == RUNTIME_CLASS(CSquare), "a creatable class is found by name");
    ZCHECK(CRuntimeClass::FromName("CNoSuchClass") == nullptr, "an unknown name finds nothing");
    // Creation by name returns a new heap object that the caller owns; it is deleted right after
    // its class is checked.
    CObject* pByName = CRuntimeClass::CreateObject("CShape");
    ZCHECK(pByName != nullptr && pByName->GetRuntimeClass() == RUNTIME_CLASS(CShape), "creation by name");
    delete pByName;
    ZCHECK(RUNTIME_CLASS(CAbstractThing)->CreateObject() == nullptr,
           "a class without dynamic creation creates nothing");
    ZCHECK_EQ(std::string("CSquare"), std::string(RUNTIME_CLASS(CSquare)->m_lpszClassName), "the record's name");
    // sizeof is cast to int because the record's m_nObjectSize is compared as an int.
    ZCHECK_EQ((int)sizeof(CSquare), RUNTIME_CLASS(CSquare)->m_nObjectSize, "the record's object size");

    ZCHECK(RUNTIME_CLASS(CFrameWnd)->IsDerivedFrom(RUNTIME_CLASS(CWnd)), "the library's classes form one tree");
    ZCHECK(RUNTIME_CLASS(CScrollView)->IsDerivedFrom(RUNTIME_CLASS(CCmdTarget)), "views are command targets");
    ZCHECK(!RUNTIME_CLASS(CDocument)->IsDerivedFrom(RUNTIME_CLASS(CWnd)), "documents are not windows");
}

// ---- Message maps -------------------------------------------------------------------

#define WM_TEST_CUSTOM     (WM_APP + 1)
// Command ids for the probe's map: one single command, an inclusive range 4010 to 4019, a command
// that its update handler disables, and the id of a child control.
#define ID_CMD_A           4001
#define ID_CMD_RANGE_FIRST 4010
#define ID_CMD_RANGE_LAST  4019
#define ID_CMD_DISABLED    4020
#define IDC_CHILD_BUTTON   4030

// The handlers a window's messages reached, in order.
using Log = std::vector<std::string>;

// A window whose handlers record what they received in public fields, so each test can send a real
// message and then read back what reached the map.
class CProbeWnd : public CWnd {
public:
    // The handlers append short tags here, so a test can check both which handlers ran and in what
    // order.
    Log log;
    // These start at values no real message produces here, so a check can tell a handler that
    // never ran from one that stored the message's values.
    UINT sizeType = 99;
    int sizeCx = -1, sizeCy = -1;
    CPoint ptDown{0, 0};
    UINT downFlags = 0;
    // The object that the map hands to OnSetCursor for the window in WM_SETCURSOR's wParam.
    CWnd* pCursorWnd = nullptr;
    UINT cursorHit = 0, cursorMsg = 0;
    CWnd* pCaptureWnd = nullptr;
    HDC hdcErase = nullptr;
    UINT rangeId = 0;
    LRESULT notifyResult = 0;
    // OnCreate returns this value once the base OnCreate has succeeded; setting it to -1 makes
    // window creation fail, as TestCreateFailure does.
    int createResult = 0;
    // The tests expect exactly one call per window, whether the window was destroyed or its
    // creation failed.
    int postNcDestroyCount = 0;

protected:
    // Logs before anything else, so the tests can check that "create" is the first entry after
    // CreateEx.
    afx_msg int OnCreate(LPCREATESTRUCTA lpcs) {
        log.push_back("create");
        // A failure in the base OnCreate is passed on as -1 before createResult is looked at.
        if (CWnd::OnCreate(lpcs) == -1) return -1;
        return createResult;
    }
    afx_msg void OnSize(UINT nType, int cx, int cy) {
        sizeType = nType;
        sizeCx = cx;
        sizeCy = cy;
        log.push_back("base-size");
    }
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) {
        downFlags = nFlags;
        ptDown = point;
    }
    // Always answers HTCAPTION whatever the point, so the test can compare the message's result
    // with a fixed value.
    afx_msg LRESULT OnNcHitTest(CPoint) { return HTCAPTION; }
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
        pCursorWnd = pWnd;
        cursorHit = nHitTest;
        cursorMsg = message;
        return TRUE;
    }
    afx_msg void OnCaptureChanged(CWnd* pWnd) { pCaptureWnd = pWnd; }
    // Keeps the handle behind the CDC wrapper, which lets the test compare it with the HDC it put
    // in wParam; a null CDC is stored as null.
    afx_msg BOOL OnEraseBkgnd(CDC* pDC) {
        hdcErase = pDC ? pDC->GetSafeHdc() : nullptr;
        return TRUE;
    }
    // Packs both parameters into one result: wParam 3 and lParam 4 give 3*1000+4 = 3004, so a
    // single comparison proves that both arrived and that the return value came back.
    afx_msg LRESULT OnCustom(WPARAM wParam, LPARAM lParam) { return (LRESULT)(wParam * 1000 + lParam); }
    afx_msg void OnCmdA() { log.push_back("cmd-a"); }
    afx_msg void OnCmdRange(UINT nID) { rangeId = nID; }
    afx_msg void OnCmdDisabled() { log.push_back("cmd-disabled"); }
    // Disabling ID_CMD_DISABLED here is what stops a WM_COMMAND with that id from reaching
    // OnCmdDisabled in TestDispatch.
    afx_msg void OnUpdateCmdDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    afx_msg void OnChildClicked() { log.push_back("child-clicked"); }
    // The log tag carries the notification code as a number; *pResult is set to 77, which the test
    // expects to come back as SendMessage's result.
    afx_msg void OnChildNotify(NMHDR* pNMHDR, LRESULT* pResult) {
        log.push_back("notify-" + std::to_string((int)pNMHDR->code));
        *pResult = 77;
    }
    // Only counts the calls; the tests read the count after DestroyWindow and after a failed
    // create.
    void PostNcDestroy() override { postNcDestroyCount++; }
    DECLARE_MESSAGE_MAP()
};

// Each entry ties one message or command id to a handler above; the range entry covers ids 4010 to
// 4019 inclusive, so 4013 reaches OnCmdRange with its own id.
BEGIN_MESSAGE_MAP(CProbeWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_LBUTTONDOWN()
ON_WM_NCHITTEST()
ON_WM_SETCURSOR()
ON_WM_CAPTURECHANGED()
ON_WM_ERASEBKGND()
ON_MESSAGE(WM_TEST_CUSTOM, OnCustom)
ON_COMMAND(ID_CMD_A, OnCmdA)
ON_COMMAND_RANGE(ID_CMD_RANGE_FIRST, ID_CMD_RANGE_LAST, OnCmdRange)
ON_COMMAND(ID_CMD_DISABLED, OnCmdDisabled)
ON_UPDATE_COMMAND_UI(ID_CMD_DISABLED, OnUpdateCmdDisabled)
ON_BN_CLICKED(IDC_CHILD_BUTTON, OnChildClicked)
ON_NOTIFY(NM_CLICK, IDC_CHILD_BUTTON, OnChildNotify)
END_MESSAGE_MAP()

// A derived window: its own entry for WM_SIZE wins over the base's, and a
// WM_SETTEXT handler passes the message on with Default().
class CDerivedProbe : public CProbeWnd {
public:
    // The text from WM_SETTEXT's lParam, copied before Default() passes the message on.
    std::string lastText;

protected:
    // Multiplies the width by 10, so a WM_SIZE of 5 gives 50 where the base handler would store 5;
    // the "derived-size" tag alone in the log shows that the base OnSize did not also run.
    afx_msg void OnSize(UINT, int cx, int) {
        log.push_back("derived-size");
        sizeCx = cx * 10;
    }
    // Copies the text, then Default() gives the message its normal processing, which is what lets
    // GetWindowText return the same text afterwards.
    afx_msg LRESULT OnSetTextMsg(WPARAM, LPARAM lParam) {
        lastText = (const char*)lParam;
        return Default();
    }
    DECLARE_MESSAGE_MAP()
};

// Chains to CProbeWnd's map: the test expects the entries here to win, and messages without an
// entry here, such as WM_CREATE and WM_TEST_CUSTOM, to still reach the base map.
BEGIN_MESSAGE_MAP(CDerivedProbe, CProbeWnd)
ON_WM_SIZE()
ON_MESSAGE(WM_SETTEXT, OnSetTextMsg)
END_MESSAGE_MAP()

static BOOL CreateProbe(CWnd& wnd, HWND hParent = nullptr, UINT nID = 0, DWORD dwStyle = WS_OVERLAPPEDWINDOW) {
    // A parent turns the window into a visible child and replaces any style the caller passed;
    // without a parent the style argument is used as given.
    if (hParent != nullptr) dwStyle = WS_CHILD | WS_VISIBLE;
    // Every probe gets the same 300x200 rectangle at 10,10; nID travels in the HMENU argument,
    // where it becomes the id of a child window.
    return wnd.CreateEx(0, AFX_WND, "probe", dwStyle, 10, 10, 300, 200, hParent, (HMENU)(UINT_PTR)nID);
}

// Sends real messages straight to a probe with SendMessageA and checks that each handler got the
// unpacked parameters and that its return value became the message's result.
static void TestDispatch() {
    CProbeWnd wnd;
    ZCHECK(CreateProbe(wnd), "a library window is created");
    HWND h = wnd.m_hWnd;
    ZCHECK(!wnd.log.empty() && wnd.log[0] == "create", "WM_CREATE reached the map's OnCreate");

    // Clearing the log after creation makes later checks independent of the messages sent while
    // the window was being created.
    wnd.log.clear();
    ::SendMessageA(h, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(321, 123));
    ZCHECK_EQ((UINT)SIZE_MAXIMIZED, wnd.sizeType, "OnSize gets the size type");
    ZCHECK_EQ(321, wnd.sizeCx, "OnSize gets the width");
    ZCHECK_EQ(123, wnd.sizeCy, "OnSize gets the height");

    ::SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM((WORD)(short)-5, 7));
    // MAKELPARAM stores -5 as the low word 0xFFFB; reading back -5 rather than 65531 shows that
    // the coordinate is sign-extended.
    ZCHECK_EQ(-5, (int)wnd.ptDown.x, "mouse coordinates left of the window stay negative");
    ZCHECK_EQ(7, (int)wnd.ptDown.y, "the mouse point's y");
    ZCHECK_EQ((UINT)(MK_LBUTTON | MK_SHIFT), wnd.downFlags, "the key flags of a mouse message");

    ZCHECK_EQ((LRESULT)HTCAPTION, ::SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(20, 20)),
              "a hit-test handler's answer is the message's result");

    // wParam is the probe's own handle, so the map should hand OnSetCursor the probe object
    // itself.
    ZCHECK_EQ((LRESULT)TRUE, ::SendMessageA(h, WM_SETCURSOR, (WPARAM)h, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              "OnSetCursor's result");
    ZCHECK(wnd.pCursorWnd == &wnd, "OnSetCursor gets the window under the cursor");
    ZCHECK_EQ((UINT)HTCLIENT, wnd.cursorHit, "and the hit-test code");
    ZCHECK_EQ((UINT)WM_MOUSEMOVE, wnd.cursorMsg, "and the mouse message");

    // A raw popup with no library object; the capture check can compare only the handle of the
    // object passed in, and the window is destroyed at the end of the test.
    HWND hOther = ::CreateWindowExA(0, "STATIC", "other", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ::SendMessageA(h, WM_CAPTURECHANGED, 0, (LPARAM)hOther);
    ZCHECK(wnd.pCaptureWnd != nullptr && wnd.pCaptureWnd->m_hWnd == hOther,
           "OnCaptureChanged gets the window that took the capture (from lParam)");

    // The DC is released once both erase checks have run.
    HDC hdc = ::GetDC(h);
    ZCHECK_EQ((LRESULT)TRUE, ::SendMessageA(h, WM_ERASEBKGND, (WPARAM)hdc, 0), "OnEraseBkgnd's result");
    ZCHECK(wnd.hdcErase == hdc, "OnEraseBkgnd gets a CDC of the message's context");
    ::ReleaseDC(h, hdc);

    ZCHECK_EQ((LRESULT)3004, ::SendMessageA(h, WM_TEST_CUSTOM, 3, 4),
              "ON_MESSAGE passes both parameters back and forth");

    // Commands from menus or accelerators (no control window).
    wnd.log.clear();
    ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(ID_CMD_A, 0), 0);
    ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(ID_CMD_RANGE_FIRST + 3, 1), 0);
    // The high word of wParam is 0 for a menu command and 1 for an accelerator; only ID_CMD_A
    // logs, because OnCmdRange just stores the id it receives.
    ZCHECK_SEQ(Log{"cmd-a"}, wnd.log, "a menu command reaches its ON_COMMAND handler");
    ZCHECK_EQ((UINT)(ID_CMD_RANGE_FIRST + 3), wnd.rangeId, "an accelerator command in a range passes its id");
    ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(ID_CMD_DISABLED, 0), 0);
    // The log is unchanged, so OnCmdDisabled did not run.
    ZCHECK_SEQ(Log{"cmd-a"}, wnd.log, "a command its update handler disables does not run from a menu or key");

    // Notifications from a child control.
    HWND hButton = ::CreateWindowExA(0, "BUTTON", "b", WS_CHILD | BS_PUSHBUTTON, 0, 0, 20, 20, h,
                                     (HMENU)IDC_CHILD_BUTTON, nullptr, nullptr);
    ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_CHILD_BUTTON, BN_CLICKED), (LPARAM)hButton);
    // A nonzero lParam together with BN_CLICKED in the high word marks the message as a
    // notification from the button, routed to ON_BN_CLICKED rather than to a command entry.
    ZCHECK_SEQ((Log{"cmd-a", "child-clicked"}), wnd.log, "a button's click reaches ON_BN_CLICKED");
    // The header is filled with the sender's handle, its id and NM_CLICK, the three values that
    // the ON_NOTIFY entry is matched against.
    NMHDR nm = {hButton, IDC_CHILD_BUTTON, (UINT)NM_CLICK};
    LRESULT lr = ::SendMessageA(h, WM_NOTIFY, IDC_CHILD_BUTTON, (LPARAM)&nm);
    ZCHECK_SEQ((Log{"cmd-a", "child-clicked", "notify-" + std::to_string((int)NM_CLICK)}), wnd.log, "ON_NOTIFY runs");
    ZCHECK_EQ((LRESULT)77, lr, "the notify handler's result is the message's result");

    // Messages without an entry go to the default procedure.
    ::SetWindowTextA(h, "plain text");
    char sz[32] = "";
    ::GetWindowTextA(h, sz, sizeof(sz));
    // WM_SETTEXT and WM_GETTEXT have no entry in CProbeWnd's map, so the text is stored only if
    // those messages reach the default procedure.
    ZCHECK_EQ(std::string("plain text"), std::string(sz), "unmapped messages get the default processing");

    ::DestroyWindow(hOther);
    // Destroying through the object must call PostNcDestroy exactly once and clear m_hWnd, which
    // the next two checks read.
    wnd.DestroyWindow();
    ZCHECK_EQ(1, wnd.postNcDestroyCount, "PostNcDestroy runs once when the window goes");
    ZCHECK(wnd.m_hWnd == nullptr, "the object lets go of its handle with the window");
}

// Checks that a derived map overrides one base entry, still inherits the others, and that
// Default() inside a handler carries on with the normal processing.
static void TestDerivedMaps() {
    CDerivedProbe wnd;
    ZCHECK(CreateProbe(wnd), "a derived window is created");
    ZCHECK(!wnd.log.empty() && wnd.log[0] == "create", "the base map's entries serve a derived window");
    wnd.log.clear();
    ::SendMessageA(wnd.m_hWnd, WM_SIZE, 0, MAKELPARAM(5, 6));
    ZCHECK_SEQ(Log{"derived-size"}, wnd.log, "the derived map's entry wins over the base's");
    // WM_SIZE carried 5 as the width; 5*10 = 50 comes only from the derived OnSize.
    ZCHECK_EQ(50, wnd.sizeCx, "the derived handler ran with the message's values");
    ::SetWindowTextA(wnd.m_hWnd, "through Default");
    char sz[32] = "";
    ::GetWindowTextA(wnd.m_hWnd, sz, sizeof(sz));
    ZCHECK_EQ(std::string("through Default"), wnd.lastText, "the handler saw the text");
    ZCHECK_EQ(std::string("through Default"), std::string(sz), "Default() passed the handled message on");
    // 9*1000+5 = 9005 shows that the base map's ON_MESSAGE entry still serves the derived window.
    ZCHECK_EQ((LRESULT)9005, ::SendMessageA(wnd.m_hWnd, WM_TEST_CUSTOM, 9, 5), "base ON_MESSAGE entries still work");
}

// Makes OnCreate fail and checks that the object ends up with no handle, yet was still told its
// window went.
static void TestCreateFailure() {
    CProbeWnd wnd;
    wnd.createResult = -1;
    ZCHECK(!CreateProbe(wnd), "a window whose OnCreate returns -1 is not created");
    ZCHECK(wnd.m_hWnd == nullptr, "the object holds no handle after the failure");
    ZCHECK_EQ(1, wnd.postNcDestroyCount, "the object is told that its window went");
}

// ---- Handle maps ------------------------------------------------------------------------

class CSubclassed : public CWnd {
public:
    // Counts WM_SETTEXT while the control is subclassed; the test expects 1 after one
    // SetWindowTextA and still 1 after unsubclassing.
    int nSetText = 0;

protected:
    // Default() passes the message on to the control's own procedure, so the control still takes
    // the text.
    afx_msg LRESULT OnSetTextMsg(WPARAM, LPARAM) {
        nSetText++;
        return Default();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSubclassed, CWnd)
ON_MESSAGE(WM_SETTEXT, OnSetTextMsg)
END_MESSAGE_MAP()

static DWORD WINAPI LookupFromOtherThread(LPVOID p) {
    // Runs on a separate thread; the exit code is 1 when the permanent map returns an object for
    // the handle and 0 otherwise.
    HWND h = (HWND)p;
    return CWnd::FromHandlePermanent(h) != nullptr ? 1 : 0;
}

// Checks the permanent map of created and subclassed windows, the temporary objects for raw
// handles, and what happens to the map when a window or its object goes away.
static void TestHandleMaps() {
    CProbeWnd wnd;
    CreateProbe(wnd);
    HWND h = wnd.m_hWnd;
    ZCHECK(CWnd::FromHandlePermanent(h) == &wnd, "a created window maps to its object");
    ZCHECK(CWnd::FromHandle(h) == &wnd, "FromHandle gives the permanent object too");
    // The thread receives the probe's handle; the wait is bounded at 5000 ms, and the exit code is
    // read only afterwards.
    HANDLE hThread = ::CreateThread(nullptr, 0, LookupFromOtherThread, h, 0, nullptr);
    ::WaitForSingleObject(hThread, 5000);
    // Starts at 0, so the check fails unless the thread's exit code says it found the object.
    DWORD dwFound = 0;
    ::GetExitCodeThread(hThread, &dwFound);
    ::CloseHandle(hThread);
    ZCHECK_EQ(1u, (unsigned)dwFound, "another thread finds the same window object");

    // A raw STATIC child of the probe with id 55, made with the plain API so that it has no object
    // of its own.
    HWND hRaw = ::CreateWindowExA(0, "STATIC", "raw", WS_CHILD, 0, 0, 10, 10, h, (HMENU)55, nullptr, nullptr);
    ZCHECK(CWnd::FromHandlePermanent(hRaw) == nullptr, "a window made without an object has no permanent object");
    CWnd* pTemp = CWnd::FromHandle(hRaw);
    ZCHECK(pTemp != nullptr && pTemp->m_hWnd == hRaw, "FromHandle wraps it in a temporary object");
    // Asking again before DeleteTempMap gives back the same temporary object rather than a new
    // one.
    ZCHECK(CWnd::FromHandle(hRaw) == pTemp, "the same temporary object until idle time");
    // Frees the temporary objects; the test does not use pTemp after this call.
    CWnd::DeleteTempMap();
    ZCHECK(::IsWindow(hRaw), "freeing the temporary objects leaves the windows alone");
    ZCHECK(CWnd::FromHandle(nullptr) == nullptr, "no object for no window");

    // Taking over an existing control.
    HWND hButton =
        ::CreateWindowExA(0, "BUTTON", "x", WS_CHILD | BS_AUTOCHECKBOX, 0, 0, 20, 20, h, (HMENU)56, nullptr, nullptr);
    // A stack object that takes over a check box made with the plain API.
    CSubclassed sub;
    ZCHECK(sub.SubclassWindow(hButton), "an existing control can be subclassed");
    ZCHECK(CWnd::FromHandlePermanent(hButton) == &sub, "it maps to its new object");
    ::SetWindowTextA(hButton, "y");
    // SetWindowTextA sends WM_SETTEXT, which the subclassed control now routes through
    // CSubclassed's map.
    ZCHECK_EQ(1, sub.nSetText, "its messages go through the object's map");
    ::SendMessageA(hButton, BM_SETCHECK, BST_CHECKED, 0);
    ZCHECK_EQ((LRESULT)BST_CHECKED, ::SendMessageA(hButton, BM_GETCHECK, 0, 0),
              "unmapped messages reach the control's own procedure");
    CSubclassed other;
    // The handle is already in the permanent map under sub, so a second object must be refused.
    ZCHECK(!other.SubclassWindow(hButton), "a window already taken by an object cannot be taken again");
    ZCHECK(sub.UnsubclassWindow() == hButton, "unsubclassing gives the handle back");
    ::SetWindowTextA(hButton, "z");
    ZCHECK_EQ(1, sub.nSetText, "after unsubclassing the object sees no more messages");
    ZCHECK(CWnd::FromHandlePermanent(hButton) == nullptr, "and the map forgets it");

    wnd.DestroyWindow();
    ZCHECK(CWnd::FromHandlePermanent(h) == nullptr, "a destroyed window leaves the map");

    // An object that goes before its window destroys the window.
    HWND hGone;
    {
        // The inner block ends with the window still alive, so the object's destructor is what has
        // to destroy it.
        CProbeWnd scoped;
        CreateProbe(scoped);
        hGone = scoped.m_hWnd;
    }
    ZCHECK(!::IsWindow(hGone), "the destructor of an object destroys its window");
    ZCHECK(CWnd::FromHandlePermanent(hGone) == nullptr, "and the map holds nothing for it");
}

// ---- Window operations ----------------------------------------------------------------

class CBarProbe : public CWnd {
public:
    // nHeight is the strip the bar claims, bTop chooses the edge it takes it from, and nSizeParent
    // counts the layout requests it has answered.
    int nHeight = 0;
    bool bTop = true;
    int nSizeParent = 0;

protected:
    // p->rect holds the space still free. A top bar with height 20 and free space 0..300 takes
    // 0..20 and leaves 20..300; a bottom bar with height 30 then takes 270..300 and leaves
    // 20..270.
    afx_msg LRESULT OnSizeParent(WPARAM, LPARAM lParam) {
        nSizeParent++;
        AFX_SIZEPARENTPARAMS* p = (AFX_SIZEPARENTPARAMS*)lParam;
        CRect rect(p->rect);
        if (bTop) {
            rect.bottom = rect.top + nHeight;
            p->rect.top += nHeight;
        } else {
            rect.top = rect.bottom - nHeight;
            p->rect.bottom -= nHeight;
        }
        // sizeTotal.cy adds up the heights of all the bars that answered the request.
        p->sizeTotal.cy += nHeight;
        AfxRepositionWindow(p, m_hWnd, &rect);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBarProbe, CWnd)
ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

class CCountingWnd : public CWnd {
public:
    // Counts WM_IDLEUPDATECMDUI; the test expects 0 after a shallow send and 1 after a deep one.
    int nIdle = 0;

protected:
    afx_msg LRESULT OnIdleMsg(WPARAM, LPARAM) {
        nIdle++;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCountingWnd, CWnd)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleMsg)
END_MESSAGE_MAP()

#define IDC_PUSH_HANDLED    500
#define IDC_PUSH_UNHANDLED  501
#define IDC_CHECK_UNHANDLED 502

class CUpdateTarget : public CCmdTarget {
public:
    // The only update handler in CUpdateTarget's map, for IDC_PUSH_HANDLED; it both disables and
    // relabels, so the test can see that each of the two calls reached the control.
    afx_msg void OnUpdatePush(CCmdUI* pCmdUI) {
        pCmdUI->Enable(FALSE);
        pCmdUI->SetText("relabelled");
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CUpdateTarget, CCmdTarget)
ON_UPDATE_COMMAND_UI(IDC_PUSH_HANDLED, OnUpdatePush)
END_MESSAGE_MAP()

static void TestWindowOperations() {
    // A plain library window with no map entries of its own, used as the parent for the whole
    // layout.
    CWnd parent;
    ZCHECK(parent.CreateEx(0, AFX_WND, "parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr),
           "a parent window");
    // Measured before any child exists; the client rectangle starts at 0,0, so its right and
    // bottom edges are its width and height.
    CRect rcClient;
    parent.GetClientRect(&rcClient);

    CBarProbe top, bottom;
    top.nHeight = 20;
    bottom.nHeight = 30;
    bottom.bTop = false;
    // Both bar ids lie inside the range 0 to 0xFFFF that RepositionBars is given below, so each
    // bar receives WM_SIZEPARENT.
    CreateProbe(top, parent.m_hWnd, 0xE810);
    CreateProbe(bottom, parent.m_hWnd, 0xE811);
    CWnd pane;
    // The pane starts at 5x5, so its width shows whether a layout moved it; its id is the
    // left-over id passed to RepositionBars.
    pane.CreateEx(0, AFX_WND, "pane", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, parent.m_hWnd, (HMENU)AFX_IDW_PANE_FIRST);

    CRect rcQuery;
    // In query mode the free rectangle is written to rcQuery: the client rectangle minus 20 at the
    // top and 30 at the bottom.
    parent.RepositionBars(0, 0xffff, AFX_IDW_PANE_FIRST, reposQuery, &rcQuery);
    ZCHECK_EQ(rcClient.top + 20, (int)rcQuery.top, "a layout query leaves the room below the top bar");
    ZCHECK_EQ(rcClient.bottom - 30, (int)rcQuery.bottom, "and above the bottom bar");
    CRect rcPane;
    pane.GetWindowRect(&rcPane);
    ZCHECK_EQ(5, rcPane.Width(), "a query moves nothing");

    // This call lays the windows out for real, so the pane is resized to the space the bars leave.
    parent.RepositionBars(0, 0xffff, AFX_IDW_PANE_FIRST);
    pane.GetWindowRect(&rcPane);
    parent.ScreenToClient(&rcPane);
    ZCHECK_EQ(CRect(0, 20, rcClient.right, rcClient.bottom - 30), rcPane,
              "the left-over pane fills what the bars leave");
    CRect rcTop;
    top.GetWindowRect(&rcTop);
    parent.ScreenToClient(&rcTop);
    ZCHECK_EQ(CRect(0, 0, rcClient.right, 20), rcTop, "the top bar took its strip");
    // Two layouts were run (the query and the real one), and the top bar answered once in each.
    ZCHECK_EQ(2, top.nSizeParent, "each layout asks each bar once");

    // Descendants at any depth.
    HWND hDeep = ::CreateWindowExA(0, "STATIC", "deep", WS_CHILD, 0, 0, 1, 1, pane.m_hWnd, (HMENU)77, nullptr, nullptr);
    // hDeep is a child of the pane, which makes it a grandchild of parent; id 77 occurs nowhere
    // else.
    CWnd* pFound = parent.GetDescendantWindow(77);
    ZCHECK(pFound != nullptr && pFound->m_hWnd == hDeep, "a grandchild is found by its id");
    // With TRUE only windows that have a permanent object count, so the raw grandchild is skipped.
    ZCHECK(parent.GetDescendantWindow(77, TRUE) == nullptr, "only permanent windows: a raw grandchild is skipped");
    ZCHECK(parent.GetDescendantWindow(0xE811, TRUE) == &bottom, "a permanent child is found as its own object");
    ZCHECK(parent.GetDescendantWindow(12345) == nullptr, "an absent id finds nothing");

    // A grandchild of parent by way of the pane, with its own map, so it counts every
    // WM_IDLEUPDATECMDUI it receives.
    CCountingWnd counted;
    counted.CreateEx(0, AFX_WND, "c", WS_CHILD, 0, 0, 1, 1, pane.m_hWnd, (HMENU)78);
    // With bDeep FALSE the message reaches only parent's direct children, and counted, one level
    // down, stays at 0.
    parent.SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, FALSE, TRUE);
    ZCHECK_EQ(0, counted.nIdle, "without bDeep only direct children get the message");
    parent.SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    ZCHECK_EQ(1, counted.nIdle, "with bDeep grandchildren get it too");

    // Styles.
    ZCHECK(!pane.ModifyStyle(0, WS_VISIBLE), "adding a style already there changes nothing");
    // ModifyStyle reports whether the style actually changed; WS_VISIBLE was already set when the
    // pane was created, so the call just before this one reported no change.
    ZCHECK(pane.ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED), "adding a new style reports a change");
    ZCHECK((pane.GetStyle() & WS_BORDER) != 0, "the style is set");
    ZCHECK(pane.ModifyStyle(WS_BORDER, 0), "removing it reports a change");

    // Centring a child in its parent.
    CWnd child;
    // A 100x50 child at 0,0, moved only by CenterWindow.
    child.CreateEx(0, AFX_WND, "child", WS_CHILD | WS_VISIBLE, 0, 0, 100, 50, parent.m_hWnd, (HMENU)79);
    child.CenterWindow();
    CRect rcChild;
    child.GetWindowRect(&rcChild);
    parent.ScreenToClient(&rcChild);
    // A client area 380 wide would give 380/2-50 = 140, and one 260 high would give 260/2-25 = 105
    // below.
    ZCHECK_EQ((int)(rcClient.Width() / 2 - 50), (int)rcChild.left, "a child is centred across its parent");
    ZCHECK_EQ((int)(rcClient.Height() / 2 - 25), (int)rcChild.top, "and down");

    // Command states of child controls.
    HWND hHandled = ::CreateWindowExA(0, "BUTTON", "h", WS_CHILD | BS_PUSHBUTTON, 0, 0, 9, 9, child.m_hWnd,
                                      (HMENU)IDC_PUSH_HANDLED, nullptr, nullptr);
    // Two controls with no update handler: a push button, which is disabled when
    // bDisableIfNoHndler is TRUE, and a check box, which stays enabled even then.
    HWND hUnhandled = ::CreateWindowExA(0, "BUTTON", "u", WS_CHILD | BS_PUSHBUTTON, 0, 0, 9, 9, child.m_hWnd,
                                        (HMENU)IDC_PUSH_UNHANDLED, nullptr, nullptr);
    HWND hCheck = ::CreateWindowExA(0, "BUTTON", "c", WS_CHILD | BS_AUTOCHECKBOX, 0, 0, 9, 9, child.m_hWnd,
                                    (HMENU)IDC_CHECK_UNHANDLED, nullptr, nullptr);
    // Its map holds an update handler only for IDC_PUSH_HANDLED.
    CUpdateTarget target;
    // FALSE leaves controls without a handler as they are.
    child.UpdateDialogControls(&target, FALSE);
    ZCHECK(!::IsWindowEnabled(hHandled), "an update handler disables its control");
    char sz[32] = "";
    ::GetWindowTextA(hHandled, sz, sizeof(sz));
    ZCHECK_EQ(std::string("relabelled"), std::string(sz), "and relabels it");
    ZCHECK(::IsWindowEnabled(hUnhandled), "without bDisableIfNoHndler a control without handler stays enabled");
    child.UpdateDialogControls(&target, TRUE);
    ZCHECK(!::IsWindowEnabled(hUnhandled), "with it a push button without handler is disabled");
    ZCHECK(::IsWindowEnabled(hCheck), "but a check box is never disabled for want of a handler");

    // Destroying the parent takes its children with it, and each child's object lets go of its
    // handle.
    parent.DestroyWindow();
    ZCHECK(top.m_hWnd == nullptr && child.m_hWnd == nullptr, "children go with their parent");
}

// Runs each group of checks under its own name and returns the overall result from zcheck_summary.
int main() {
    zcheck::Scenario("runtime classes", TestRuntimeClasses);
    zcheck::Scenario("dispatch", TestDispatch);
    zcheck::Scenario("derived maps", TestDerivedMaps);
    zcheck::Scenario("create failure", TestCreateFailure);
    zcheck::Scenario("handle maps", TestHandleMaps);
    zcheck::Scenario("window operations", TestWindowOperations);
    return zcheck_summary();
}
