// The progress dialog of a run: one bar, 0 to 100 percent. Modeless; the
// view creates its window once, hidden, and shows and hides it from then on.
#pragma once

#include <atomic>

#include "classlib.h"
#include "resource.h"

class CDialogProc : public CDialog {
    DECLARE_DYNAMIC(CDialogProc)

public:
    explicit CDialogProc(CWnd* pParent = nullptr);
    ~CDialogProc() override;

    enum { IDD = IDD_PROGRESS };

    CProgressCtrl m_ctrlProgress;  // the bar, control 1016, range 0 to 100
    // 1 from a showing by the view until the dialog is hidden again, else 0.
    // The worker clears it at the end of a run while the window thread may
    // read it: every read and write is whole.
    std::atomic<int> m_bShown;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter and Escape hide the dialog as its close box does; the window is
    // never ended, since it is shown again by the next run.
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnClose();

    DECLARE_MESSAGE_MAP()

private:
    void Hide();
};
