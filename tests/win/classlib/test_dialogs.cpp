// Dialogs on real windows: modal dialogs answered by a driver thread (the
// owner is disabled, the dialog's own loop dispatches, OK saves and
// validates, Escape and the close box cancel), a failed validation that
// keeps the dialog open, data exchange in both directions for each kind,
// modeless and child dialogs dispatching through their message maps, and
// in-memory templates.
#include "platform/classlib/classlib.h"

#include <climits>
#include <string>

#include "tests/support/wincheck.h"
#include "tests/support/winui.h"
#include "tests/win/classlib/dialog_test_ids.h"

using namespace winui;

namespace {

// ---- The dialogs under test

class CTestSettings : public CDialog {
public:
    // The parent passed here is the window that `modalOkSavesAndValidates` expects to be disabled
    // while `DoModal` runs and enabled again afterwards.
    explicit CTestSettings(CWnd* pParent = nullptr) : CDialog(IDD_TEST_SETTINGS, pParent) {}
    // Holds the radio group's index as `DDX_Radio` exchanges it: 0 for `IDC_T_RADIO_A`, 1 for
    // `IDC_T_RADIO_B`, and -1 when no button is checked, as `radioAndSliderExchange` checks in
    // both directions.
    int m_nMagnification = 0;
    CString m_strOutputFile;
    // Starts at 50 so the first showing puts the slider at 50; `DDV_MinMaxInt` below holds it to
    // 0..100 on every save.
    int m_nSharpness = 50;
    BOOL m_bSpeedFirst = FALSE;
    // Starts TRUE so its box shows checked; no test touches that box, so after OK it must still be
    // TRUE.
    BOOL m_bSaveOutput = TRUE;
    // Counts `OnBrowse` calls, which proves the `BN_CLICKED` from `IDC_T_BROWSE` went through the
    // message map.
    int m_nBrowseClicks = 0;

    // The order of the calls is the order of the exchange. On a save, a slider value outside
    // 0..100 fails the check right after the slider, so the two check boxes after it are not saved
    // on that pass.
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Radio(pDX, IDC_T_RADIO_A, m_nMagnification);
        DDX_Text(pDX, IDC_T_PATH, m_strOutputFile);
        DDX_Slider(pDX, IDC_T_SLIDER, m_nSharpness);
        // Runs only on a save. A failure shows "Please enter an integer between 0 and 100." and
        // leaves the dialog open, as `modalValidationFailureKeepsDialogOpen` checks.
        DDV_MinMaxInt(pDX, m_nSharpness, 0, 100);
        DDX_Check(pDX, IDC_T_CHECK_FAST, m_bSpeedFirst);
        DDX_Check(pDX, IDC_T_CHECK_SAVE, m_bSaveOutput);
    }

    // Saves, overwrites the path, then loads. The user's other choices, such as radio B, are
    // therefore in the members and survive into the reload, and they stay in the members even if
    // the dialog is later cancelled.
    afx_msg void OnBrowse() {
        ++m_nBrowseClicks;
        // Must come before the assignment: a load without this save would put the controls back to
        // whatever the members held when the dialog opened.
        UpdateData(TRUE);
        m_strOutputFile = "C:\\chosen\\out.avi";
        // Pushes the new path, and the choices just saved, back into the controls;
        // `modalCancelPaths` waits for this text in the edit.
        UpdateData(FALSE);
    }

    DECLARE_MESSAGE_MAP()
};

// Routes the button `IDC_T_BROWSE` to `OnBrowse`; only this one command is mapped, and everything
// else goes to `CDialog`'s map.
BEGIN_MESSAGE_MAP(CTestSettings, CDialog)
ON_BN_CLICKED(IDC_T_BROWSE, OnBrowse)
END_MESSAGE_MAP()

class CTestNumbers : public CDialog {
public:
    // Built without a parent because it is only created modeless by `dataExchangeBothWays`.
    CTestNumbers() : CDialog(IDD_TEST_NUMBERS) {}
    int m_nFirst = 0;
    CString m_strSecond;
    // Exchanged with a check box: 0 is unchecked, 1 is checked and 2 is indeterminate, as
    // `dataExchangeBothWays` checks both ways.
    int m_nMaybe = 0;
    // Bounds that `DoDataExchange` hands to `DDV_MinMaxInt`; the tests widen them to
    // `INT_MIN`..`INT_MAX` to test parsing alone, then narrow them to 0..10 to test validation.
    int m_nLow = 0, m_nHigh = 10;

    // No base call. The order is: first field, its range check, second field, tri-state box. A
    // failed parse or range check on the first field leaves `m_strSecond` and `m_nMaybe` as they
    // were.
    void DoDataExchange(CDataExchange* pDX) override {
        // On a save the text must be a decimal integer: surrounding spaces pass ("  -5 " gives
        // -5); empty text, trailing letters, "1.5" and anything past `INT_MAX` fail with "Please
        // enter an integer.".
        DDX_Text(pDX, IDC_T_FIRST, m_nFirst);
        DDV_MinMaxInt(pDX, m_nFirst, m_nLow, m_nHigh);
        DDX_Text(pDX, IDC_T_SECOND, m_strSecond);
        DDX_Check(pDX, IDC_T_TRISTATE, m_nMaybe);
    }
};

