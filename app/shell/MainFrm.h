// The main frame window: toolbar, status bar and the "Config Panel" docking
// bar, and the run state of the pause/resume button that the view reads and
// changes.
#pragma once

#include "classlib.h"
#include "resource.h"
#include "app/dockbar/DockingDialogBar.h"
#include "app/dockbar/ConfigDialog.h"

class CMainFrame : public CFrameWnd {
protected:
    CMainFrame();
    DECLARE_DYNCREATE(CMainFrame)

public:
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    CDockingDialogBar m_wndConfigBar;
    CConfigDialog m_dlgConfig;

    int m_nRunState;           // 1 = not paused, 0 = paused
    int m_nPlayImage;          // toolbar image of the play picture (bitmap 135)
    int m_nPauseImage;         // toolbar image of the pause picture (bitmap 134)
    int m_nPauseButtonIndex;   // position of the pause/resume button (-1: not found yet)
    UINT m_nPauseButtonStyle;  // its style, as the toolbar reports it
    UINT m_nPauseButtonID;     // its command id, as the toolbar reports it

    // Shows the run state on the pause/resume button: the play picture while
    // paused, the pause picture otherwise.
    void ShowRunState();

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    ~CMainFrame() override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnClose();

    DECLARE_MESSAGE_MAP()
};
