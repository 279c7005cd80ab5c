// Control bars and docking.
//
// CControlBar is the base of every bar that a frame window lays out along
// its edges: the toolbar, the status bar, the dock bars and bars of the
// program's own. A frame that called EnableDocking has four dock bars
// (children with the ids AFX_IDW_DOCKBAR_TOP/LEFT/RIGHT/BOTTOM) that hold
// the docked bars in rows; a floating bar lives in a CMiniDockFrameWnd, a
// small tool window whose one dock bar (AFX_IDW_DOCKBAR_FLOAT) holds it.
// CDockContext moves a bar between the two (dragging and toggling).
//
// Layout: the frame's RecalcLayout sends WM_SIZEPARENT to its bars; each
// bar takes its size (CalcDynamicLayout / CalcFixedLayout) out of the
// frame's client rectangle, and a dock bar places the bars it holds.
// At idle time each visible bar receives WM_IDLEUPDATECMDUI and updates its
// buttons or panes through CCmdUI (OnUpdateCmdUI).
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <vector>

#include "cl_types.h"
#include "cl_gdi.h"
#include "cl_wnd.h"
#include "cl_frame.h"

class CDockBar;
class CDockContext;
class CMiniDockFrameWnd;
class CToolBar;
class CStatusBar;

// Button styles of CToolBar (low word: TBSTYLE_, high word: TBSTATE_; the
// enabled state is kept inverted as TBBS_DISABLED).
#define TBBS_BUTTON        MAKELONG(TBSTYLE_BUTTON, 0)
#define TBBS_SEPARATOR     MAKELONG(TBSTYLE_SEP, 0)
#define TBBS_CHECKBOX      MAKELONG(TBSTYLE_CHECK, 0)
#define TBBS_GROUP         MAKELONG(TBSTYLE_GROUP, 0)
#define TBBS_CHECKGROUP    (TBBS_GROUP | TBBS_CHECKBOX)
#define TBBS_DROPDOWN      MAKELONG(TBSTYLE_DROPDOWN, 0)
#define TBBS_AUTOSIZE      MAKELONG(TBSTYLE_AUTOSIZE, 0)
#define TBBS_NOPREFIX      MAKELONG(TBSTYLE_NOPREFIX, 0)
#define TBBS_CHECKED       MAKELONG(0, TBSTATE_CHECKED)
#define TBBS_PRESSED       MAKELONG(0, TBSTATE_PRESSED)
#define TBBS_DISABLED      MAKELONG(0, TBSTATE_ENABLED)
#define TBBS_INDETERMINATE MAKELONG(0, TBSTATE_INDETERMINATE)
#define TBBS_HIDDEN        MAKELONG(0, TBSTATE_HIDDEN)
#define TBBS_WRAPPED       MAKELONG(0, TBSTATE_WRAP)

// Pane styles of CStatusBar.
#define SBPS_NORMAL        0x0000
#define SBPS_NOBORDERS     SBT_NOBORDERS
#define SBPS_POPOUT        SBT_POPOUT
#define SBPS_OWNERDRAW     SBT_OWNERDRAW
#define SBPS_DISABLED      0x04000000
#define SBPS_STRETCH       0x08000000

