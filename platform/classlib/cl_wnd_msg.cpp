// Message handling of windows: the window procedure's dispatch through
// message maps, commands and notifications, the modal loop, the command
// state of child controls and CWnd's default message handlers.
#include "cl_wnd.h"

#include "cl_app.h"
#include "cl_core_state.h"
#include "cl_gdi.h"

#ifndef GET_X_LPARAM
// The short casts sign-extend each 16-bit half, so lParam 0xFFFF0005 yields x = 5 and y = -1
// instead of 65535, which keeps coordinates left of or above the origin negative.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
#endif

// ---- Message handling ---------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The result stays 0 unless OnWndMsg supplies one; DefWindowProc runs only when no map entry
    // or command route handled the message.
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult)) lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // m_pfnSuper holds the procedure that was replaced when the window was subclassed, so
    // unhandled messages go to it rather than straight to the system default.
    if (m_pfnSuper != nullptr) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    // AfxCallWndProc records each message in the thread state before dispatch and restores the
    // previous one afterwards, so Default replays the original wParam and lParam even from
    // handlers that take no such arguments, and still does so after a nested SendMessage returns.
    const MSG* pMsg = &AfxGetThreadState()->m_lastSentMsg;
    return DefWindowProc(pMsg->message, pMsg->wParam, pMsg->lParam);
}

const MSG* PASCAL CWnd::GetCurrentMessage() { return AfxGetCurrentMessage(); }

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        // A command nobody routes is reported as unhandled, so WindowProc passes it to
        // DefWindowProc; a routed one returns 1.
        if (!OnCommand(wParam, lParam)) return FALSE;
        if (pResult) *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        NMHDR* pNMHDR = (NMHDR*)lParam;
        // OnNotify reads the header without checking it, so a null header or a null sender is
        // treated as unhandled here before OnNotify is called.
        if (pNMHDR == nullptr || pNMHDR->hwndFrom == nullptr || !OnNotify(wParam, lParam, &lResult)) return FALSE;
        if (pResult) *pResult = lResult;
        return TRUE;
    }

    UINT nLookup = message;
    UINT nCtlColor = 0;
    // All control-colour messages share the one map key WM_CTLCOLOR, and nCtlColor keeps their
    // offset: WM_CTLCOLORBTN gives 3, which is CTLCOLOR_BTN.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        nLookup = WM_CTLCOLOR;
        nCtlColor = message - WM_CTLCOLORMSGBOX;
    }
    // The lookup matches on message alone, with zero for the id and code; no entry means unhandled
    // and the system default runs.
    const AFX_MSGMAP_ENTRY* lpEntry = AfxFindMessageEntryInMaps(GetMessageMap(), nLookup, 0, 0);
    if (lpEntry == nullptr) return FALSE;

    AFX_PMSG pfn = lpEntry->pfn;
    // The point is built for every message but only the signatures taking a CPoint use it.
    CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
