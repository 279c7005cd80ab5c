// Frame windows: creation from resources, command routing, layout, title,
// menu command states and status-bar messages.
#include "cl_frame.h"

#include "cl_app.h"
#include "cl_bars.h"
#include "cl_core_state.h"
#include "cl_docview.h"
#include "cl_gdi.h"

// The dynamic-creation support lets a CRuntimeClass create frames through CreateObject, the same
// way CreateView creates its views.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

// The list is allocated once and never deleted, so it stays valid whatever the order of static
// destruction, and a frame destroyed late can still remove itself from it.
std::list<CFrameWnd*>& CFrameWnd::AllFrames() {
    static std::list<CFrameWnd*>* s_frames = new std::list<CFrameWnd*>;
    return *s_frames;
}

CFrameWnd::CFrameWnd()
    : m_dwDockStyle(0),
      m_bAutoMenuEnable(TRUE),
      m_hAccelTable(nullptr),
      m_hMenuDefault(nullptr),
      m_nIDHelp(0),
      m_nIDTracking(0),
      m_nIDLastMessage(0),
      m_pViewActive(nullptr),
      m_nWindow(-1),
      m_rectBorder(0, 0, 0, 0),
      m_nIdleFlags(0),
      m_cModalStack(0),
      m_bInRecalcLayout(FALSE) {
    // Each frame enters the shared list at construction and leaves it in the destructor, so the
    // list holds exactly the frame objects alive at that moment.
    AllFrames().push_back(this);
}

CFrameWnd::~CFrameWnd() { AllFrames().remove(this); }

// The status-bar and toolbar items of the View menu toggle the bars that carry the same IDs, and
// tooltip requests in both character sets, from any control ID, go to OnToolTipText.
BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_ERASEBKGND()
ON_WM_ACTIVATE()
ON_WM_INITMENUPOPUP()
ON_WM_MENUSELECT()
ON_WM_ENTERIDLE()
ON_WM_QUERYENDSESSION()
ON_WM_ENDSESSION()
ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
ON_MESSAGE(WM_POPMESSAGESTRING, OnPopMessageString)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
ON_UPDATE_COMMAND_UI(ID_NEXT_PANE, OnUpdateNextPaneMenu)
ON_UPDATE_COMMAND_UI(ID_PREV_PANE, OnUpdateNextPaneMenu)
ON_NOTIFY_EX_RANGE(TTN_GETDISPINFOW, 0, 0xFFFF, OnToolTipText)
ON_NOTIFY_EX_RANGE(TTN_GETDISPINFOA, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

// ---- Creation -------------------------------------------------------------------

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    // The one resource ID serves as the help context, the title string, the icon, the menu and the
    // accelerator table. The title is the part of the string before its first '\n', so a string
    // such as "Editor\nDoc" gives "Editor".
    m_nIDHelp = nIDResource;
    HINSTANCE hInst = AfxGetResourceHandle();
    CString strFullString;
    if (AfxLoadString(nIDResource, strFullString)) AfxExtractSubString(m_strTitle, strFullString, 0);

    HICON hIcon = ::LoadIconA(hInst, MAKEINTRESOURCEA(nIDResource));
    // hIcon may be null when the resource has no icon, and the class is then registered without
    // one.
    LPCSTR lpszClass =
        AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1), hIcon);
    // After a FALSE result the caller must not use the frame pointer again.
    if (!Create(lpszClass, m_strTitle, dwDefaultStyle, rectDefault, pParentWnd, MAKEINTRESOURCEA(nIDResource), 0,
                pContext))
        return FALSE;  // the frame object is gone (PostNcDestroy)

    // The large and small icons are loaded at the system's own sizes, so neither has to be scaled
    // from the default icon. When either load fails, the icon from LoadIconA stands in for it.
    if (hIcon != nullptr) {
        HICON hBig = (HICON)::LoadImageA(hInst, MAKEINTRESOURCEA(nIDResource), IMAGE_ICON,
                                         ::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON), 0);
        HICON hSmall = (HICON)::LoadImageA(hInst, MAKEINTRESOURCEA(nIDResource), IMAGE_ICON,
                                           ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), 0);
        SetIcon(hBig ? hBig : hIcon, TRUE);
        SetIcon(hSmall ? hSmall : hIcon, FALSE);
    }
    // A null table leaves PreTranslateMessage without accelerators, and LoadAccelTable can still
    // supply one later.
    m_hAccelTable = ::LoadAcceleratorsA(hInst, MAKEINTRESOURCEA(nIDResource));
    // With a create context, the initial update is left to InitialUpdateFrame. Without one, every
    // descendant, searched recursively, gets WM_INITIALUPDATE here.
    if (pContext == nullptr) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       LPCSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
    HMENU hMenu = nullptr;
    // The menu is loaded before the window exists. On failure PostNcDestroy is called directly,
    // which deletes the frame, because no window will ever do it.
    if (lpszMenuName != nullptr) {
        hMenu = ::LoadMenuA(AfxGetResourceHandle(), lpszMenuName);
        if (hMenu == nullptr) {
            PostNcDestroy();
            return FALSE;
        }
    }
    m_strTitle = lpszWindowName;
    // CW_USEDEFAULT in rect.left selects the default position and size. rectDefault
    // (CW_USEDEFAULT, CW_USEDEFAULT, 0, 0) therefore passes CW_USEDEFAULT for all four values,
    // while a rect of (10, 20, 410, 320) gives cx 400 and cy 300.
    int x = rect.left, y = rect.top, cx, cy;
    if (rect.left == CW_USEDEFAULT) {
        cx = cy = CW_USEDEFAULT;
    } else {
        cx = rect.right - rect.left;
        cy = rect.bottom - rect.top;
    }
    // pContext travels as the creation parameter, and OnCreate reads it back from lpCreateParams.
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, cx, cy, pParentWnd->GetSafeHwnd(), hMenu,
                  (LPVOID)pContext)) {
        // No window owns the menu after a failed creation, so it is destroyed here.
        if (hMenu != nullptr) ::DestroyMenu(hMenu);
        return FALSE;
    }
    // The menu is remembered as the default so that OnDestroy can attach it again.
    m_hMenuDefault = hMenu;
    return TRUE;
}

