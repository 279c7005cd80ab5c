#include "app/shell/Qel.h"

#include <new>

#include "app/shell/AboutDlg.h"
#include "app/shell/MainFrm.h"
#include "app/shell/QelDoc.h"
#include "app/view/QelView.h"

BEGIN_MESSAGE_MAP(CQelApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
ON_COMMAND(ID_FILE_PRINT_SETUP, CWinApp::OnFilePrintSetup)
END_MESSAGE_MAP()

// The one application object; the framework takes the name "Zarn" from the
// string table.
CQelApp theApp;

CQelApp::CQelApp() {}

CQelApp::~CQelApp() {}

BOOL CQelApp::InitInstance() {
    InitCommonControls();

    CWinApp::InitInstance();

    if (!AfxOleInit()) {
        AfxMessageBox(IDP_OLE_INIT_FAILED, MB_OK);
        return FALSE;
    }
    AfxEnableControlContainer();

    SetRegistryKey("Local AppWizard-Generated Applications");
    LoadStdProfileSettings(4);

    CSingleDocTemplate* pDocTemplate = new (std::nothrow)
        CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CQelDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CQelView));
    if (!pDocTemplate) return FALSE;
    AddDocTemplate(pDocTemplate);

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);

    m_nCmdShow = SW_SHOWMAXIMIZED;
    if (!ProcessShellCommand(cmdInfo)) return FALSE;
    // Some switches (/dde) are carried out without a main window; there is
    // then nothing to show, and start-up ends here.
    if (m_pMainWnd == nullptr) return FALSE;

    m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

void CQelApp::OnAppAbout() {
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