// AFX_CALL casts the stored generic member pointer back to the type named by the entry's nSig; the
// handler's real type must match that signature or the call is undefined.
#define AFX_CALL(type) (this->*AfxMemberPointerCast<type>(pfn))
    switch (lpEntry->nSig) {
        case AfxSig_l_w_l:
            lResult = AFX_CALL(LRESULT(CWnd::*)(WPARAM, LPARAM))(wParam, lParam);
            break;
        case AfxSig_v_w_l:
            AFX_CALL(void(CWnd::*)(WPARAM, LPARAM))(wParam, lParam);
            break;
        case AfxSig_v_v:
            AFX_CALL(void(CWnd::*)())();
            break;
        case AfxSig_b_v:
            lResult = AFX_CALL(BOOL(CWnd::*)())();
            break;
        case AfxSig_u_v:
            lResult = AFX_CALL(UINT(CWnd::*)())();
            break;
        case AfxSig_h_v:
            lResult = (LRESULT)AFX_CALL(HCURSOR(CWnd::*)())();
            break;
        case AfxSig_i_CREATE:
            lResult = AFX_CALL(int(CWnd::*)(LPCREATESTRUCTA))((LPCREATESTRUCTA)lParam);
            break;
        case AfxSig_b_CREATE:
            lResult = AFX_CALL(BOOL(CWnd::*)(LPCREATESTRUCTA))((LPCREATESTRUCTA)lParam);
            break;
        case AfxSig_b_D:
            lResult = AFX_CALL(BOOL(CWnd::*)(CDC*))(CDC::FromHandle((HDC)wParam));
            break;
        case AfxSig_v_u_i_i:
            AFX_CALL(void(CWnd::*)(UINT, int, int))((UINT)wParam, (short)LOWORD(lParam), (short)HIWORD(lParam));
            break;
        case AfxSig_v_i_i:
            AFX_CALL(void(CWnd::*)(int, int))((short)LOWORD(lParam), (short)HIWORD(lParam));
            break;
        case AfxSig_v_W:
            // WM_CAPTURECHANGED carries the window gaining capture in lParam, while the other
            // messages of this signature carry their window in wParam.
            AFX_CALL(void(CWnd::*)(CWnd*))(FromHandle(message == WM_CAPTURECHANGED ? (HWND)lParam : (HWND)wParam));
            break;
        case AfxSig_v_up:
            AFX_CALL(void(CWnd::*)(UINT_PTR))((UINT_PTR)wParam);
            break;
        case AfxSig_v_u_u_Scroll:
            // The low word is the scroll code, the high word the thumb position, and lParam the
            // scroll-bar control's handle.
            AFX_CALL(void(CWnd::*)(UINT, UINT, CScrollBar*))
            (LOWORD(wParam), HIWORD(wParam), (CScrollBar*)FromHandle((HWND)lParam));
            break;
        case AfxSig_v_u_p:
            AFX_CALL(void(CWnd::*)(UINT, CPoint))((UINT)wParam, point);
            break;
        case AfxSig_l_p:
            lResult = AFX_CALL(LRESULT(CWnd::*)(CPoint))(point);
            break;
        case AfxSig_v_b_NCCALC:
            AFX_CALL(void(CWnd::*)(BOOL, NCCALCSIZE_PARAMS*))((BOOL)wParam, (NCCALCSIZE_PARAMS*)lParam);
            break;
        case AfxSig_b_W_u_u:
            lResult =
                AFX_CALL(BOOL(CWnd::*)(CWnd*, UINT, UINT))(FromHandle((HWND)wParam), LOWORD(lParam), HIWORD(lParam));
            break;
        case AfxSig_i_W_u_u:
            lResult =
                AFX_CALL(int(CWnd::*)(CWnd*, UINT, UINT))(FromHandle((HWND)wParam), LOWORD(lParam), HIWORD(lParam));
            break;
        case AfxSig_v_POS:
            AFX_CALL(void(CWnd::*)(WINDOWPOS*))((WINDOWPOS*)lParam);
            break;
        case AfxSig_v_b_u:
            AFX_CALL(void(CWnd::*)(BOOL, UINT))((BOOL)wParam, (UINT)lParam);
            break;
        case AfxSig_v_u_W_b:
            AFX_CALL(void(CWnd::*)(UINT, CWnd*, BOOL))(LOWORD(wParam), FromHandle((HWND)lParam), HIWORD(wParam));
            break;
        case AfxSig_b_b:
            lResult = AFX_CALL(BOOL(CWnd::*)(BOOL))((BOOL)wParam);
            break;
        case AfxSig_v_b:
            AFX_CALL(void(CWnd::*)(BOOL))((BOOL)wParam);
            break;
        case AfxSig_v_b_dw:
            AFX_CALL(void(CWnd::*)(BOOL, DWORD))((BOOL)wParam, (DWORD)lParam);
            break;
        case AfxSig_v_MINMAX:
            AFX_CALL(void(CWnd::*)(MINMAXINFO*))((MINMAXINFO*)lParam);
            break;
        case AfxSig_v_u_l:
            AFX_CALL(void(CWnd::*)(UINT, LPARAM))((UINT)wParam, lParam);
            break;
        case AfxSig_v_M_u_b:
            AFX_CALL(void(CWnd::*)(CMenu*, UINT, BOOL))
            (CMenu::FromHandle((HMENU)wParam), LOWORD(lParam), HIWORD(lParam));
            break;
        case AfxSig_v_M:
            AFX_CALL(void(CWnd::*)(CMenu*))(CMenu::FromHandle((HMENU)wParam));
            break;
        case AfxSig_v_u_u_hm:
            AFX_CALL(void(CWnd::*)(UINT, UINT, HMENU))(LOWORD(wParam), HIWORD(wParam), (HMENU)lParam);
            break;
        case AfxSig_v_u_W:
            AFX_CALL(void(CWnd::*)(UINT, CWnd*))((UINT)wParam, FromHandle((HWND)lParam));
            break;
        case AfxSig_v_u_u_u:
            AFX_CALL(void(CWnd::*)(UINT, UINT, UINT))((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
            break;
        case AfxSig_hbr_D_W_u:
            // The brush the handler returns becomes the message result, and nCtlColor, worked out
            // above, tells the handler which kind of control is asking.
            lResult = (LRESULT)AFX_CALL(HBRUSH(CWnd::*)(CDC*, CWnd*, UINT))(CDC::FromHandle((HDC)wParam),
                                                                            FromHandle((HWND)lParam), nCtlColor);
            break;
        case AfxSig_v_W_p:
            AFX_CALL(void(CWnd::*)(CWnd*, CPoint))(FromHandle((HWND)wParam), point);
            break;
        case AfxSig_v_i_DRAW:
            AFX_CALL(void(CWnd::*)(int, LPDRAWITEMSTRUCT))((int)wParam, (LPDRAWITEMSTRUCT)lParam);
            // Drawing and measuring handlers return void, so TRUE is reported to show the item was
            // processed.
            lResult = TRUE;
            break;
        case AfxSig_v_i_MEASURE:
            AFX_CALL(void(CWnd::*)(int, LPMEASUREITEMSTRUCT))((int)wParam, (LPMEASUREITEMSTRUCT)lParam);
            lResult = TRUE;
            break;
        case AfxSig_v_u_s:
            AFX_CALL(void(CWnd::*)(UINT, LPCSTR))((UINT)wParam, (LPCSTR)lParam);
            break;
        case AfxSig_v_DROP:
            AFX_CALL(void(CWnd::*)(HDROP))((HDROP)wParam);
            break;
        case AfxSig_b_u_s_p:
            lResult = AFX_CALL(BOOL(CWnd::*)(UINT, short, CPoint))(LOWORD(wParam), (short)HIWORD(wParam), point);
            break;
        case AfxSig_v_u_R:
            AFX_CALL(void(CWnd::*)(UINT, LPRECT))((UINT)wParam, (LPRECT)lParam);
            // Sizing and moving handlers may edit the rectangle in place; TRUE reports that to the
            // system.
            lResult = TRUE;
            break;
        case AfxSig_v_i_STYLE:
            AFX_CALL(void(CWnd::*)(int, LPSTYLESTRUCT))((int)wParam, (LPSTYLESTRUCT)lParam);
            break;
        case AfxSig_b_HELPINFO:
            lResult = AFX_CALL(BOOL(CWnd::*)(HELPINFO*))((HELPINFO*)lParam);
            break;
        default:
            // A map entry whose signature this switch does not know counts as unhandled, so the
            // message still reaches DefWindowProc.
            return FALSE;
    }
#undef AFX_CALL
    // Callers may pass no result pointer; the handled flag is still returned.
    if (pResult != nullptr) *pResult = lResult;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = (HWND)lParam;
    int nCode = HIWORD(wParam);
    // A null control handle marks a menu item or an accelerator, whose high word of wParam is 0 or
    // 1 respectively.
    if (hWndCtrl == nullptr) {
        // A menu item or an accelerator: run it only while it is enabled.
        if (nID == 0) return FALSE;
        // CTestCmdUI only collects the state the update handlers set, so routing
        // CN_UPDATE_COMMAND_UI here asks whether the command is enabled without running it.
        CTestCmdUI state;
        state.m_nID = nID;
        OnCmdMsg(nID, (int)CN_UPDATE_COMMAND_UI, &state, nullptr);
        // A disabled command is swallowed: TRUE reports it handled so nothing else runs it.
        if (!state.m_bEnabled) return TRUE;
        // The menu-or-accelerator code is replaced with CN_COMMAND, so command handlers see the
        // same code from either source.
        nCode = CN_COMMAND;
    } else {
        // A control's notification: the control may handle it itself.
        CWnd* pChild = FromHandlePermanent(hWndCtrl);
        // The child's own object gets the notification first (reflection); the pChild != this test
        // keeps a window from reflecting to itself.
        if (pChild != nullptr && pChild != this && pChild->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr))
            return TRUE;
        // Controls with ID 0 are not routed through the command maps.
        if (nID == 0) return FALSE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
    NMHDR* pNMHDR = (NMHDR*)lParam;
    HWND hWndCtrl = pNMHDR->hwndFrom;
    UINT nID = (UINT)pNMHDR->idFrom;
    int nCode = (int)pNMHDR->code;
    CWnd* pChild = FromHandlePermanent(hWndCtrl);
    if (pChild != nullptr && pChild != this && pChild->OnChildNotify(WM_NOTIFY, (WPARAM)nID, lParam, pResult))
        return TRUE;
    AFX_NOTIFY notify;
    notify.pResult = pResult;
    notify.pNMHDR = pNMHDR;
    // The notification code is packed with WM_NOTIFY in the high word so notify entries are kept
    // apart from command codes: a code of -2 gives 0x004EFFFE.
    return OnCmdMsg(nID, (int)MAKELONG(nCode, WM_NOTIFY), &notify, nullptr);
}

// Returning FALSE leaves the message to the parent's own routing.
BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Starting at the message's window and moving up through parents, each library window may
// translate the message; the walk stops after hWndStop, or at the top if hWndStop is not an
// ancestor.
BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->PreTranslateMessage(pMsg)) return TRUE;
        if (hWnd == hWndStop) break;
    }
    return FALSE;
}