// Only one table is allowed: the call returns FALSE without loading when a table already exists,
// and otherwise returns TRUE if the load succeeded.
BOOL CFrameWnd::LoadAccelTable(LPCSTR lpszResourceName) {
    if (m_hAccelTable != nullptr) return FALSE;
    m_hAccelTable = ::LoadAcceleratorsA(AfxGetResourceHandle(), lpszResourceName);
    return m_hAccelTable != nullptr;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs) {
    // A frame without an explicit class uses the shared frame-or-view class, which is registered
    // on demand.
    if (cs.lpszClass == nullptr) {
        AfxEnsureStdWndClasses();
        cs.lpszClass = AFX_WNDFRAMEORVIEW;
    }
    // FWS_ADDTOTITLE implies FWS_PREFIXTITLE, so the document name comes before the frame title
    // ("Doc - App"), as UpdateFrameTitleForDocument builds it.
    if (cs.style & FWS_ADDTOTITLE) cs.style |= FWS_PREFIXTITLE;
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCTA lpcs) {
    // This is the context passed by Create. It may be null.
    CCreateContext* pContext = (CCreateContext*)lpcs->lpCreateParams;
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    // The client view is made before the first layout so that RecalcLayout can give it the area
    // the bars leave. Returning -1 makes the window creation fail.
    if (!OnCreateClient(lpcs, pContext)) return -1;
    // The idle prompt appears once the frame is running.
    PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCTA, CCreateContext* pContext) {
    // No context, or a context without a view class, leaves the client area empty and still
    // succeeds.
    if (pContext != nullptr && pContext->m_pNewViewClass != nullptr) {
        if (CreateView(pContext, AFX_IDW_PANE_FIRST) == nullptr) return FALSE;
    }
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
    CRuntimeClass* pClass = pContext->m_pNewViewClass;
    // The class must derive from CWnd, because the new object is used as a window. Any other
    // class, or none, gives nullptr.
    if (pClass == nullptr || !pClass->IsDerivedFrom(RUNTIME_CLASS(CWnd))) return nullptr;
    CWnd* pView = static_cast<CWnd*>(pClass->CreateObject());
    if (pView == nullptr) return nullptr;
    // The view starts with a zero rectangle and the given ID. OnCreateClient passes
    // AFX_IDW_PANE_FIRST, and the layout sizes the view later.
    if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this, nID, pContext))
        return nullptr;  // the view deleted itself when its window went
    // The view draws the sunken edge; the frame must not draw a second one.
    if (pView->GetExStyle() & WS_EX_CLIENTEDGE) ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    return pView;
}