// A modeless dialog whose counters let `modelessDialog` see which handlers ran and how often.
class CTestProgress : public CDialog {
public:
    CTestProgress() : CDialog(IDD_TEST_PROGRESS) {}
    // Bound to the `IDC_T_PROGRESS` control by `DDX_Control`, so the window maps back to this
    // member and is destroyed along with the dialog.
    CProgressCtrl m_ctrlProgress;
    // Set by the test when it shows the dialog and cleared by `OnClose`, which lets the test see
    // the handler's side effect.
    int m_bShown = 0;
    int m_nInits = 0, m_nCloses = 0, m_nPings = 0;

    // Counts calls so the test can see that `Create` ran it exactly once.
    BOOL OnInitDialog() override {
        ++m_nInits;
        return CDialog::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_T_PROGRESS, m_ctrlProgress);
    }
    // Replaces the default close without calling the base: the window is only hidden, so after
    // `WM_CLOSE` it still exists and can be shown again.
    afx_msg void OnClose() {
        ++m_nCloses;
        ShowWindow(SW_HIDE);
        m_bShown = 0;
    }
    // Counts clicks on `IDC_T_PING` delivered through the map.
    afx_msg void OnPing() { ++m_nPings; }

    DECLARE_MESSAGE_MAP()
};

// `WM_CLOSE` goes to `OnClose`, and `IDC_T_PING`'s click to `OnPing`.
BEGIN_MESSAGE_MAP(CTestProgress, CDialog)
ON_WM_CLOSE()
ON_BN_CLICKED(IDC_T_PING, OnPing)
END_MESSAGE_MAP()

class CTestPanel : public CDialog {
public:
    // Its template is a visible child, so `Create` with a parent places it inside that window.
    CTestPanel() : CDialog(IDD_TEST_PANEL) {}
    int m_nSizes = 0;
    int m_cx = 0, m_cy = 0;
    // Calls the base first, then records the latest client size; `m_nSizes` may count more than
    // one `WM_SIZE`, so the test only requires at least one.
    afx_msg void OnSize(UINT nType, int cx, int cy) {
        CDialog::OnSize(nType, cx, cy);
        ++m_nSizes;
        m_cx = cx;
        m_cy = cy;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestPanel, CDialog)
ON_WM_SIZE()
END_MESSAGE_MAP()

// Ends itself from OnInitDialog, before it is ever shown.
class CEndsAtOnce : public CDialog {
public:
    // Borrows the numbers template; only its behaviour during initialisation matters.
    CEndsAtOnce() : CDialog(IDD_TEST_NUMBERS) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // Ending from inside `OnInitDialog` makes `DoModal` return 7 without waiting for input, so
        // the test calls `DoModal` directly with no driver.
        EndDialog(7);
        return TRUE;
    }
};

