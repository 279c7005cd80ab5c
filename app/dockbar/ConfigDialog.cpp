/*
 * Implements the panel with framework defaults only: initialisation, horizontal scrolling and
 * sizing pass to the base dialog or default handling, and no controls are exchanged.
 */
#include "app/dockbar/ConfigDialog.h"

IMPLEMENT_DYNAMIC(CConfigDialog, CDialog)

CConfigDialog::CConfigDialog(CWnd* pParent) : CDialog(CConfigDialog::IDD, pParent) {}

CConfigDialog::~CConfigDialog() {}

BEGIN_MESSAGE_MAP(CConfigDialog, CDialog)
ON_WM_HSCROLL()
ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CConfigDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // Returning TRUE lets Windows give the focus to the panel's first control.
    return TRUE;
}

void CConfigDialog::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    CDialog::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CConfigDialog::OnSize(UINT nType, int cx, int cy) {
    (void)nType;
    (void)cx;
    (void)cy;
    Default();
}