// Every frame object must be heap-allocated, because it deletes itself once its window is gone.
void CFrameWnd::PostNcDestroy() { delete this; }

void CFrameWnd::OnDestroy() {
    // If another menu has replaced the default one, the default is attached again so that it is
    // destroyed together with the window.
    if (m_hMenuDefault != nullptr && ::GetMenu(m_hWnd) != m_hMenuDefault) ::SetMenu(m_hWnd, m_hMenuDefault);
    CWnd::OnDestroy();
}

void CFrameWnd::OnClose() {
    // The active view's document can refuse the close through CanCloseFrame, and the frame then
    // stays open.
    CDocument* pDocument = GetActiveDocument();
    if (pDocument != nullptr && !pDocument->CanCloseFrame(this)) return;
    CWinApp* pApp = AfxGetApp();
    // Closing the main window closes the application. Without an active document, the application
    // itself first asks SaveAllModified, and a FALSE answer cancels the close.
    if (pApp != nullptr && pApp->m_pMainWnd == this) {
        if (pDocument == nullptr && !pApp->SaveAllModified()) return;
        pApp->HideApplication();
        // Closing the documents destroys their frames, this one included.
        pApp->CloseAllDocuments(FALSE);
        // If closing the documents cleared the main window, only the quit message remains to be
        // posted. Otherwise this frame goes on to close itself below.
        if (pApp->m_pMainWnd == nullptr) {
            AfxPostQuitMessage(0);
            return;
        }
    }
    // For an auto-delete document, when all its views live in this frame, OnCloseDocument closes
    // the document and the frame with it. When other frames show the document, it is told through
    // PreCloseFrame and only this frame is destroyed.
    if (pDocument != nullptr && pDocument->m_bAutoDelete) {
        BOOL bOtherFrame = FALSE;
        for (CView* pView : pDocument->GetViews()) {
            if (pView->GetParentFrame() != this) {
                bOtherFrame = TRUE;
                break;
            }
        }
        if (!bOtherFrame) {
            pDocument->OnCloseDocument();
            return;
        }
        pDocument->PreCloseFrame(this);
    }
    DestroyWindow();
}

// Only the main frame can block the end of the session, and its answer is SaveAllModified's. Every
// other frame answers TRUE.
BOOL CFrameWnd::OnQueryEndSession() {
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pMainWnd == this) return pApp->SaveAllModified();
    return TRUE;
}

// Only a session that really ends, and only the main frame, closes the documents (with bEndSession
// TRUE) and runs ExitInstance here.
void CFrameWnd::OnEndSession(BOOL bEnding) {
    if (!bEnding) return;
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pMainWnd == this) {
        pApp->CloseAllDocuments(TRUE);
        pApp->ExitInstance();
    }
}