// Destroys its own window when asked, as a parent's destruction would.
const UINT WM_TEST_DESTROY = WM_APP + 5;
// Lets a driver destroy the dialog from inside its own message handling while `DoModal` is
// running, as a parent's destruction would.
class CDestroyedFromOutside : public CDialog {
public:
    CDestroyedFromOutside() : CDialog(IDD_TEST_NUMBERS) {}
    // `DestroyWindow` here ends the modal loop with no `EndDialog`; the test expects `DoModal` to
    // return -1 and the object to hold no window.
    afx_msg LRESULT OnKill(WPARAM, LPARAM) {
        DestroyWindow();
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDestroyedFromOutside, CDialog)
ON_MESSAGE(WM_TEST_DESTROY, OnKill)
END_MESSAGE_MAP()

// ---- A plain top-level window to own the modal dialogs

LONG g_hostPings = 0;
// A private message posted to the host; counting it proves that a dialog's modal loop dispatches
// messages for other windows.
const UINT WM_HOST_PING = WM_APP + 1;

// Counts `WM_HOST_PING` and leaves every other message to `DefWindowProcA`.
LRESULT CALLBACK hostProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_HOST_PING) {
        ++g_hostPings;
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

// Runs the messages already queued, as an application's loop does,
// giving a modeless dialog its keyboard handling.
void pump(CDialog* pDlg = nullptr) {
    // Drains the queue three times, sleeping 10 between rounds, so messages produced while
    // handling earlier ones, such as the command a posted `BM_CLICK` raises, are also delivered.
    MSG msg;
    for (int round = 0; round < 3; ++round) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A true return from `PreTranslateMessage` means the dialog consumed the message (for
            // example Escape), so it must not be dispatched again. `GetSafeHwnd` skips this once
            // the dialog has no window.
            if (pDlg && pDlg->GetSafeHwnd() && pDlg->PreTranslateMessage(&msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    }
}

// ---- Modal dialogs

void modalOkSavesAndValidates(HWND host) {
    // The host becomes the owner that the modal run must disable.
    CTestSettings dlg(CWnd::FromHandle(host));
    dlg.m_strOutputFile = "C:\\clips\\a_output.avi";
    // Reset so the check after the run counts only the ping posted during this dialog.
    g_hostPings = 0;

    // Filled by the driver and read only after `RunModal` returns; the -1 and `TRUE` starting
    // values make a value that was never read fail its check.
    struct Seen {
        HWND dlg = nullptr;
        BOOL ownerEnabled = TRUE;
        int radioA = -1, radioB = -1, slider = -1, fast = -1, save = -1;
        std::string path;
    } seen;
    // The first lambda runs `DoModal` and the second answers the dialog; the result is `DoModal`'s
    // return value.
    INT_PTR result =
        RunModal([&] { return dlg.DoModal(); },
                 [&] {
                     // Finds the dialog by its caption; on null the driver gives up and the checks
                     // below report the failure.
                     seen.dlg = WaitDialog("Test Setting");
                     if (!seen.dlg) return;
                     // Read while the dialog is up; a modal run must have disabled its owner.
                     seen.ownerEnabled = IsWindowEnabled(host);
                     seen.radioA = (int)Send(GetDlgItem(seen.dlg, IDC_T_RADIO_A), BM_GETCHECK);
                     seen.radioB = (int)Send(GetDlgItem(seen.dlg, IDC_T_RADIO_B), BM_GETCHECK);
                     seen.slider = (int)Send(GetDlgItem(seen.dlg, IDC_T_SLIDER), TBM_GETPOS);
                     seen.fast = (int)Send(GetDlgItem(seen.dlg, IDC_T_CHECK_FAST), BM_GETCHECK);
                     seen.save = (int)Send(GetDlgItem(seen.dlg, IDC_T_CHECK_SAVE), BM_GETCHECK);
                     seen.path = Text(GetDlgItem(seen.dlg, IDC_T_PATH));
                     // The user picks x4, moves the slider, ticks "Speed first".
                     Click(seen.dlg, IDC_T_RADIO_B);
                     // 80 lies inside the slider's range and the member's 0..100, so the save on
                     // OK passes validation.
                     Send(GetDlgItem(seen.dlg, IDC_T_SLIDER), TBM_SETPOS, TRUE, 80);
                     Click(seen.dlg, IDC_T_CHECK_FAST);
                     // Only the dialog's own loop can dispatch this while `DoModal` runs, so
                     // `g_hostPings` becomes 1 only if that loop dispatches for other windows.
                     PostMessageA(host, WM_HOST_PING, 0, 0);
                     // Waits until the box is really checked, so the save on OK sees
                     // `m_bSpeedFirst` as TRUE.
                     WaitFor([&] { return Send(GetDlgItem(seen.dlg, IDC_T_CHECK_FAST), BM_GETCHECK) == BST_CHECKED; });
                     // OK saves every control into the members, validates, and ends with `IDOK`.
                     Click(seen.dlg, IDOK);
                     // Waits until the dialog's window is destroyed before the driver returns.
                     WaitGone(seen.dlg);
                 });

    ZCHECK(seen.dlg != nullptr, "the modal dialog appears");
    ZCHECK(!seen.ownerEnabled, "its owner is disabled while it runs");
    // `m_nMagnification` starts at 0, so the first showing must check button A and leave B
    // unchecked.
    ZCHECK_EQ(1, seen.radioA, "the first showing selects the radio of index 0");
    ZCHECK_EQ(0, seen.radioB, "and not the other");
    ZCHECK_EQ(50, seen.slider, "the slider shows the member's 50");
    ZCHECK_EQ(0, seen.fast, "an unset check box is unchecked");
    ZCHECK_EQ(1, seen.save, "a set one is checked");
    ZCHECK_EQ(std::string("C:\\clips\\a_output.avi"), seen.path, "the edit shows the preset path");

    ZCHECK_EQ((INT_PTR)IDOK, result, "OK ends the dialog with IDOK");
    ZCHECK_EQ(1, dlg.m_nMagnification, "the radio choice is saved as its index");
    ZCHECK_EQ(80, dlg.m_nSharpness, "the slider position is saved");
    ZCHECK_EQ(TRUE, dlg.m_bSpeedFirst, "the ticked box is saved");
    ZCHECK_EQ(TRUE, dlg.m_bSaveOutput, "the untouched box keeps its value");
    ZCHECK_EQ(std::string("C:\\clips\\a_output.avi"), std::string((const char*)dlg.m_strOutputFile),
              "the path is saved unchanged");
    ZCHECK(IsWindowEnabled(host), "the owner is enabled again afterwards");
    // Exactly one ping was posted, so exactly one dispatch is expected.
    ZCHECK_EQ(1L, g_hostPings, "the dialog's loop dispatched a message to another window");
    // Both checks are needed: the object must let go of its handle, and the window must no longer
    // exist.
    ZCHECK(dlg.GetSafeHwnd() == nullptr, "the dialog window is gone when DoModal returns");
    ZCHECK(seen.dlg && !IsWindow(seen.dlg), "and destroyed, not only hidden");
}

// Reuses one dialog object for two runs to show that a cancel keeps what earlier saves stored and
// that the next showing loads from the members.
void modalCancelPaths(HWND host) {
    CTestSettings dlg(CWnd::FromHandle(host));
    dlg.m_strOutputFile = "C:\\clips\\b_output.avi";

    // "..." saves the controls, stores a path and loads them back; Escape
    // then cancels without a further save.
    std::string pathAfterBrowse;
    // -1 marks "never read".
    int radioBAfterBrowse = -1;
    INT_PTR result =
        RunModal([&] { return dlg.DoModal(); },
                 [&] {
                     HWND d = WaitDialog("Test Setting");
                     if (!d) return;
                     // Radio B must be checked before the browse, because `OnBrowse`'s save is
                     // what stores index 1 in `m_nMagnification`.
                     Click(d, IDC_T_RADIO_B);
                     WaitFor([&] { return Send(GetDlgItem(d, IDC_T_RADIO_B), BM_GETCHECK) == BST_CHECKED; });
                     // The handler saves (radio index becomes 1), sets the path, then loads it
                     // back into the edit.
                     Click(d, IDC_T_BROWSE);
                     // The edit shows the new path only after `OnBrowse`'s load has run, so this
                     // also waits for the handler.
                     WaitFor([&] { return Text(GetDlgItem(d, IDC_T_PATH)) == "C:\\chosen\\out.avi"; });
                     pathAfterBrowse = Text(GetDlgItem(d, IDC_T_PATH));
                     radioBAfterBrowse = (int)Send(GetDlgItem(d, IDC_T_RADIO_B), BM_GETCHECK);
                     Click(d, IDC_T_CHECK_FAST);  // changed after the browse, then cancelled
                     WaitFor([&] { return Send(GetDlgItem(d, IDC_T_CHECK_FAST), BM_GETCHECK) == BST_CHECKED; });
                     // Escape ends with `IDCANCEL` and does no save, so the check box ticked after
                     // the browse never reaches `m_bSpeedFirst`.
                     PostKey(VK_ESCAPE, d);
                     WaitGone(d);
                 });
    ZCHECK_EQ((INT_PTR)IDCANCEL, result, "Escape ends the dialog with IDCANCEL");
    ZCHECK_EQ(1, dlg.m_nBrowseClicks, "the button reached its handler through the message map");
    ZCHECK_EQ(std::string("C:\\chosen\\out.avi"), pathAfterBrowse, "loading after the browse shows the new path");
    ZCHECK_EQ(1, radioBAfterBrowse, "and keeps the radio the user chose");
    // The cancel does not undo the browse's earlier save, so index 1 stays in the member.
    ZCHECK_EQ(1, dlg.m_nMagnification, "the browse's save stays in the members after a cancel");
    ZCHECK_EQ(std::string("C:\\chosen\\out.avi"), std::string((const char*)dlg.m_strOutputFile),
              "and so does the chosen path");
    ZCHECK_EQ(FALSE, dlg.m_bSpeedFirst, "a change after the last save is dropped by the cancel");

    // The same object shows the saved state again; the close box cancels.
    int radioBNext = -1;
    // The same object loads from its members, so radio B, saved by the browse, is checked this
    // time.
    result = RunModal([&] { return dlg.DoModal(); },
                      [&] {
                          HWND d = WaitDialog("Test Setting");
                          if (!d) return;
                          radioBNext = (int)Send(GetDlgItem(d, IDC_T_RADIO_B), BM_GETCHECK);
                          // `SC_CLOSE` is what the close box sends; it cancels like Escape.
                          PostMessageA(d, WM_SYSCOMMAND, SC_CLOSE, 0);
                          WaitGone(d);
                      });
    ZCHECK_EQ(1, radioBNext, "the next showing of the same object starts from its members");
    ZCHECK_EQ((INT_PTR)IDCANCEL, result, "the close box ends the dialog with IDCANCEL");
    ZCHECK(IsWindowEnabled(host), "the owner is enabled again");
}

// Forces a save that fails `DDV_MinMaxInt` and checks that the dialog stays modal and open until a
// valid value is given.
void modalValidationFailureKeepsDialogOpen(HWND host) {
    CTestSettings dlg(CWnd::FromHandle(host));
    struct Seen {
        HWND dlg = nullptr, slider = nullptr, box = nullptr;
        std::string boxText;
        BOOL dialogStillShown = FALSE, ownerEnabled = TRUE;
        HWND focusAfter = nullptr;
    } seen;
    INT_PTR result = RunModal([&] { return dlg.DoModal(); },
                              [&] {
                                  seen.dlg = WaitDialog("Test Setting");
                                  if (!seen.dlg) return;
                                  seen.slider = GetDlgItem(seen.dlg, IDC_T_SLIDER);
                                  // A slider with a wider range than the member allows.
                                  Send(seen.slider, TBM_SETRANGEMAX, TRUE, 200);
                                  // 150 fits the slider's widened range, so the control keeps it,
                                  // but it fails the member's 0..100 check.
                                  Send(seen.slider, TBM_SETPOS, TRUE, 150);
                                  // OK saves the slider, and the range check fails and raises a
                                  // message box owned by the dialog instead of ending it.
                                  Click(seen.dlg, IDOK);
                                  // The box is found as a window owned by the dialog; without it
                                  // the driver stops here.
                                  seen.box = WaitOwnedDialog(seen.dlg);
                                  if (!seen.box) return;
                                  seen.boxText = StaticTexts(seen.box);
                                  seen.dialogStillShown = IsWindowVisible(seen.dlg);
                                  seen.ownerEnabled = IsWindowEnabled(host);
                                  // Answers the box as pressing its OK button would.
                                  PostMessageA(seen.box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                                               (LPARAM)GetDlgItem(seen.box, IDOK));
                                  WaitGone(seen.box);
                                  // After the box closes, the focus moves to the control that
                                  // failed; the wait allows up to 3000.
                                  WaitFor([&] { return FocusOf(seen.dlg) == seen.slider; }, 3000);
                                  seen.focusAfter = FocusOf(seen.dlg);
                                  // 60 is in range, so the next OK passes validation, saves 60 and
                                  // ends with `IDOK`.
                                  Send(seen.slider, TBM_SETPOS, TRUE, 60);
                                  Click(seen.dlg, IDOK);
                                  WaitGone(seen.dlg);
                              });
    ZCHECK(seen.box != nullptr, "a value out of range shows a message box over the dialog");
    ZCHECK_EQ(std::string("Please enter an integer between 0 and 100."), seen.boxText, "with the range message");
    ZCHECK(seen.dialogStillShown, "the dialog stays open");
    ZCHECK(!seen.ownerEnabled, "and still modal");
    ZCHECK(seen.focusAfter == seen.slider, "the focus goes to the offending control");
    ZCHECK_EQ((INT_PTR)IDOK, result, "a valid value then closes it with IDOK");
    ZCHECK_EQ(60, dlg.m_nSharpness, "and saves it");
}

// Builds a dialog template word by word in a buffer, runs it modal, then covers an early
// `EndDialog`, a destroyed modal window and a missing resource.
void modalFromMemoryAndEdgeCases() {
    // An in-memory template: caption, one static text and a default OK
    // button; Enter presses the default button.
    alignas(4) WORD buf[512] = {};
    // Write cursor in WORD units; every field appended below advances it.
    WORD* p = buf;
    // Widens each byte of an ASCII string to one UTF-16 word and adds a 0 terminator; "OK" takes
    // three words. The `unsigned char` cast keeps bytes above 127 from sign-extending.
    auto words = [&](const char* s) {
        while (*s) *p++ = (WORD)(unsigned char)*s++;
        *p++ = 0;
    };
    // Each item template must start on a 4-byte boundary. `buf` is 4-aligned and `p` moves in
    // 2-byte steps, so at most one word of padding is needed; an offset of 42 gives 42 & 3 = 2 and
    // moves to 44.
    auto align = [&] {
        if ((reinterpret_cast<ULONG_PTR>(p) - reinterpret_cast<ULONG_PTR>(buf)) & 3) ++p;
    };
    // The header sits at the start of `buf`, so the offsets `align` computes are measured from the
    // header.
    DLGTEMPLATE* t = reinterpret_cast<DLGTEMPLATE*>(p);
    // `DS_SETFONT` means a point size and a typeface must follow the caption, which the next lines
    // write.
    t->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    // Must equal the number of item templates written below, which is two.
    t->cdit = 2;
    t->cx = 120;
    t->cy = 60;
    // After the fixed header come the variable parts: menu, window class, caption, then the font.
    p = reinterpret_cast<WORD*>(t + 1);
    *p++ = 0;  // no menu
    *p++ = 0;  // standard class
    // `WaitDialog` looks for this caption.
    words("Memory Dialog");
    *p++ = 8;
    // Typeface name, following the point size written just before it.
    words("MS Shell Dlg");
    struct Item {
        DWORD style;
        short x, y, cx, cy;
        WORD id;
        WORD cls;
        const char* text;
    };
    // A static label and a default push button with id `IDOK`, so Enter ends the dialog with
    // `IDOK`.
    Item items[] = {
        {WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 100, 10, 0xFFFF, 0x0082, "Built in memory"},
        {WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 35, 35, 50, 14, IDOK, 0x0080, "OK"},
    };
    for (auto& it : items) {
        // Pads before each item so its `DLGITEMTEMPLATE` lands on a 4-byte boundary.
        align();
        DLGITEMTEMPLATE* di = reinterpret_cast<DLGITEMTEMPLATE*>(p);
        di->style = it.style;
        di->x = it.x;
        di->y = it.y;
        di->cx = it.cx;
        di->cy = it.cy;
        di->id = it.id;
        // After the fixed item fields: a class given as 0xFFFF plus an ordinal, then the title,
        // then a creation-data count.
        p = reinterpret_cast<WORD*>(di + 1);
        *p++ = 0xFFFF;
        *p++ = it.cls;
        words(it.text);
        *p++ = 0;  // no creation data
    }

    // A plain `CDialog` with no resource id; the template comes only from `InitModalIndirect`.
    CDialog mem;
    // `buf` stays in scope until after `DoModal` below, so the template remains valid throughout
    // the run.
    ZCHECK(mem.InitModalIndirect(reinterpret_cast<LPCDLGTEMPLATEA>(buf)), "an in-memory template is accepted");
    std::string label;
    INT_PTR result = RunModal([&] { return mem.DoModal(); },
                              [&] {
                                  HWND d = WaitDialog("Memory Dialog");
                                  if (!d) return;
                                  label = StaticTexts(d);
                                  // Enter presses the default button, which ends the dialog with
                                  // `IDOK`.
                                  PostKey(VK_RETURN, d);
                                  WaitGone(d);
                              });
    ZCHECK_EQ(std::string("Built in memory"), label, "the dialog shows the template's controls");
    ZCHECK_EQ((INT_PTR)IDOK, result, "Enter presses the default button");

    CEndsAtOnce early;
    // No driver is needed, because the dialog ends itself during initialisation.
    ZCHECK_EQ((INT_PTR)7, early.DoModal(), "EndDialog in OnInitDialog ends the dialog before it runs");

    CDestroyedFromOutside gone;
    // The driver only posts the private message; the dialog destroys itself while handling it.
    INT_PTR ended = RunModal([&] { return gone.DoModal(); },
                             [] {
                                 HWND d = WaitDialog("Test Numbers");
                                 if (d) PostMessageA(d, WM_TEST_DESTROY, 0, 0);
                             });
    // A modal dialog whose window was destroyed without `EndDialog` returns -1.
    ZCHECK_EQ((INT_PTR)-1, ended, "a modal dialog whose window is destroyed ends with -1");
    ZCHECK(gone.GetSafeHwnd() == nullptr, "and its object holds no window");

    // 4242 names no template in the program, so both ways of creating it fail.
    CDialog missing(4242u);
    ZCHECK_EQ((INT_PTR)-1, missing.DoModal(), "a template that does not exist gives -1");
    ZCHECK(!missing.Create(4242u), "and cannot be created modeless");
}

// ---- Data exchange in both directions (on a hidden modeless dialog)

void dataExchangeBothWays() {
    // Exercises the integer, string and tri-state exchanges one at a time on a modeless dialog,
    // whose message boxes are answered by `answers`.
    CTestNumbers dlg;
    ZCHECK(dlg.Create(IDD_TEST_NUMBERS), "the numbers dialog is created");
    HWND h = dlg.GetSafeHwnd();
    HWND first = GetDlgItem(h, IDC_T_FIRST), second = GetDlgItem(h, IDC_T_SECOND);
    HWND maybe = GetDlgItem(h, IDC_T_TRISTATE);

    // Loading: members to controls.
    struct Load {
        int value;
        const char* text;
    };
    // The extremes check that decimal formatting holds at both ends of `int`, including the minus
    // sign of `INT_MIN`.
    Load loads[] = {{0, "0"}, {-42, "-42"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    // The widest bounds let every value that parses pass `DDV_MinMaxInt`, so the save table below
    // tests parsing alone.
    dlg.m_nLow = INT_MIN;
    dlg.m_nHigh = INT_MAX;
    for (auto& l : loads) {
        dlg.m_nFirst = l.value;
        ZCHECK(dlg.UpdateData(FALSE), "loading succeeds");
        ZCHECK_EQ(std::string(l.text), Text(first), "an int member is shown in decimal");
    }
    dlg.m_strSecond = "some text";
    // 2 is the indeterminate state of the tri-state box.
    dlg.m_nMaybe = 2;
    dlg.UpdateData(FALSE);
    ZCHECK_EQ(std::string("some text"), Text(second), "a string member is shown as it is");
    ZCHECK_EQ((LRESULT)BST_INDETERMINATE, SendMessageA(maybe, BM_GETCHECK, 0, 0),
              "a check value of 2 is indeterminate");

    // Saving: controls to members, and the failures that stop the exchange.
    BoxAnswerer answers(h);
    struct Save {
        const char* text;
        bool ok;
        int value;
        const char* message;
    };
    Save saves[] = {
        {"17", true, 17, nullptr},
        {"  -5 ", true, -5, nullptr},
        {"2147483647", true, INT_MAX, nullptr},
        {"abc", false, 0, "Please enter an integer."},
        {"12x", false, 0, "Please enter an integer."},
        {"", false, 0, "Please enter an integer."},
        {"2147483648", false, 0, "Please enter an integer."},
        {"1.5", false, 0, "Please enter an integer."},
    };
    // Number of failed saves so far; `texts[boxes - 1]` is the text of the latest box.
    size_t boxes = 0;
    for (auto& s : saves) {
        // Any value other than the row's expected one, so a successful parse is seen replacing it.
        dlg.m_nFirst = 12345;
        SetWindowTextA(first, s.text);
        BOOL ok = dlg.UpdateData(TRUE);
        std::string what = std::string("saving \"") + s.text + "\"";
        ZCHECK_EQ(s.ok, (bool)ok, what + " succeeds or fails");
        if (s.ok) ZCHECK_EQ(s.value, dlg.m_nFirst, what + " gives the number");
        if (!s.ok) {
            ++boxes;
            // Waits, up to 5000, until the box for this failure has been answered and recorded.
            WaitFor([&] { return answers.Texts().size() >= boxes; }, 5000);
            auto texts = answers.Texts();
            ZCHECK(texts.size() >= boxes && texts[boxes - 1] == s.message, what + " shows the parse message");
            // After a failure the edit gets the focus with all its text selected: for "abc" the
            // selection is 0..3, and for "" it is 0..0.
            ZCHECK(GetFocus() == first, what + " puts the focus on the edit");
            DWORD b = 0, e = 0;
            SendMessageA(first, EM_GETSEL, (WPARAM)&b, (LPARAM)&e);
            ZCHECK(b == 0 && e == (DWORD)strlen(s.text), what + " selects the edit's text");
        }
    }

    // Exchange order: the first field is saved, then fails validation; the
    // second is never reached.
    dlg.m_nLow = 0;
    dlg.m_nHigh = 10;
    dlg.m_strSecond = "before";
    // "50" parses and is stored in `m_nFirst`, then fails the 0..10 check, so the exchange stops
    // before `m_strSecond`.
    SetWindowTextA(first, "50");
    SetWindowTextA(second, "after");
    ZCHECK(!dlg.UpdateData(TRUE), "a value out of the validated range fails the save");
    // One more box is expected, for the range failure: six in all, five parse failures and this
    // one.
    ++boxes;
    WaitFor([&] { return answers.Texts().size() >= boxes; }, 5000);
    auto texts = answers.Texts();
    ZCHECK(texts.size() >= boxes && texts[boxes - 1] == "Please enter an integer between 0 and 10.",
           "with the range message naming the bounds");
    ZCHECK_EQ(50, dlg.m_nFirst, "fields before the failing check were saved");
    ZCHECK_EQ(std::string("before"), std::string((const char*)dlg.m_strSecond), "fields after it were not");
    ZCHECK(GetFocus() == first, "the focus is on the field that failed");

    // 10 equals `m_nHigh`; the bound is inclusive, so this passes and the exchange reaches the
    // second field and the tri-state box.
    SetWindowTextA(first, "10");
    SendMessageA(maybe, BM_SETCHECK, BST_CHECKED, 0);
    ZCHECK(dlg.UpdateData(TRUE), "a value at the upper bound passes");
    ZCHECK_EQ(std::string("after"), std::string((const char*)dlg.m_strSecond), "and the exchange goes on to the end");
    ZCHECK_EQ(1, dlg.m_nMaybe, "a checked box saves 1");

    // Loading never validates: an out-of-range member is shown as it is.
    dlg.m_nFirst = 99;
    ZCHECK(dlg.UpdateData(FALSE), "loading an out-of-range member succeeds");
    ZCHECK_EQ(std::string("99"), Text(first), "and shows it");
    // Stops the answering so the final count is fixed; it must equal `boxes`, so successful saves
    // and loads raised no box.
    answers.Stop();
    ZCHECK_EQ(boxes, answers.Texts().size(), "no message box appears without a failure");
}

void radioAndSliderExchange() {
    CTestSettings dlg;
    ZCHECK(dlg.Create(IDD_TEST_SETTINGS), "the settings dialog is created modeless");
    HWND h = dlg.GetSafeHwnd();
    ZCHECK(!IsWindowVisible(h), "a template without WS_VISIBLE stays hidden");
    HWND a = GetDlgItem(h, IDC_T_RADIO_A), b = GetDlgItem(h, IDC_T_RADIO_B);

    struct Radio {
        int load;
        LRESULT a, b;
    };
    // -1 checks neither button, and saving that state gives -1 back.
    Radio radios[] = {
        {0, BST_CHECKED, BST_UNCHECKED}, {1, BST_UNCHECKED, BST_CHECKED}, {-1, BST_UNCHECKED, BST_UNCHECKED}};
    for (auto& r : radios) {
        dlg.m_nMagnification = r.load;
        dlg.UpdateData(FALSE);
        ZCHECK(SendMessageA(a, BM_GETCHECK, 0, 0) == r.a && SendMessageA(b, BM_GETCHECK, 0, 0) == r.b,
               "loading radio index " + std::to_string(r.load) + " checks exactly that button");
        // 99 is not a valid index, so getting `r.load` back proves the save wrote the member.
        dlg.m_nMagnification = 99;
        dlg.UpdateData(TRUE);
        ZCHECK_EQ(r.load, dlg.m_nMagnification, "saving gives the index back (-1 for none)");
    }

    struct Slide {
        int load;
        int shown;
    };
    // The slider clamps to its range of 0..100: 250 shows as 100 and -3 shows as 0. No validation
    // runs, because this is a load.
    Slide slides[] = {{0, 0}, {100, 100}, {37, 37}, {250, 100}, {-3, 0}};
    for (auto& s : slides) {
        dlg.m_nSharpness = s.load;
        dlg.UpdateData(FALSE);
        ZCHECK_EQ(s.shown, (int)SendMessageA(GetDlgItem(h, IDC_T_SLIDER), TBM_GETPOS, 0, 0),
                  "the slider shows " + std::to_string(s.load) + " within its range");
    }
    dlg.DestroyWindow();
    ZCHECK(!IsWindow(h), "DestroyWindow destroys a modeless dialog");
}

// ---- Modeless and child dialogs

void modelessDialog() {
    // Allocated on the heap so that its `delete` at the end can be checked to destroy the window
    // and its controls.
    CTestProgress* dlg = new CTestProgress;
    ZCHECK(dlg->Create(IDD_TEST_PROGRESS, nullptr), "a modeless dialog is created from its template");
    HWND h = dlg->GetSafeHwnd();
    ZCHECK(h != nullptr && IsWindow(h), "and has its window");
    ZCHECK(!IsWindowVisible(h), "hidden, as its template says");
    ZCHECK_EQ(1, dlg->m_nInits, "OnInitDialog ran once, during Create");
    // The permanent map must return the very object that created the window.
    ZCHECK(CWnd::FromHandlePermanent(h) == dlg, "the window maps to its object");

    HWND bar = GetDlgItem(h, IDC_T_PROGRESS);
    ZCHECK(dlg->m_ctrlProgress.GetSafeHwnd() == bar, "DDX_Control bound the progress bar to its wrapper");
    ZCHECK(CWnd::FromHandlePermanent(bar) == &dlg->m_ctrlProgress, "and the bar maps to the wrapper");
    int lo = -1, hi = -1;
    dlg->m_ctrlProgress.GetRange(lo, hi);
    ZCHECK(lo == 0 && hi == 100, "the bar keeps the control's default range");
    dlg->m_ctrlProgress.SetPos(42);
    ZCHECK_EQ(42, (int)SendMessageA(bar, PBM_GETPOS, 0, 0), "SetPos reaches the control");
    // Set directly on the control, bypassing the wrapper; the control clamps 250 to its maximum of
    // 100, which `GetPos` reads back.
    SendMessageA(bar, PBM_SETPOS, 250, 0);
    ZCHECK_EQ(100, dlg->m_ctrlProgress.GetPos(), "a position above the range shows full");

    dlg->CenterWindow();
    dlg->ShowWindow(SW_SHOW);
    dlg->m_bShown = 1;
    ZCHECK(IsWindowVisible(h), "ShowWindow shows it");
    // `SendMessageA` runs the handler before it returns, so the counters can be checked without
    // pumping.
    SendMessageA(h, WM_CLOSE, 0, 0);
    ZCHECK_EQ(1, dlg->m_nCloses, "WM_CLOSE reaches the handler of the message map");
    ZCHECK(IsWindow(h) && !IsWindowVisible(h), "which hides the window and keeps it");
    ZCHECK_EQ(0, dlg->m_bShown, "and clears the shown flag");

    dlg->ShowWindow(SW_SHOW);
    // Posted, so it is delivered only when `pump` runs.
    PostMessageA(GetDlgItem(h, IDC_T_PING), BM_CLICK, 0, 0);
    pump(dlg);
    ZCHECK_EQ(1, dlg->m_nPings, "a button click in a modeless dialog reaches its handler");

    // Escape is sent to the focused button; `pump` passes it through the dialog's
    // `PreTranslateMessage`. The test expects the dialog to be hidden without a further
    // `WM_CLOSE`, which would have raised `m_nCloses`.
    SetFocus(GetDlgItem(h, IDC_T_PING));
    PostKey(VK_ESCAPE, GetDlgItem(h, IDC_T_PING));
    pump(dlg);
    ZCHECK(IsWindow(h) && !IsWindowVisible(h), "Escape ends the showing of a modeless dialog by hiding it");
    ZCHECK_EQ(1, dlg->m_nCloses, "without the close handler");

    // Deleting the object must take its window and the bound progress bar with it.
    delete dlg;
    ZCHECK(!IsWindow(h), "deleting the object destroys its window");
    ZCHECK(!IsWindow(bar), "and its controls");
}

void childPanel(HWND host) {
    CTestPanel panel;
    CWnd* parent = CWnd::FromHandle(host);
    ZCHECK(panel.Create(IDD_TEST_PANEL, parent), "a child dialog is created in its parent");
    HWND h = panel.GetSafeHwnd();
    ZCHECK(GetParent(h) == host, "as a child of that window");
    ZCHECK((GetWindowLongA(h, GWL_STYLE) & WS_CHILD) != 0, "with the child style of its template");
    ZCHECK(IsWindowVisible(h), "visible, as its template says");
    // `MoveWindow` delivers `WM_SIZE` before it returns, and the panel's client size is expected
    // to be the full 300 by 40.
    panel.MoveWindow(0, 0, 300, 40);
    ZCHECK(panel.m_nSizes >= 1, "WM_SIZE reaches the panel's map");
    ZCHECK(panel.m_cx == 300 && panel.m_cy == 40, "with the new client size");

    // Keys in the panel: navigation stays with the panel, shortcuts go on
    // to the windows above it (the frame's accelerators).
    struct KeyCase {
        UINT msg;
        WPARAM vk;
        bool panelTakesIt;
        const char* what;
    };
    KeyCase keys[] = {
        {WM_KEYDOWN, VK_TAB, true, "Tab is the panel's navigation"},
        {WM_SYSKEYDOWN, 'O', false, "an Alt shortcut passes on"},
        {WM_KEYDOWN, VK_F1, false, "a function key passes on"},
    };
    for (auto& k : keys) {
        // A hand-built key message with a repeat count of 1; it is never posted, only offered to
        // `PreTranslateMessage`.
        MSG m = {h, k.msg, k.vk, 1, 0, {0, 0}};
        // True means the panel consumed the key; false means it goes on to the windows above.
        ZCHECK_EQ(k.panelTakesIt, (bool)panel.PreTranslateMessage(&m), k.what);
    }
    panel.DestroyWindow();
    ZCHECK(!IsWindow(h), "the panel is destroyed");
}

// String resources of the program's module.
void stringResources() {
    CString s;
    ZCHECK(s.LoadString(IDS_T_GREETING), "LoadString finds a string of the program");
    ZCHECK_EQ(std::string("Frames done: %d of %d"), std::string((const char*)s), "with its text");
    CString f;
    // Loads the string by id and formats it printf-style: with 3 and 10 it gives "Frames done: 3
    // of 10".
    f.Format(IDS_T_GREETING, 3, 10);
    ZCHECK_EQ(std::string("Frames done: 3 of 10"), std::string((const char*)f),
              "Format by string id formats that text");
}

}  // namespace

int main() {
    // Registers the common control classes that the templates' slider and progress bar need before
    // any dialog is created.
    InitCommonControls();
    // Top-level owner for the modal dialogs and parent for the child panel; its procedure counts
    // `WM_HOST_PING`.
    HWND host = HostWindow("ClDialogTestHost", RECT{20, 20, 520, 420}, hostProc);
    ZCHECK(host != nullptr, "the host window exists");

    // Each scenario runs in the listed order; the ones taking `host` need the window created
    // above.
    zcheck::Scenario("string resources", stringResources);
    zcheck::Scenario("modal: OK saves and validates", [&] { modalOkSavesAndValidates(host); });
    zcheck::Scenario("modal: the cancel paths", [&] { modalCancelPaths(host); });
    zcheck::Scenario("modal: a failed validation keeps the dialog open",
                     [&] { modalValidationFailureKeepsDialogOpen(host); });
    zcheck::Scenario("modal: in-memory templates and edge cases", modalFromMemoryAndEdgeCases);
    zcheck::Scenario("data exchange in both directions", dataExchangeBothWays);
    zcheck::Scenario("radio and slider exchange", radioAndSliderExchange);
    zcheck::Scenario("modeless dialog", modelessDialog);
    zcheck::Scenario("child panel", [&] { childPanel(host); });

    // Destroyed only after every scenario, since the modal and panel scenarios use it as owner or
    // parent.
    DestroyWindow(host);
    // The summary of all checks becomes the exit status.
    return zcheck_summary();
}
