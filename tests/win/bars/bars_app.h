// The application of the control-bar tests: the program's own main frame
// (CMainFrame, which builds the flat toolbar of resource 128, the status bar
// with the CAP, NUM and SCRL indicators and the "Config Panel" docking bar at
// the bottom, docking on every side), without a document or a view, shown at
// a fixed size. The application handles Open and About itself, so that the
// command routes of the bars can be watched.
#pragma once

#include "classlib.h"
#include "resource.h"
#include "app/shell/MainFrm.h"

class CBarsApp : public CWinApp {
public:
    CMainFrame* m_pFrame = nullptr;
    BOOL m_bOpenEnabled = TRUE;  // decides the Open button's state at idle time
    int m_nOpenCount = 0;        // Open commands that reached the application
    int m_nAboutCount = 0;

    BOOL InitInstance() override {
        InitCommonControls();
        // As the program does; without OLE set up, Wine loses the test
        // program's exit code at process end.
        AfxOleInit();
        m_pFrame = static_cast<CMainFrame*>(RUNTIME_CLASS(CMainFrame)->CreateObject());
        if (!m_pFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW)) {
            delete m_pFrame;
            m_pFrame = nullptr;
            return FALSE;
        }
        m_pMainWnd = m_pFrame;
        m_pFrame->SetWindowPos(nullptr, 40, 40, 800, 600, SWP_NOZORDER);
        m_pFrame->ShowWindow(SW_SHOW);
        m_pFrame->UpdateWindow();
        return TRUE;
    }

protected:
    afx_msg void OnOpen() { ++m_nOpenCount; }
    afx_msg void OnUpdateOpen(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bOpenEnabled); }
    afx_msg void OnAbout() { ++m_nAboutCount; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBarsApp, CWinApp)
ON_COMMAND(ID_FILE_OPEN, OnOpen)
ON_UPDATE_COMMAND_UI(ID_FILE_OPEN, OnUpdateOpen)
ON_COMMAND(ID_APP_ABOUT, OnAbout)
END_MESSAGE_MAP()

inline int Height(const RECT& r) { return r.bottom - r.top; }
inline int Width(const RECT& r) { return r.right - r.left; }

// The control id of a bar's parent (the dock bar it is in).
inline int ParentId(HWND hwnd) { return GetDlgCtrlID(GetParent(hwnd)); }