// ---- Views and activation -------------------------------------------------------

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
    CView* pViewOld = m_pViewActive;
    // Setting the view that is already active does nothing, so no deactivate/activate pair is
    // sent.
    if (pViewNew == pViewOld) return;
    // The active view is cleared before the old view is told. A view that makes another view
    // active during its deactivation is then seen by the check below, and its choice wins, so
    // pViewNew is not activated.
    m_pViewActive = nullptr;
    if (pViewOld != nullptr) pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    if (m_pViewActive != nullptr) return;  // the old view made another view active
    m_pViewActive = pViewNew;
    // With bNotify FALSE the view is only recorded, as InitialUpdateFrame does before the frame is
    // shown.
    if (pViewNew != nullptr && bNotify) pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument() {
    CView* pView = GetActiveView();
    // The result is null when no view is active.
    return pView != nullptr ? pView->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
    CView* pView = nullptr;
    // This runs only when no view is active: the first pane, searched through all descendants,
    // becomes active without notification. pView stays null when a view was already active, so the
    // view calls below are skipped.
    if (GetActiveView() == nullptr) {
        CWnd* pWnd = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CView))) {
            pView = static_cast<CView*>(pWnd);
            SetActiveView(pView, FALSE);
        }
    }
    if (bMakeVisible) {
        // Each view receives its initial update before the frame is shown.
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        if (pView != nullptr) pView->OnActivateFrame(WA_INACTIVE, this);
        // The main window takes the application's show command once.
        int nCmdShow = -1;
        CWinApp* pApp = AfxGetApp();
        // The main frame uses m_nCmdShow only once. The value is then reset to -1, so later calls,
        // such as for a reopened document, let ActivateFrame choose.
        if (pApp != nullptr && pApp->m_pMainWnd == this) {
            nCmdShow = pApp->m_nCmdShow;
            pApp->m_nCmdShow = -1;
        }
        ActivateFrame(nCmdShow);
        if (pView != nullptr) pView->OnActivateView(TRUE, pView, pView);
    }
    (void)pDoc;
    // The title is updated whether or not the frame is shown. It comes from the active view's
    // document, not from pDoc.
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    // -1 means the command is chosen here: a hidden frame is shown normally and a minimized one
    // restored. A visible, normal frame keeps -1, and nothing is done.
    if (nCmdShow == -1) {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1) {
        ShowWindow(nCmdShow);
        // Commands that do not activate skip the raise. Otherwise the frame's last active popup,
        // which may be an owned dialog rather than the frame itself, is brought to the top.
        if (nCmdShow != SW_HIDE && nCmdShow != SW_MINIMIZE && nCmdShow != SW_SHOWMINNOACTIVE && nCmdShow != SW_SHOWNA &&
            nCmdShow != SW_SHOWNOACTIVATE)
            ::BringWindowToTop(::GetLastActivePopup(m_hWnd));
    }
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
    // The view takes the keyboard focus that the frame receives.
    if (m_pViewActive != nullptr && m_pViewActive->m_hWnd != nullptr)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* pDC) {
    if (m_pViewActive != nullptr) return TRUE;  // the view paints its own area
    return CWnd::OnEraseBkgnd(pDC);
}

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CWnd::OnActivate(nState, pWndOther, bMinimized);
    // The active view learns of each activation change of its frame, with the WA_ state passed on.
    if (m_pViewActive != nullptr) m_pViewActive->OnActivateFrame(nState, this);
}

// ---- Title ---------------------------------------------------------------------

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    // Frames without FWS_ADDTOTITLE keep whatever title they have. When bAddToTitle is FALSE or
    // there is no document, the frame title is shown alone.
    if ((GetStyle() & FWS_ADDTOTITLE) == 0) return;
    CDocument* pDocument = GetActiveDocument();
    if (bAddToTitle && pDocument != nullptr)
        UpdateFrameTitleForDocument(pDocument->GetTitle());
    else
        UpdateFrameTitleForDocument(nullptr);
}

// With document "Report", m_nWindow 2 and frame title "Editor", the text is "Report:2 - Editor"
// under FWS_PREFIXTITLE and "Editor - Report:2" otherwise. m_nWindow of -1 (the initial value) or
// 0 adds no number, and a null name gives just "Editor".
void CFrameWnd::UpdateFrameTitleForDocument(LPCSTR lpszDocName) {
    // The document's part, with the window number when it has several.
    CString strDoc;
    if (lpszDocName != nullptr) {
        strDoc = lpszDocName;
        if (m_nWindow > 0) {
            CString strNum;
            strNum.Format(":%d", m_nWindow);
            strDoc += strNum;
        }
    }
    CString strText;
    if (GetStyle() & FWS_PREFIXTITLE) {
        if (lpszDocName != nullptr) {
            strText += strDoc;
            strText += " - ";
        }
        strText += m_strTitle;
    } else {
        strText += m_strTitle;
        if (lpszDocName != nullptr) {
            strText += " - ";
            strText += strDoc;
        }
    }
    CString strOld;
    GetWindowText(strOld);
    // The caption is set only when it changes, so repeated idle updates do not redraw it.
    if (strOld != strText) SetWindowText(strText);
}

