// The settings dialog of a run: magnification, sharpness, speed first,
// whether to write an output file, and its path. Modal; its values live in
// the members, so each showing offers the choices last confirmed.
#pragma once

#include "classlib.h"
#include "resource.h"

class CDialogSetting : public CDialog {
    DECLARE_DYNAMIC(CDialogSetting)

public:
    explicit CDialogSetting(CWnd* pParent = nullptr);
    ~CDialogSetting() override;

    enum { IDD = IDD_SETTING };

    int m_nMagnification;     // selected radio: 0 for x 2, 1 for x 4, -1 for none
    CString m_strOutputFile;  // path of the output AVI file
    int m_nSharpness;         // slider position, 0 to 100
    BOOL m_bSpeedFirst;       // the "Speed first" check box
    BOOL m_bSaveOutput;       // the "Output file:" check box

    // Whether a run can write an output file at this path: the Win32 side
    // works with paths shorter than MAX_PATH, and the host's file systems
    // hold folder and file names of at most 255 characters.
    static BOOL IsUsableOutputPath(const CString& path);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnBrowseOutputFile();

    DECLARE_MESSAGE_MAP()
};
