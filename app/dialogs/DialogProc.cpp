#include "app/dialogs/DialogProc.h"

IMPLEMENT_DYNAMIC(CDialogProc, CDialog)

CDialogProc::CDialogProc(CWnd* pParent) : CDialog(CDialogProc::IDD, pParent), m_bShown(0) {}

CDialogProc::~CDialogProc() {}

void CDialogProc::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PROGRESS_BAR, m_ctrlProgress);
}

BEGIN_MESSAGE_MAP(CDialogProc, CDialog)
ON_WM_CLOSE()
END_MESSAGE_MAP()

void CDialogProc::Hide() {
    ShowWindow(SW_HIDE);
    m_bShown = 0;
}

// The close box only hides the dialog: the window stays for the next run.
void CDialogProc::OnClose() { Hide(); }

void CDialogProc::OnOK() { Hide(); }

void CDialogProc::OnCancel() { Hide(); }