// ---- Layout ------------------------------------------------------------------------

void CFrameWnd::RecalcLayout(BOOL bNotify) {
    // Bars ask for a layout from inside the layout itself; those requests
    // are already being served.
    if (m_bInRecalcLayout) return;
    // The flag must be cleared on every path out of this method. Otherwise each later layout
    // request would return at the guard.
    m_bInRecalcLayout = TRUE;
    if (m_nIdleFlags & idleNotify) bNotify = TRUE;
    (void)bNotify;
    // This pass serves any delayed request, so both idle layout flags are cleared.
    m_nIdleFlags &= ~(idleLayout | idleNotify);

    if (GetStyle() & FWS_SNAPTOBARS) {
        // The frame takes the size its bars need (floating bar frames).
        CRect rect(0, 0, 32767, 32767);
        RepositionBars(0, 0xffff, AFX_IDW_PANE_FIRST, reposQuery, &rect, &rect, FALSE);
        RepositionBars(0, 0xffff, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder, &rect, TRUE);
        CalcWindowRect(&rect);
        SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOZORDER);
    } else {
        // The bars are placed along the client edges, and the area left over, less m_rectBorder,
        // goes to the window with ID AFX_IDW_PANE_FIRST.
        RepositionBars(0, 0xffff, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
    }
    m_bInRecalcLayout = FALSE;
}

// Only flags are set here. The layout runs in the next OnIdleUpdateCmdUI, so several requests
// merge into one pass.
void CFrameWnd::DelayRecalcLayout(BOOL bNotify) { m_nIdleFlags |= (idleLayout | (bNotify ? idleNotify : 0)); }

// Any border request is granted.
BOOL CFrameWnd::NegotiateBorderSpace(UINT, LPRECT) { return TRUE; }

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // A minimized frame has no client area to lay out. Restoring it sends a new WM_SIZE.
    if (nType != SIZE_MINIMIZED) RecalcLayout();
}

// ---- Control bars shown from the View menu ----------------------------------------