// ---- CControlBar --------------------------------------------------------------
class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar();
    ~CControlBar() override;

    // Attributes.
    int GetCount() const { return m_nCount; }
    DWORD GetBarStyle() const { return m_dwStyle; }
    // Changes the bar style (the CBRS_ bits); OnBarStyleChange follows a change.
    void SetBarStyle(DWORD dwStyle);
    void SetBorders(int cxLeft = 0, int cyTop = 0, int cxRight = 0, int cyBottom = 0);
    void SetBorders(LPCRECT lpRect) { SetBorders(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    CRect GetBorders() const { return CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder); }

    // Lets the bar dock on the sides in dwDockStyle (CBRS_ALIGN_ bits) and
    // gives it a docking context.
    void EnableDocking(DWORD dwDockStyle);
    // The frame that lays the bar out: the floating frame while floating,
    // else the frame it docks in.
    CFrameWnd* GetDockingFrame() const;
    BOOL IsFloating() const;
    BOOL IsHorzDocked() const;
    BOOL IsVertDocked() const;
    // Visible, or about to be shown by a delayed show.
    BOOL IsVisible() const;
    virtual BOOL IsDockBar() const { return FALSE; }

    // Layout. CalcFixedLayout gives the size for a fixed orientation (with
    // bStretch the bar fills the whole length: 32767); CalcDynamicLayout is
    // asked with the LM_ modes and by default answers CalcFixedLayout.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    virtual CSize CalcDynamicLayout(int nLength, DWORD nMode);
    // Shrinks rect by the bar's borders and gripper.
    virtual void CalcInsideRect(CRect& rect, BOOL bHorz) const;

    // Updates the bar's buttons or panes from the command routes of pTarget.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;
    virtual void OnBarStyleChange(DWORD dwOldStyle, DWORD dwNewStyle);
    // Shows or hides the bar at the next idle time.
    virtual void DelayShow(BOOL bShow);
    virtual void DoPaint(CDC* pDC);
    void DrawBorders(CDC* pDC, CRect& rect);
    void DrawGripper(CDC* pDC, const CRect& rect);
    // Paints the bar's non-client area: borders and gripper.
    void EraseNonClient();

    int m_cxLeftBorder, m_cxRightBorder;
    int m_cyTopBorder, m_cyBottomBorder;
    int m_cxDefaultGap;
    UINT m_nMRUWidth;
    int m_nCount;
    BOOL m_bAutoDelete;            // delete the object when its window goes
    DWORD m_dwStyle;               // CBRS_ bar style
    DWORD m_dwDockStyle;           // sides the bar may dock on
    CFrameWnd* m_pDockSite;        // the frame the bar belongs to
    CDockBar* m_pDockBar;          // the dock bar that holds it, or nullptr
    CDockContext* m_pDockContext;  // docking context (EnableDocking), or nullptr
    UINT m_nStateFlags;
    enum StateFlags { delayHide = 1, delayShow = 2, tempHide = 4, statusSet = 8 };

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

protected:
    DWORD RecalcDelayShow(AFX_SIZEPARENTPARAMS* lpLayout);
    // Sends a command id's status-bar prompt to the frame (fly-by help);
    // ID 0 puts the idle message back.
    void SetStatusText(UINT nID);
    BOOL ForwardToOwner(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg void OnNcPaint();
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

    friend class CFrameWnd;
    friend class CDockBar;
    friend class CDockContext;
};

// ---- CDockBar ---------------------------------------------------------------
// Holds docked bars in rows. m_arrBars lists them row by row, each row
// closed by a nullptr entry (entry 0 is always nullptr).
class CDockBar : public CControlBar {
    DECLARE_DYNAMIC(CDockBar)
public:
    explicit CDockBar(BOOL bFloating = FALSE);
    ~CDockBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
    BOOL IsDockBar() const override { return TRUE; }

    // Docks pBar here: in the row that lpRect (screen coordinates) falls
    // in, or in a new last row.
    void DockControlBar(CControlBar* pBar, LPCRECT lpRect = nullptr);
    BOOL RemoveControlBar(CControlBar* pBar);
    int FindBar(CControlBar* pBar) const;
    int GetDockedCount() const;
    int GetDockedVisibleCount() const;
    CControlBar* GetDockedControlBar(int nPos) const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    BOOL m_bFloating;
    BOOL m_bLayoutQuery;
    CRect m_rectLayout;
    std::vector<CControlBar*> m_arrBars;

    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);

protected:
    int Insert(CControlBar* pBar, const CRect& rect);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

// ---- CDockContext -------------------------------------------------------------
// Moves one bar: StartDrag tracks the mouse until the button is released
// (Esc cancels) and docks the bar where it was dropped or floats it;
// StartResize resizes a floating bar by its frame; ToggleDocking floats a
// docked bar at its last floating place or docks a floating bar where it
// was docked last.
class CDockContext {
public:
    explicit CDockContext(CControlBar* pBar);
    virtual ~CDockContext();

    virtual void StartDrag(CPoint pt);
    void Move(CPoint pt);
    void EndDrag();
    void CancelDrag();

    void StartResize(int nHitTest, CPoint pt);
    void Stretch(CPoint pt);
    void EndResize();

    virtual void ToggleDocking();

    CPoint m_ptLast;
    CRect m_rectLast;
    CRect m_rectDragHorz;       // drop rectangle when docked horizontally
    CRect m_rectDragVert;       // drop rectangle when docked vertically
    CRect m_rectFrameDragHorz;  // the floating frame's rectangle while dragging or resizing
    CRect m_rectFrameDragVert;
    CRect m_rectRequestedSize;
    CControlBar* m_pBar;
    CFrameWnd* m_pDockSite;
    DWORD m_dwDockStyle;
    DWORD m_dwOverDockStyle;  // the side under the pointer, 0 to float
    DWORD m_dwStyle;
    BOOL m_bDragging;
    int m_nHitTest;  // hit-test code of a resize in progress

    UINT m_uMRUDockID;       // dock bar the bar was docked in last
    CRect m_rectMRUDockPos;  // its place there (dock bar client coordinates)
    DWORD m_dwMRUFloatStyle;
    CPoint m_ptMRUFloatPos;  // where it floated last (screen)

protected:
    BOOL Track();
    void InitLoop();
    void CancelLoop();
    void DrawFocusRect(BOOL bRemoveRect = FALSE);
    DWORD CanDock();
    CDockBar* GetDockBar(DWORD dwOverDockStyle);
    CRect CurrentDragRect() const;
    BOOL m_bFocusShown;
    CRect m_rectFocus;
};

// ---- CMiniDockFrameWnd ---------------------------------------------------------
// The small tool window of a floating bar. It sizes itself to its dock bar.
class CMiniDockFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMiniDockFrameWnd)
public:
    CMiniDockFrameWnd();
    ~CMiniDockFrameWnd() override;

    virtual BOOL Create(CWnd* pParent, DWORD dwBarStyle);
    void RecalcLayout(BOOL bNotify = TRUE) override;
    CControlBar* GetFloatingBar() const;

    CDockBar m_wndDockBar;

