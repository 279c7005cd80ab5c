// CFrameWnd: the frame window of a document, with its menu, accelerator
// table, title, active view, control bars and status-bar messages.
//
// LoadFrame(nIDResource) builds the frame from the resources of that id:
// the menu, the accelerator table, the icon and the title (the first
// '\n'-separated part of the string of that id). In a frame made by a
// document template the view is created as the child AFX_IDW_PANE_FIRST
// during WM_CREATE. RecalcLayout places the control bars (through
// RepositionBars and WM_SIZEPARENT) and gives the view what remains.
//
// Commands reaching the frame are routed to the active view first (and
// from it to its document), then the frame's own map, then the
// application.
#pragma once

#include <windows.h>
#include <list>

#include "cl_wnd.h"

class CView;
class CDocument;
class CControlBar;
class CDockBar;
class CMiniDockFrameWnd;
class CDockState;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    static const CRect rectDefault;

    CFrameWnd();
    ~CFrameWnd() override;

    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                        const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCSTR lpszMenuName = nullptr,
                        DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    BOOL LoadAccelTable(LPCSTR lpszResourceName);

    // ---- Views and documents
    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    virtual CFrameWnd* GetActiveFrame() { return this; }
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    // Sends WM_INITIALUPDATE to the frame's views, shows and activates the
    // frame (the application's show command the first time) and updates
    // the title.
    virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void ActivateFrame(int nCmdShow = -1);
    virtual BOOL OnCreateClient(LPCREATESTRUCTA lpcs, CCreateContext* pContext);

    // ---- Title
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    void UpdateFrameTitleForDocument(LPCSTR lpszDocName);
    CString GetTitle() const { return m_strTitle; }
    void SetTitle(LPCSTR lpszTitle) { m_strTitle = lpszTitle; }

    // ---- Layout
    // Lays out the control bars and the view. A call made while the frame
    // is already inside its own layout returns at once.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // Asks for a layout at the next idle time.
    void DelayRecalcLayout(BOOL bNotify = TRUE);
    BOOL IsInRecalcLayout() const { return m_bInRecalcLayout; }
    virtual BOOL NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder);

    // ---- Status-bar messages
    virtual CWnd* GetMessageBar();
    // The prompt of command nID: the part of its string before '\n'.
    virtual void GetMessageString(UINT nID, CString& rMessage) const;
    void SetMessageText(LPCSTR lpszText);
    void SetMessageText(UINT nID);

    // ---- Modal state
    virtual void BeginModalState();
    virtual void EndModalState();
    BOOL InModalState() const { return m_cModalStack != 0; }
    void ShowOwnedWindows(BOOL bShow);

    // ---- Docking and control-bar layout (cl_framedock.cpp) ------------------------
    // This section is implemented with the control bars, in
    // cl_framedock.cpp; RecalcLayout above lays the bars out through
    // WM_SIZEPARENT, which the dock bars and the bars answer.
    void EnableDocking(DWORD dwDockStyle);
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    void DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect = nullptr);
    void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = CBRS_ALIGN_TOP);
    // The bar of that window id among the frame's bars (docked, floating,
    // or the dock bars themselves), or nullptr.
    CControlBar* GetControlBar(UINT nID);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    void AddControlBar(CControlBar* pBar);
    void RemoveControlBar(CControlBar* pBar);
    virtual CMiniDockFrameWnd* CreateFloatingFrame(DWORD dwStyle);
    DWORD CanDock(CRect rect, DWORD dwDockStyle, CDockBar** ppDockBar = nullptr);
    void NotifyFloatingWindows(DWORD dwFlags);
    void DestroyDockBars();
    // Every control bar of the frame, in the order they were added.
    std::list<CControlBar*> m_listControlBars;
    // The dock sides enabled by EnableDocking (CBRS_ALIGN_xxx bits).
    DWORD m_dwDockStyle;
    // ---- end of the docking section ----------------------------------------------

    // View > Toolbar and View > Status Bar: toggles the bar with the
    // command's id and ticks the menu item while it is shown.
    afx_msg BOOL OnBarCheck(UINT nID);
    afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI);

    // ---- Overrides
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;  // deletes the frame object

    // ---- State
    BOOL m_bAutoMenuEnable;  // menu items without a handler are disabled
    HACCEL m_hAccelTable;
    HMENU m_hMenuDefault;
    CString m_strTitle;
    UINT m_nIDHelp;
    UINT m_nIDTracking;     // prompt to show for the menu item being tracked
    UINT m_nIDLastMessage;  // prompt shown last
    CView* m_pViewActive;
    int m_nWindow;  // window number of the frame's title, -1 none
    CRect m_rectBorder;
    enum { idleMenu = 1, idleTitle = 2, idleNotify = 4, idleLayout = 8 };
    UINT m_nIdleFlags;
    int m_cModalStack;

    // Every frame window of the process, for idle updates.
    static std::list<CFrameWnd*>& AllFrames();

protected:
    BOOL m_bInRecalcLayout;
    // Updates each item of pMenu through the command route (also used at
    // idle time for the menu bar's popups).
    void UpdateMenuItems(CMenu* pMenu, UINT nIndex, BOOL bSysMenu);

    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho);
    afx_msg BOOL OnQueryEndSession();
    afx_msg void OnEndSession(BOOL bEnding);
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPopMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnUpdateNextPaneMenu(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
