#include "app/shell/MainFrm.h"

#include "app/view/ViewMessages.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
ON_WM_CREATE()
ON_WM_SETFOCUS()
ON_WM_CLOSE()
END_MESSAGE_MAP()

// The status bar's panes: the message pane, then the keyboard indicators.
static UINT indicators[] = {
    ID_SEPARATOR,
    ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,
    ID_INDICATOR_SCRL,
};

CMainFrame::CMainFrame()
    : m_dlgConfig(nullptr),
      m_nRunState(1),
      m_nPlayImage(0),
      m_nPauseImage(0),
      m_nPauseButtonIndex(-1),
      m_nPauseButtonStyle(TBBS_BUTTON),
      m_nPauseButtonID(ID_PAUSE_RESUME) {}

CMainFrame::~CMainFrame() {}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) { return CFrameWnd::PreCreateWindow(cs); }

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;

    if (!m_wndToolBar.CreateEx(
            this, TBSTYLE_FLAT,
            WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC,
            CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;

    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(indicators, sizeof(indicators) / sizeof(UINT)))
        return -1;

    CString title("Config Panel");
    if (!m_wndConfigBar.Create(this, &m_dlgConfig, title, IDD_CONFIG_PANEL, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM))
        return -1;

    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    m_wndConfigBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    DockControlBar(&m_wndConfigBar);
    return 0;
}

void CMainFrame::OnSetFocus(CWnd* pOldWnd) {
    CFrameWnd::OnSetFocus(pOldWnd);

    // The two pictures of the pause/resume button join the toolbar's images
    // once; the toolbar's own four images come first, so a stored index is
    // never 0 after that.
    if (m_nPlayImage == 0 && m_nPauseImage == 0) {
        m_nPlayImage = m_wndToolBar.GetToolBarCtrl().AddBitmap(1, IDB_PLAY);
        m_nPauseImage = m_wndToolBar.GetToolBarCtrl().AddBitmap(1, IDB_PAUSE);
    }

    int nImage = 0;
    m_nPauseButtonIndex = m_wndToolBar.CommandToIndex(ID_PAUSE_RESUME);
    if (m_nPauseButtonIndex < 0) return;
    m_wndToolBar.GetButtonInfo(m_nPauseButtonIndex, m_nPauseButtonID, m_nPauseButtonStyle, nImage);
    ShowRunState();
}

void CMainFrame::ShowRunState() {
    if (m_nPauseButtonIndex < 0) return;
    m_wndToolBar.SetButtonInfo(m_nPauseButtonIndex, m_nPauseButtonID, m_nPauseButtonStyle,
                               m_nRunState == 0 ? m_nPlayImage : m_nPauseImage);
}

// Closing the main window ends a run first, within the frame step in
// progress: once the window is hidden the view no longer paints, and the
// worker would go on with further frames while the windows are destroyed.
void CMainFrame::OnClose() {
    CView* pView = GetActiveView();
    if (pView && pView->GetSafeHwnd()) pView->SendMessage(WM_VIEW_END_RUN);
    CFrameWnd::OnClose();
}