int CWnd::OnToolHitTest(CPoint, TOOLINFOA*) const { return -1; }

CScrollBar* CWnd::GetScrollBarCtrl(int) const { return nullptr; }

void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType) {
    DWORD dwExStyle = GetExStyle();
    // With adjustBorder the client edge is left out, so the rectangle grows only by the style's
    // other borders; no menu bar is counted.
    if (nAdjustType == adjustBorder) dwExStyle &= ~WS_EX_CLIENTEDGE;
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, dwExStyle);
}

// ---- Modal loop -----------------------------------------------------------------------

int CWnd::RunModalLoop(DWORD dwFlags) {
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    // Showing is deferred only when requested and the window is still hidden, so its first idle
    // time shows it with content drawn.
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND hWndParent = ::GetParent(m_hWnd);
    // EndModalLoop clears WF_CONTINUEMODAL to stop the loop; WF_MODALLOOP marks the loop as
    // running, and both are cleared on every exit.
    m_nFlags |= (WF_MODALLOOP | WF_CONTINUEMODAL);
    MSG msg;
    for (;;) {
        // The idle phase runs only while the queue is empty; PM_NOREMOVE leaves any waiting
        // message for AfxPumpMessage.
        while (bIdle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (bShowIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            // WM_ENTERIDLE goes to the parent once per idle phase, when the count is still 0.
            if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent != nullptr && lIdleCount == 0)
                ::SendMessageA(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, (LPARAM)m_hWnd);
            // WM_KICKIDLE is sent with a rising count; a zero reply, or MLF_NOKICKIDLE, ends idle
            // work until an idle-triggering message resets it.
            if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++)) bIdle = FALSE;
        }
        do {
            // The check comes before pumping so a loop ended during idle work exits without taking
            // another message.
            if (!ContinueModal()) goto ExitModal;
            // When the pump fails the loop calls AfxPostQuitMessage(0), clears both flags and
            // returns -1 in place of m_nModalResult.
            if (!AfxPumpMessage()) {
                AfxPostQuitMessage(0);
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return -1;
            }
            if (bShowIdle && (msg.message == 0x118 || msg.message == WM_SYSKEYDOWN)) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            // Dispatching the message may have called EndModalLoop, so the flag is checked again.
            if (!ContinueModal()) goto ExitModal;
            CWinThread* pThread = AfxGetThread();
            // Idle work resumes only after a message the thread counts as idle-triggering; with no
            // thread object every message counts.
            if (pThread == nullptr || pThread->IsIdleMessage(&pThread->m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
ExitModal:
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

// The result is stored on every call, but the flag is cleared and WM_NULL posted only while the
// loop runs; the posted message wakes a pump waiting on an empty queue so the loop sees
// ContinueModal return FALSE.
void CWnd::EndModalLoop(int nResult) {
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        PostMessage(WM_NULL);
    }
}
// ---- Command state of child controls ------------------------------------------------

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    CCmdUI state;
    // One temporary wrapper is pointed at each child in turn so update handlers receive a CWnd for
    // the control.
    CWnd wndTemp;
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != nullptr;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        wndTemp.m_hWnd = hWndChild;
        // The ID is cut to 16 bits, matching the LOWORD that OnCommand takes from WM_COMMAND.
        state.m_nID = (UINT)(WORD)::GetDlgCtrlID(hWndChild);
        state.m_pOther = &wndTemp;
        // A handler in this window (the control's parent) decides first.
        if (CWnd::OnCmdMsg(state.m_nID, (int)CN_UPDATE_COMMAND_UI, &state, nullptr)) continue;
        // Only plain push buttons are disabled for want of a handler.
        BOOL bDisableTemp = bDisableIfNoHndler;
        if (bDisableTemp) {
            // Controls that do not report DLGC_BUTTON are never disabled for lack of a handler.
            if ((::SendMessageA(hWndChild, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) == 0) {
                bDisableTemp = FALSE;
            } else {
                // The low four style bits hold the button type; the auto check box, auto
                // three-state, group box and auto radio button types are left enabled.
                UINT nStyle = (UINT)(::GetWindowLongA(hWndChild, GWL_STYLE) & 0x0F);
                if (nStyle == (UINT)BS_AUTOCHECKBOX || nStyle == (UINT)BS_AUTO3STATE || nStyle == (UINT)BS_GROUPBOX ||
                    nStyle == (UINT)BS_AUTORADIOBUTTON)
                    bDisableTemp = FALSE;
            }
        }
        state.DoUpdate(pTarget, bDisableTemp);
    }
    // The handle is cleared so the wrapper no longer refers to the last child when it goes out of
    // scope.
    wndTemp.m_hWnd = nullptr;
}

// ---- Default message handlers -------------------------------------------------------

int CWnd::OnCreate(LPCREATESTRUCTA) { return (int)Default(); }
// Each default handler below passes the recorded message to Default, so its own arguments are
// ignored and the result is the system's or the superclass's.
BOOL CWnd::OnNcCreate(LPCREATESTRUCTA) { return (BOOL)Default(); }
void CWnd::OnDestroy() { Default(); }

void CWnd::OnNcDestroy() {
    // The main window of a thread ends that thread's message loop.
    CWinThread* pThread = AfxGetThread();
    if (pThread != nullptr && pThread->m_pMainWnd == this) {
        AfxPostQuitMessage(0);
        pThread->m_pMainWnd = nullptr;
    }
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pMainWnd == this) {
        // When the application's main window belongs to another thread, WM_QUIT is posted straight
        // to that thread as well.
        if (pThread != pApp) ::PostThreadMessageA(pApp->m_nThreadID, WM_QUIT, 0, 0);
        pApp->m_pMainWnd = nullptr;
    }
    // Pass the message on, give the window its original procedure back and
    // let the object go.
    WNDPROC pfnWndProc = (WNDPROC)::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC);
    Default();
    // The original procedure is put back only if nothing replaced AfxWndProc meanwhile; otherwise
    // a later subclass would be cut off.
    if ((WNDPROC)::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC) == pfnWndProc && m_pfnSuper != nullptr)
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    Detach();
    // PostNcDestroy runs last, after Detach, so it sees an object with no window attached.
    PostNcDestroy();
}

void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return (BOOL)Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonUp(UINT, CPoint) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return (BOOL)Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return (int)Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return (BOOL)Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnParentNotify(UINT, LPARAM) { Default(); }
void CWnd::OnInitMenu(CMenu*) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnMenuSelect(UINT, UINT, HMENU) { Default(); }
void CWnd::OnEnterIdle(UINT, CWnd*) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return (HBRUSH)Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT) { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnSettingChange(UINT, LPCSTR) { Default(); }
void CWnd::OnCancelMode() { Default(); }
BOOL CWnd::OnQueryEndSession() { return (BOOL)Default(); }
void CWnd::OnEndSession(BOOL) { Default(); }
void CWnd::OnDropFiles(HDROP) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return (BOOL)Default(); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
void CWnd::OnMoving(UINT, LPRECT) { Default(); }
void CWnd::OnStyleChanged(int, LPSTYLESTRUCT) { Default(); }
void CWnd::OnStyleChanging(int, LPSTYLESTRUCT) { Default(); }
UINT CWnd::OnGetDlgCode() { return (UINT)Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return (HCURSOR)Default(); }
BOOL CWnd::OnHelpInfo(HELPINFO*) { return (BOOL)Default(); }
