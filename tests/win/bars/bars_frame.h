// The frame of the control-bar tests: built as the program's main frame
// builds its bars (flat toolbar of resource 128, status bar with the CAP,
// NUM and SCRL indicators, the "Config Panel" docking bar at the bottom,
// docking on every side), with a few commands of its own so that the
// command routes of the bars can be watched.
#pragma once

#include "classlib.h"
#include "resource.h"
#include "app/dockbar/ConfigDialog.h"
#include "app/dockbar/DockingDialogBar.h"

class CBarsFrame : public CFrameWnd {
public:
    CBarsFrame() : m_dlgConfig(NULL) {}

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    CDockingDialogBar m_wndConfigBar;
    CConfigDialog m_dlgConfig;

    BOOL m_bOpenEnabled = TRUE;   // decides the Open button's state at idle time
    int m_nOpenCount = 0;         // Open commands that reached the frame
    int m_nAboutCount = 0;

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct) {
        if (CFrameWnd::OnCreate(lpCreateStruct) == -1)
            return -1;
        static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
        if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                                   WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                                       CBRS_SIZE_DYNAMIC,
                                   CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR) ||
            !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
            return -1;
        if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
            !m_wndStatusBar.SetIndicators(indicators, 4))
            return -1;
        if (!m_wndConfigBar.Create(this, &m_dlgConfig, CString("Config Panel"), IDD_CONFIG_PANEL,
                                   WS_CHILD | WS_VISIBLE | CBRS_BOTTOM))
            return -1;
        m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
        m_wndConfigBar.EnableDocking(CBRS_ALIGN_ANY);
        EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&m_wndToolBar);
        DockControlBar(&m_wndConfigBar);
        return 0;
    }
    afx_msg void OnOpen() { ++m_nOpenCount; }
    afx_msg void OnUpdateOpen(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bOpenEnabled); }
    afx_msg void OnAbout() { ++m_nAboutCount; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBarsFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_FILE_OPEN, OnOpen)
    ON_UPDATE_COMMAND_UI(ID_FILE_OPEN, OnUpdateOpen)
    ON_COMMAND(ID_APP_ABOUT, OnAbout)
END_MESSAGE_MAP()

// The application: one frame from resource 128, shown at a fixed size.
class CBarsApp : public CWinApp {
public:
    CBarsFrame* m_pFrame = nullptr;
    BOOL InitInstance() override {
        InitCommonControls();
        // As the program does; without OLE set up, Wine loses the test
        // program's exit code at process end.
        AfxOleInit();
        m_pFrame = new CBarsFrame;
        if (!m_pFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW)) {
            delete m_pFrame;
            m_pFrame = nullptr;
            return FALSE;
        }
        m_pMainWnd = m_pFrame;
        m_pFrame->SetWindowPos(NULL, 40, 40, 800, 600, SWP_NOZORDER);
        m_pFrame->ShowWindow(SW_SHOW);
        m_pFrame->UpdateWindow();
        return TRUE;
    }
};

// Geometry helpers (screen coordinates).
inline RECT ScreenRect(HWND hwnd) {
    RECT r = {};
    GetWindowRect(hwnd, &r);
    return r;
}
inline RECT ClientScreenRect(HWND hwnd) {
    RECT r = {};
    GetClientRect(hwnd, &r);
    MapWindowPoints(hwnd, NULL, reinterpret_cast<POINT*>(&r), 2);
    return r;
}
inline int ParentId(HWND hwnd) { return GetDlgCtrlID(GetParent(hwnd)); }
