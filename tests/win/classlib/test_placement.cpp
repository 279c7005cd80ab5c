// Where a dialog first appears: a modal dialog that does not place itself
// is centred over its owner (or the work area when it has none), kept inside
// the work area; a dialog that moves or shows itself in OnInitDialog, and a
// modeless dialog beside an enabled owner, stay where they were put.
#include "classlib.h"
#include "tests/support/wincheck.h"
#include "tests/support/winui.h"

#include <string>

namespace {

const UINT IDD_PLACE = 210;
const UINT WM_TEST_MEASURE = WM_APP + 7;

// The dialog under test: OnInitDialog may move or show it; once its modal
// loop runs it notes where it is and ends.
class CPlaced : public CDialog {
public:
    explicit CPlaced(CWnd* pParent) : CDialog(IDD_PLACE, pParent) {}
    bool m_bMoveTo = false;
    POINT m_ptMoveTo = {0, 0};
    bool m_bShowAtInit = false;
    RECT m_rcSeen = {};

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (m_bMoveTo) SetWindowPos(nullptr, m_ptMoveTo.x, m_ptMoveTo.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        if (m_bShowAtInit) ShowWindow(SW_SHOW);
        PostMessage(WM_TEST_MEASURE);
        return TRUE;
    }
    afx_msg LRESULT OnMeasure(WPARAM, LPARAM) {
        GetWindowRect(&m_rcSeen);
        EndDialog(IDOK);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPlaced, CDialog)
ON_MESSAGE(WM_TEST_MEASURE, OnMeasure)
END_MESSAGE_MAP()

// A plain visible window at x, y of cx x cy pixels, to own the dialogs.
HWND MakeOwner(int x, int y, int cx, int cy) {
    return winui::HostWindow("ClPlacementOwner", RECT{x, y, x + cx, y + cy});
}

enum Expect { kCentredOverOwner, kCentredOnWorkArea, kKeptInWorkArea, kMovedByItself, kNotMoved };

struct ModalCase {
    const char* what;
    bool hasOwner;
    RECT owner;  // x, y, width, height of the owner window
    bool moveTo;
    bool showAtInit;
    Expect expect;
};

void ModalPlacement(const ModalCase& c) {
    const RECT work = winui::WorkArea();
    HWND owner = c.hasOwner ? MakeOwner(c.owner.left, c.owner.top, c.owner.right, c.owner.bottom) : nullptr;
    CPlaced dlg(owner ? CWnd::FromHandle(owner) : nullptr);
    dlg.m_bMoveTo = c.moveTo;
    dlg.m_ptMoveTo = {work.left + 30, work.top + 40};
    dlg.m_bShowAtInit = c.showAtInit;
    ZCHECK_EQ((INT_PTR)IDOK, dlg.DoModal(), std::string(c.what) + ": the dialog runs");
    const RECT& seen = dlg.m_rcSeen;
    RECT ownerRect = {};
    if (owner) GetWindowRect(owner, &ownerRect);
    std::string where = std::string(c.what) + ": at " + winui::RectText(seen) + ", owner " + winui::RectText(ownerRect);
    switch (c.expect) {
        case kCentredOverOwner:
            ZCHECK(winui::CentredOver(seen, ownerRect), where + " is centred over its owner");
            break;
        case kCentredOnWorkArea:
            ZCHECK(winui::CentredOver(seen, work), where + " is centred on the work area");
            break;
        case kKeptInWorkArea:
            ZCHECK(winui::Inside(seen, work), where + " stays inside the work area " + winui::RectText(work));
            ZCHECK(seen.right == work.right && seen.bottom == work.bottom, where + " is pushed to the nearest corner");
            break;
        case kMovedByItself:
            ZCHECK(seen.left == work.left + 30 && seen.top == work.top + 40, where + " keeps the place it chose");
            break;
        case kNotMoved:
            ZCHECK(!winui::CentredOver(seen, ownerRect), where + " is not moved after it showed itself");
            break;
    }
    if (owner) DestroyWindow(owner);
}

void ModelessBesideEnabledOwner() {
    HWND owner = MakeOwner(200, 150, 600, 400);
    CPlaced dlg(CWnd::FromHandle(owner));
    ZCHECK(dlg.Create(IDD_PLACE, CWnd::FromHandle(owner)), "a modeless dialog is created");
    RECT seen = {}, ownerRect = {};
    dlg.GetWindowRect(&seen);
    GetWindowRect(owner, &ownerRect);
    POINT origin = {0, 0};
    ClientToScreen(owner, &origin);
    // The template's origin is the owner's top-left corner.
    ZCHECK(seen.left >= ownerRect.left && seen.left <= origin.x && seen.top >= ownerRect.top && seen.top <= origin.y,
           "a modeless dialog whose owner stays enabled is left where its template puts it: " + winui::RectText(seen));
    ZCHECK(!winui::CentredOver(seen, ownerRect), "it is not centred");
    dlg.DestroyWindow();
    DestroyWindow(owner);
}

}  // namespace

int main() {
    InitCommonControls();
    const RECT work = winui::WorkArea();
    const ModalCase cases[] = {
        {"modal over an owner", true, {200, 150, 600, 400}, false, false, kCentredOverOwner},
        {"modal over a small owner", true, {300, 300, 120, 80}, false, false, kCentredOverOwner},
        {"modal without an owner", false, {}, false, false, kCentredOnWorkArea},
        {"modal over an owner in the corner",
         true,
         {work.right - 60, work.bottom - 40, 400, 300},
         false,
         false,
         kKeptInWorkArea},
        {"modal that moves itself", true, {200, 150, 600, 400}, true, false, kMovedByItself},
        {"modal that shows itself", true, {200, 150, 600, 400}, false, true, kNotMoved},
    };
    for (const ModalCase& c : cases) ModalPlacement(c);
    ModelessBesideEnabledOwner();
    return zcheck_summary();
}
