// The panel that the main frame's docking bar hosts: an empty child dialog
// of template IDD_CONFIG_PANEL. It keeps no data of its own.
#pragma once

#include "classlib.h"
#include "resource.h"

class CConfigDialog : public CDialog {
    DECLARE_DYNAMIC(CConfigDialog)

public:
    explicit CConfigDialog(CWnd* pParent = nullptr);
    ~CConfigDialog() override;

    enum { IDD = IDD_CONFIG_PANEL };

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