BOOL CFrameWnd::OnBarCheck(UINT nID) {
    // The bar whose ID equals the command ID is toggled. FALSE tells the ON_COMMAND_EX routing to
    // keep looking for a handler.
    CControlBar* pBar = GetControlBar(nID);
    if (pBar == nullptr) return FALSE;
    ShowControlBar(pBar, (pBar->GetStyle() & WS_VISIBLE) == 0, FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
    // The check mark follows the bar's visibility. With no such bar, routing continues so that
    // another handler can set the item.
    CControlBar* pBar = GetControlBar(pCmdUI->m_nID);
    if (pBar != nullptr) {
        pCmdUI->SetCheck((pBar->GetStyle() & WS_VISIBLE) != 0);
        return;
    }
    pCmdUI->ContinueRouting();
}

void CFrameWnd::OnUpdateNextPaneMenu(CCmdUI* pCmdUI) {
    // A single view has no other pane to go to.
    pCmdUI->Enable(FALSE);
}

// ---- Menus and messages ---------------------------------------------------------

void CFrameWnd::UpdateMenuItems(CMenu* pMenu, UINT, BOOL bSysMenu) {
    // System menus are left to the default handling.
    if (bSysMenu || pMenu == nullptr) return;
    CCmdUI state;
    state.m_pMenu = pMenu;
    state.m_pParentMenu = nullptr;
    // The menu bar holds pMenu as a popup: it is the parent menu.
    HMENU hBar = ::GetMenu(m_hWnd);
    if (hBar != nullptr) {
        int nBarCount = ::GetMenuItemCount(hBar);
        for (int i = 0; i < nBarCount; i++) {
            if (::GetSubMenu(hBar, i) == pMenu->m_hMenu) {
                state.m_pParentMenu = CMenu::FromHandle(hBar);
                break;
            }
        }
    }
    // Item ID 0 marks a separator and (UINT)-1 a popup.
    state.m_nIndexMax = pMenu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = pMenu->GetMenuItemID((int)state.m_nIndex);
        if (state.m_nID == 0) continue;  // separator
        if (state.m_nID == (UINT)-1) {
            // A popup: its state follows its first item.
            state.m_pSubMenu = pMenu->GetSubMenu((int)state.m_nIndex);
            // A popup whose first item is a separator or another popup is skipped. Otherwise it is
            // updated under its first item's ID.
            if (state.m_pSubMenu == nullptr || (state.m_nID = state.m_pSubMenu->GetMenuItemID(0)) == 0 ||
                state.m_nID == (UINT)-1)
                continue;
            state.DoUpdate(this, TRUE);
        } else {
            state.m_pSubMenu = nullptr;
            // Items without a handler may be disabled only when m_bAutoMenuEnable is set, and only
            // for IDs below 0xF000, so system-command IDs are left enabled.
            state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        }
        // An update handler may have inserted or removed items (the
        // recent-file list).
        UINT nCount = pMenu->GetMenuItemCount();
        // Take 8 items where the handler at index 3 removed two, leaving 6: the index moves back
        // to 1, then past every following item that still carries this ID. The loop's increment
        // then resumes after that block.
        if (nCount < state.m_nIndexMax) {
            state.m_nIndex -= (state.m_nIndexMax - nCount);
            while (state.m_nIndex < nCount && pMenu->GetMenuItemID((int)state.m_nIndex) == state.m_nID)
                state.m_nIndex++;
        }
        state.m_nIndexMax = nCount;
    }
}

void CFrameWnd::OnInitMenuPopup(CMenu* pMenu, UINT nIndex, BOOL bSysMenu) {
    // The system menu goes to the base class unchanged.
    if (bSysMenu) {
        CWnd::OnInitMenuPopup(pMenu, nIndex, bSysMenu);
        return;
    }
    UpdateMenuItems(pMenu, nIndex, bSysMenu);
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU) {
    if (nFlags == 0xFFFF) {
        // The menu closed: back to the idle prompt at once.
        m_nFlags &= ~WF_NOPOPMSG;
        // The idle prompt is sent synchronously, and UpdateWindow paints the bar now instead of
        // waiting for WM_PAINT.
        m_nIDTracking = AFX_IDS_IDLEMESSAGE;
        SendMessage(WM_SETMESSAGESTRING, (WPARAM)m_nIDTracking);
        CWnd* pBar = GetMessageBar();
        if (pBar != nullptr) pBar->UpdateWindow();
    } else {
        // Separators and popups show no prompt. System commands 0xF000 to 0xF1EF map to their
        // prompt IDs through ID_COMMAND_FROM_SC, and all MDI child window items share one prompt.
        if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP)))
            m_nIDTracking = 0;
        else if (nItemID >= 0xF000 && nItemID < 0xF1F0)
            m_nIDTracking = ID_COMMAND_FROM_SC(nItemID);
        else if (nItemID >= AFX_IDM_FIRST_MDICHILD)
            m_nIDTracking = AFX_IDS_MDICHILD;
        else
            m_nIDTracking = nItemID;
        // While a menu item is tracked, WM_POPMESSAGESTRING is ignored so that the item's prompt
        // stays. OnSetMessageString clears the flag.
        m_nFlags |= WF_NOPOPMSG;
        // The prompt of the item under the pointer shows right away.
        if (m_nIDTracking != m_nIDLastMessage) SetMessageText(m_nIDTracking);
    }
}