protected:
    void PostNcDestroy() override;
    afx_msg void OnClose();
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
    BOOL m_bInMiniLayout;
};

// ---- CToolBarCtrl ----------------------------------------------------------------
// Thin access to the toolbar common control of a CToolBar
// (CToolBar::GetToolBarCtrl); it adds no data to CWnd.
class CToolBarCtrl : public CWnd {
public:
    // Adds nNumButtons images from a bitmap resource or a bitmap; returns
    // the index of the first new image, or -1.
    int AddBitmap(int nNumButtons, UINT nBitmapID);
    int AddBitmap(int nNumButtons, CBitmap* pBitmap);
    int GetButtonCount() const { return (int)::SendMessageA(m_hWnd, TB_BUTTONCOUNT, 0, 0); }
    BOOL GetButton(int nIndex, TBBUTTON* pButton) const {
        return (BOOL)::SendMessageA(m_hWnd, TB_GETBUTTON, nIndex, (LPARAM)pButton);
    }
    BOOL EnableButton(int nID, BOOL bEnable = TRUE) {
        return (BOOL)::SendMessageA(m_hWnd, TB_ENABLEBUTTON, nID, MAKELPARAM(bEnable, 0));
    }
    BOOL CheckButton(int nID, BOOL bCheck = TRUE) {
        return (BOOL)::SendMessageA(m_hWnd, TB_CHECKBUTTON, nID, MAKELPARAM(bCheck, 0));
    }
    BOOL IsButtonEnabled(int nID) const { return (BOOL)::SendMessageA(m_hWnd, TB_ISBUTTONENABLED, nID, 0); }
    BOOL IsButtonChecked(int nID) const { return (BOOL)::SendMessageA(m_hWnd, TB_ISBUTTONCHECKED, nID, 0); }
    int GetState(int nID) const { return (int)::SendMessageA(m_hWnd, TB_GETSTATE, nID, 0); }
    int CommandToIndex(UINT nID) const { return (int)::SendMessageA(m_hWnd, TB_COMMANDTOINDEX, nID, 0); }
    HIMAGELIST GetImageList() const { return (HIMAGELIST)::SendMessageA(m_hWnd, TB_GETIMAGELIST, 0, 0); }
    BOOL GetItemRect(int nIndex, LPRECT lpRect) const {
        return (BOOL)::SendMessageA(m_hWnd, TB_GETITEMRECT, nIndex, (LPARAM)lpRect);
    }
    HWND GetToolTips() const { return (HWND)::SendMessageA(m_hWnd, TB_GETTOOLTIPS, 0, 0); }
};