void CFrameWnd::OnEnterIdle(UINT nWhy, CWnd* pWho) {
    CWnd::OnEnterIdle(nWhy, pWho);
    // While a menu is open, the idle pass shows the prompt that OnMenuSelect has not yet shown.
    // m_nIDLastMessage records what is displayed.
    if (nWhy != MSGF_MENU || m_nIDTracking == m_nIDLastMessage) return;
    SetMessageText(m_nIDTracking);
}

CWnd* CFrameWnd::GetMessageBar() { return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE); }

// The prompt is the part of the string resource before the first '\n', and OnToolTipText uses the
// part after it. ID 0 or a missing string gives empty text.
void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const {
    CString strFull;
    if (nID != 0 && AfxLoadString(nID, strFull)) {
        int n = strFull.Find('\n');
        rMessage = (n >= 0) ? strFull.Left(n) : strFull;
    } else {
        rMessage.Empty();
    }
}

void CFrameWnd::SetMessageText(LPCSTR lpszText) { SendMessage(WM_SETMESSAGESTRING, 0, (LPARAM)lpszText); }

void CFrameWnd::SetMessageText(UINT nID) { SendMessage(WM_SETMESSAGESTRING, (WPARAM)nID); }

// Text passed by pointer wins over an ID, and neither gives empty text. The previous ID is
// returned so that a caller can restore it. Text passed by pointer is recorded as ID 0.
LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
    UINT nIDLast = m_nIDLastMessage;
    m_nFlags &= ~WF_NOPOPMSG;
    CWnd* pMessageBar = GetMessageBar();
    if (pMessageBar != nullptr) {
        CString strMessage;
        LPCSTR lpsz = "";
        if (lParam != 0) {
            lpsz = (LPCSTR)lParam;
        } else if (wParam != 0) {
            UINT nID = (UINT)wParam;
            if (nID >= 0xF000 && nID < 0xF1F0) nID = ID_COMMAND_FROM_SC(nID);
            GetMessageString(nID, strMessage);
            lpsz = strMessage;
        }
        pMessageBar->SetWindowText(lpsz);
        // The bar may belong to another frame (a floating one).
        CFrameWnd* pFrameWnd = pMessageBar->GetParentFrame();
        if (pFrameWnd != nullptr && pFrameWnd != this) {
            // The other frame's fields are kept in step, so its own idle pass does not replace the
            // text with its older prompt.
            pFrameWnd->m_nIDLastMessage = (UINT)wParam;
            pFrameWnd->m_nIDTracking = (UINT)wParam;
        }
    }
    m_nIDLastMessage = (UINT)wParam;
    m_nIDTracking = (UINT)wParam;
    return nIDLast;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam) {
    // A pop is ignored while a menu item's prompt is showing.
    if (m_nFlags & WF_NOPOPMSG) return 0;
    return SendMessage(WM_SETMESSAGESTRING, wParam, lParam);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    // Delayed title and layout work is served first, and UpdateWindow paints the new layout at
    // once.
    if (m_nIdleFlags & idleTitle) OnUpdateFrameTitle(TRUE);
    if (m_nIdleFlags & idleLayout) {
        RecalcLayout((m_nIdleFlags & idleNotify) != 0);
        UpdateWindow();
    }
    // The command states of the menu bar's items, so that they are right
    // also before a menu is opened.
    if (wParam && IsWindowVisible()) {
        HMENU hBar = ::GetMenu(m_hWnd);
        if (hBar != nullptr) {
            int nCount = ::GetMenuItemCount(hBar);
            for (int i = 0; i < nCount; i++) {
                HMENU hPopup = ::GetSubMenu(hBar, i);
                if (hPopup != nullptr) UpdateMenuItems(CMenu::FromHandle(hPopup), (UINT)i, FALSE);
            }
        }
    }
    if (m_nIDTracking != m_nIDLastMessage) SetMessageText(m_nIDTracking);
    // All idle flags are cleared at the end of the pass.
    m_nIdleFlags = 0;
    return 0;
}

BOOL CFrameWnd::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
    // Both structures overlay the same notification. The code decides which applies, and uFlags is
    // read through that layout.
    TOOLTIPTEXTA* pTTTA = (TOOLTIPTEXTA*)pNMHDR;
    TOOLTIPTEXTW* pTTTW = (TOOLTIPTEXTW*)pNMHDR;
    UINT_PTR nID = pNMHDR->idFrom;
    bool bAnsi = pNMHDR->code == TTN_GETDISPINFOA;
    UINT uFlags = bAnsi ? pTTTA->uFlags : pTTTW->uFlags;
    // With TTF_IDISHWND, idFrom holds a window handle, and the control's ID is used in its place.
    if (uFlags & TTF_IDISHWND) nID = (UINT_PTR)(WORD)::GetDlgCtrlID((HWND)nID);
    CString strTipText;
    if (nID != 0) {
        // The tip is the second part of the command's string.
        CString strFull;
        // For a string such as "Open a file\nOpen" the tip is "Open". ID 0 or a missing string
        // gives an empty tip.
        if (AfxLoadString((UINT)nID, strFull)) AfxExtractSubString(strTipText, strFull, 1, '\n');
    }
    if (bAnsi) {
        // lstrcpynA truncates the text to the buffer and always terminates it.
        lstrcpynA(pTTTA->szText, strTipText, (int)(sizeof(pTTTA->szText) / sizeof(pTTTA->szText[0])));
        pTTTA->lpszText = pTTTA->szText;
    } else {
        int nMax = (int)(sizeof(pTTTW->szText) / sizeof(pTTTW->szText[0]));
        // If the converted text does not fit, or the conversion fails, the call returns 0 and the
        // tip becomes empty. The last character is zeroed in every case.
        int n = ::MultiByteToWideChar(CP_ACP, 0, strTipText, -1, pTTTW->szText, nMax);
        if (n == 0) pTTTW->szText[0] = 0;
        pTTTW->szText[nMax - 1] = 0;
        pTTTW->lpszText = pTTTW->szText;
    }
    *pResult = 0;
    ::SetWindowPos(pNMHDR->hwndFrom, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE | SWP_NOOWNERZORDER);
    return TRUE;
}

// ---- Routing and keys --------------------------------------------------------------

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The active view (and through it its document) first, then the
    // frame, then the application.
    CView* pView = GetActiveView();
    // The first target that returns TRUE ends the routing.
    if (pView != nullptr && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // FALSE tells the caller that no target handled the command.
    return FALSE;
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) { return CWnd::OnCommand(wParam, lParam); }

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
    // Keyboard messages that the base does not take go to the accelerator table. TRUE means the
    // message was translated and must not be dispatched again.
    if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        // No accelerators while a modal window has disabled the frame.
        if (m_hAccelTable != nullptr && ::IsWindowEnabled(m_hWnd))
            return ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg);
    }
    return FALSE;
}

// ---- Modal state ------------------------------------------------------------------

void CFrameWnd::BeginModalState() {
    // The counter nests modal states: after two Begin calls and one End, the frame stays disabled.
    // End without a matching Begin does nothing.
    if (m_cModalStack++ == 0) ::EnableWindow(m_hWnd, FALSE);
}

void CFrameWnd::EndModalState() {
    if (m_cModalStack > 0 && --m_cModalStack == 0) ::EnableWindow(m_hWnd, TRUE);
}

namespace {
struct OwnedWindows {
    HWND hOwner;
    BOOL bShow;
};

// Only windows owned directly by the frame are affected. They are shown without activation or
// hidden, and TRUE keeps the enumeration going.
BOOL CALLBACK ShowOwnedProc(HWND hWnd, LPARAM lParam) {
    OwnedWindows* p = (OwnedWindows*)lParam;
    if (::GetWindow(hWnd, GW_OWNER) == p->hOwner) ::ShowWindow(hWnd, p->bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    return TRUE;
}
}  // namespace

// Only the calling thread's windows are enumerated, so owned windows of other threads are left as
// they are.
void CFrameWnd::ShowOwnedWindows(BOOL bShow) {
    OwnedWindows data = {m_hWnd, bShow};
    ::EnumThreadWindows(::GetCurrentThreadId(), ShowOwnedProc, (LPARAM)&data);
}