// ---- CToolBar ------------------------------------------------------------------
// A bar of buttons over the toolbar common control, loaded from a TOOLBAR
// resource and its bitmap. With CBRS_TOOLTIPS each button shows the text
// after the line break of its command's string as a tooltip; with
// CBRS_FLYBY the text before it goes to the frame's status bar while the
// pointer rests on the button.
class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
    virtual BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                          DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                          UINT nID = AFX_IDW_TOOLBAR);

    // Loads the buttons and the bitmap of a TOOLBAR resource; FALSE when
    // either is missing.
    BOOL LoadToolBar(UINT nIDResource);
    BOOL LoadToolBar(LPCSTR lpszResourceName);
    BOOL LoadBitmap(UINT nIDResource);
    BOOL LoadBitmap(LPCSTR lpszResourceName);
    // Replaces the buttons: one per id, ID_SEPARATOR making a separator;
    // images are numbered in order over the non-separators.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    void SetSizes(SIZE sizeButton, SIZE sizeImage);

    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    virtual void GetItemRect(int nIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    BOOL SetButtonText(int nIndex, LPCSTR lpszText);
    CString GetButtonText(int nIndex) const;
    CToolBarCtrl& GetToolBarCtrl() const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void OnBarStyleChange(DWORD dwOldStyle, DWORD dwNewStyle) override;
    int OnToolHitTest(CPoint point, TOOLINFOA* pTI) const override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CSize m_sizeButton;
    CSize m_sizeImage;
    HRSRC m_hRsrcImageWell;
    HINSTANCE m_hInstImageWell;

protected:
    CSize CalcSize(BOOL bVertical) const;
    BOOL GetButtonData(int nIndex, TBBUTTON* pButton) const;
    void SetButtonData(int nIndex, const TBBUTTON& button);
    UINT m_nHotID;
    BOOL m_bVertical;

    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
    friend class CToolCmdUI;
};

// The CCmdUI of one toolbar button.
class CToolCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    void SetText(LPCSTR lpszText) override;
};

// ---- CStatusBar ------------------------------------------------------------------
// A bar of text panes over the status-bar common control. Pane 0 of id
// ID_SEPARATOR is the stretching message pane (WM_SETTEXT writes it); the
// other panes are indicators whose text is their id's string. The
// keyboard indicators (ID_INDICATOR_CAPS, _NUM, _SCRL, _KANA) show their
// text while the key is toggled on and are blank otherwise.
class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar();
    ~CStatusBar() override;

    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                        UINT nID = AFX_IDW_STATUS_BAR);
    virtual BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = 0, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                          UINT nID = AFX_IDW_STATUS_BAR);
    // One pane per id; FALSE when an indicator's string is missing.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    void GetPaneText(int nIndex, CString& rString) const;
    CString GetPaneText(int nIndex) const;
    BOOL SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate = TRUE);
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    // A bar in a frame that can be sized has a size grip (SBARS_SIZEGRIP),
    // shown while the frame is not maximised; the panes leave it room.
    BOOL IsSizeGripShown() const;

    struct Pane {
        UINT nID;
        UINT nStyle;
        int cxText;
        CString strText;
    };
    std::vector<Pane> m_panes;
    int m_nMinHeight;

protected:
    void UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText);
    void ShowPaneText(int nIndex);

    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
    afx_msg void OnUpdateKeyIndicator(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
    friend class CStatusCmdUI;
};

// The CCmdUI of one status-bar pane: Enable(FALSE) blanks the pane.
class CStatusCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn = TRUE) override;
    void SetCheck(int nCheck = 1) override;
    void SetText(LPCSTR lpszText) override;
};
