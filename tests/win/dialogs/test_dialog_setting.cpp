// The settings dialog as File > Open uses it: its template, its first state,
// the data exchange both ways, the "..." button's save dialog, and the
// choices that carry from one showing to the next.
#include "classlib.h"
#include "resource.h"
#include "app/dialogs/DialogSetting.h"
#include "tests/support/wincheck.h"
#include "tests/support/winui.h"

using namespace winui;

static CWinApp theTestApp("Zarn dialog tests");

namespace {

const char* const kPreset1 = "C:\\videos\\walk_output.avi";
const char* const kPreset2 = "C:\\videos\\run_output.avi";
const char* const kPreset3 = "D:\\clips\\swim_output.avi";
const char* const kPreset4 = "C:\\videos\\jump_output.avi";
const char* const kPreset5 = "C:\\videos\\fly_output.avi";

int SliderPos(HWND dlg) { return static_cast<int>(SendDlgItemMessageA(dlg, IDC_SLIDER_SHARPNESS, TBM_GETPOS, 0, 0)); }

void SetSlider(HWND dlg, int pos) { SendDlgItemMessageA(dlg, IDC_SLIDER_SHARPNESS, TBM_SETPOS, TRUE, pos); }

// What the dialog shows, as one line, for comparing states.
std::string Shown(HWND dlg) {
    std::string s;
    s += IsChecked(dlg, IDC_RADIO_X2) ? "x2 " : "";
    s += IsChecked(dlg, IDC_RADIO_X4) ? "x4 " : "";
    s += "sharpness=" + std::to_string(SliderPos(dlg));
    s += IsChecked(dlg, IDC_CHECK_SPEED_FIRST) ? " speed-first" : "";
    s += IsChecked(dlg, IDC_CHECK_OUTPUT_FILE) ? " output" : "";
    s += " path=" + Text(GetDlgItem(dlg, IDC_EDIT_OUTPUT_FILE));
    return s;
}

std::string Members(const CDialogSetting& d) {
    std::string s;
    s += d.m_nMagnification == 0 ? "x2 " : d.m_nMagnification == 1 ? "x4 " : "";
    s += "sharpness=" + std::to_string(d.m_nSharpness);
    s += d.m_bSpeedFirst ? " speed-first" : "";
    s += d.m_bSaveOutput ? " output" : "";
    s += " path=" + std::string(static_cast<const char*>(d.m_strOutputFile));
    return s;
}

// The template, control by control in template (z and tab) order.
struct Control {
    int id;
    const char* cls;
    const char* text;
    int x, y, cx, cy;
    DWORD style;     // these bits are set
    DWORD notStyle;  // these are not
    DWORD typeMask;  // the low style bits that hold the kind, and the kind
    DWORD type;
};

const Control kControls[] = {
    {IDOK, "Button", "OK", 144, 120, 50, 14, WS_TABSTOP | WS_VISIBLE, WS_GROUP, 0x0F, BS_DEFPUSHBUTTON},
    {IDC_RADIO_X2, "Button", "  X  2 ", 25, 19, 34, 10, WS_GROUP | WS_VISIBLE, WS_TABSTOP, 0x0F, BS_AUTORADIOBUTTON},
    {IDC_RADIO_X4, "Button", "  X  4", 25, 31, 32, 10, WS_VISIBLE, WS_TABSTOP | WS_GROUP, 0x0F, BS_AUTORADIOBUTTON},
    {IDC_EDIT_OUTPUT_FILE, "Edit", nullptr, 19, 102, 155, 14, ES_READONLY | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,
     WS_GROUP | WS_DISABLED, 0, 0},
    {IDC_BUTTON_BROWSE, "Button", "...", 175, 102, 18, 14, WS_TABSTOP, WS_GROUP | WS_DISABLED, 0x0F, BS_PUSHBUTTON},
    {0xFFFF, "Button", "Magnification factor", 13, 7, 180, 37, 0, WS_GROUP | WS_TABSTOP, 0x0F, BS_GROUPBOX},
    {IDC_SLIDER_SHARPNESS, "msctls_trackbar32", nullptr, 58, 60, 132, 13, WS_TABSTOP | TBS_BOTH | TBS_NOTICKS,
     WS_GROUP | TBS_VERT, 0, 0},
    {0xFFFF, "Button", "Quality", 13, 51, 180, 37, 0, WS_GROUP | WS_TABSTOP, 0x0F, BS_GROUPBOX},
    {0xFFFF, "Static", "Sharpness:", 20, 62, 41, 11, WS_GROUP, WS_TABSTOP, 0, 0},
    {IDC_CHECK_SPEED_FIRST, "Button", "  Speed first", 20, 75, 56, 8, WS_TABSTOP, WS_GROUP, 0x0F, BS_AUTOCHECKBOX},
    {IDC_CHECK_OUTPUT_FILE, "Button", "Output file:", 20, 93, 50, 8, WS_TABSTOP, WS_GROUP, 0x0F, BS_AUTOCHECKBOX},
};

// The template as the resource holds it: ids, kinds, texts, places in
// dialog units and styles, in template (tab) order.
void CheckTemplateResource() {
    DialogTemplate t = LoadDialogTemplate(IDD_SETTING);
    ZCHECK(t.ok, "template 139 is there, in the extended form");
    if (!t.ok) return;
    ZCHECK_EQ(std::string("Setting"), t.caption, "the caption");
    ZCHECK_EQ(212, t.cx, "212 dialog units wide");
    ZCHECK_EQ(142, t.cy, "142 dialog units high");
    ZCHECK_EQ(8, t.pointSize, "font size 8");
    ZCHECK_EQ(std::string("MS Shell Dlg"), t.font, "font MS Shell Dlg");
    ZCHECK((t.style & (DS_MODALFRAME | WS_CAPTION | WS_SYSMENU | WS_POPUP)) ==
               (DS_MODALFRAME | WS_CAPTION | WS_SYSMENU | WS_POPUP),
           "a modal popup frame with caption and system menu");
    ZCHECK(!(t.style & (WS_THICKFRAME | WS_VISIBLE)), "neither sizable nor visible by itself");

    ZCHECK_EQ(sizeof kControls / sizeof kControls[0], t.items.size(), "eleven controls");
    for (size_t i = 0; i < t.items.size() && i < sizeof kControls / sizeof kControls[0]; ++i) {
        const Control& c = kControls[i];
        const TemplateItem& item = t.items[i];
        const std::string what = "control " + std::to_string(i) + " (" + c.cls + " " + std::to_string(c.id) + ")";
        ZCHECK_EQ(c.id, item.id & 0xFFFF, what + ": id");
        ZCHECK(lstrcmpiA(c.cls, item.cls.c_str()) == 0, what + ": class " + item.cls);
        ZCHECK_EQ(std::string(c.text ? c.text : ""), item.text, what + ": text, blanks included");
        ZCHECK_EQ(c.x, item.x, what + ": x");
        ZCHECK_EQ(c.y, item.y, what + ": y");
        ZCHECK_EQ(c.cx, item.cx, what + ": width");
        ZCHECK_EQ(c.cy, item.cy, what + ": height");
        ZCHECK((item.style & (c.style | WS_CHILD | WS_VISIBLE)) == (c.style | WS_CHILD | WS_VISIBLE),
               what + ": styles set");
        ZCHECK((item.style & c.notStyle) == 0, what + ": styles not set");
        if (c.typeMask) ZCHECK_EQ(c.type, item.style & c.typeMask, what + ": kind");
    }
}

// The dialog on screen: the controls in template order with their texts,
// the radio group, the slider's range.
void CheckTemplate(HWND dlg) {
    ZCHECK_EQ(std::string("Setting"), Text(dlg), "the caption");
    ZCHECK(GetDlgItem(dlg, IDCANCEL) == nullptr, "no Cancel button");

    RECT client;
    GetClientRect(dlg, &client);
    RECT size = DialogUnits(dlg, 0, 0, 212, 142);
    ZCHECK_EQ(RectText(size), RectText(client), "212 x 142 dialog units");

    HWND child = GetWindow(dlg, GW_CHILD);
    for (const Control& c : kControls) {
        const std::string what = std::string(c.cls) + " " + std::to_string(c.id) + " " + (c.text ? c.text : "");
        ZCHECK(child != nullptr, what + ": present in template order");
        if (!child) return;
        ZCHECK_EQ(c.id, GetDlgCtrlID(child) & 0xFFFF, what + ": id");
        ZCHECK(lstrcmpiA(c.cls, ClassName(child).c_str()) == 0, what + ": class " + ClassName(child));
        if (c.text) ZCHECK_EQ(std::string(c.text), Text(child), what + ": text, blanks included");
        ZCHECK(IsWindowVisible(child) && IsWindowEnabled(child), what + ": visible and enabled");
        child = GetWindow(child, GW_HWNDNEXT);
    }
    ZCHECK(child == nullptr, "no further controls");

    ZCHECK(GetWindowLongA(GetDlgItem(dlg, IDC_EDIT_OUTPUT_FILE), GWL_STYLE) & ES_READONLY, "the edit is read-only");

    HWND slider = GetDlgItem(dlg, IDC_SLIDER_SHARPNESS);
    ZCHECK_EQ(0, (int)SendMessageA(slider, TBM_GETRANGEMIN, 0, 0), "the slider starts at 0");
    ZCHECK_EQ(100, (int)SendMessageA(slider, TBM_GETRANGEMAX, 0, 0), "and ends at 100");
}

// A file the save dialog may choose (it insists on existing files).
std::string ExistingAvi(const char* name) {
    char folder[MAX_PATH];
    GetTempPathA(sizeof folder, folder);
    std::string path = std::string(folder) + name;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    return path;
}

// The members a showing leaves for the next one (the view keeps one
// dialog object for all its File > Open commands).
void Preset(CDialogSetting& dlg, int magnification, int sharpness, BOOL speedFirst, BOOL saveOutput) {
    dlg.m_nMagnification = magnification;
    dlg.m_nSharpness = sharpness;
    dlg.m_bSpeedFirst = speedFirst;
    dlg.m_bSaveOutput = saveOutput;
}

// The class and its template, before any showing.
void ClassAndTemplate() {
    CDialogSetting dlg(nullptr);
    ZCHECK_EQ(std::string("x2 sharpness=50 output path="), Members(dlg), "the defaults");
    ZCHECK(dlg.IsKindOf(RUNTIME_CLASS(CDialog)), "a dialog of the class library");
    ZCHECK_EQ(std::string("CDialogSetting"), std::string(dlg.GetRuntimeClass()->m_lpszClassName), "its class name");
    CheckTemplateResource();
}

// The first showing: x2, the slider in the middle, speed first off,
// output on, the preset path; Enter confirms.
void FirstShowing() {
    CDialogSetting dlg(nullptr);
    std::string shown1;
    dlg.m_strOutputFile = kPreset1;
    INT_PTR r = RunModal([&] { return dlg.DoModal(); },
                         [&] {
                             HWND d = WaitDialog("Setting");
                             ZCHECK(d != nullptr, "the settings dialog shows");
                             if (!d) return;
                             CheckTemplate(d);
                             shown1 = Shown(d);
                             PostKey(VK_RETURN);
                             ZCHECK(WaitGone(d), "Enter closes the dialog");
                         });
    ZCHECK_EQ(std::string("x2 sharpness=50 output path=") + kPreset1, shown1, "the first showing's state");
    ZCHECK_EQ(IDOK, (int)r, "Enter on OK confirms");
    ZCHECK_EQ(std::string("x2 sharpness=50 output path=") + kPreset1, Members(dlg), "unchanged choices confirmed");
}

// x4, the slider moved, speed first, then "..." cancelled: everything
// stays as set; Escape then leaves without OK, the members holding
// what "..." saved.
void CancelledBrowseAndEscape() {
    CDialogSetting dlg(nullptr);
    std::string afterCancel;
    dlg.m_strOutputFile = kPreset2;
    INT_PTR r =
        RunModal([&] { return dlg.DoModal(); },
                 [&] {
                     HWND d = WaitDialog("Setting");
                     if (!d) return;
                     Click(d, IDC_RADIO_X4);
                     SetSlider(d, 80);
                     Click(d, IDC_CHECK_SPEED_FIRST);
                     WaitFor([&] { return IsChecked(d, IDC_CHECK_SPEED_FIRST); }, 3000);
                     Click(d, IDC_BUTTON_BROWSE);
                     HWND save = WaitOwnedDialog(d);
                     ZCHECK(save != nullptr, "\"...\" opens a file dialog over the settings");
                     if (save) {
                         HWND nameBox = FileNameBox(save);
                         ZCHECK(nameBox != nullptr, "with a file-name box");
                         ZCHECK_EQ(std::string(""), Text(nameBox), "and no file name offered");
                         ZCHECK_EQ(std::string("Save As"), Text(save), "a save dialog");
                         HWND types = GetDlgItem(save, 0x470);  // the file-type list
                         ZCHECK(types != nullptr && SendMessageA(types, CB_GETCOUNT, 0, 0) == 1, "one file type");
                         ZCHECK_EQ(std::string("AVI files(*.avi)"), Text(types), "AVI files only");
                         PostMessageA(save, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                         ZCHECK(WaitGone(save), "the file dialog cancels");
                     }
                     WaitFor([&] { return IsWindowEnabled(d) != FALSE; }, 3000);
                     afterCancel = Shown(d);
                     PostKey(VK_ESCAPE);
                     ZCHECK(WaitGone(d), "Escape closes the dialog");
                 });
    ZCHECK_EQ(std::string("x4 sharpness=80 speed-first output path=") + kPreset2, afterCancel,
              "a cancelled \"...\" keeps x4, the slider and the path");
    ZCHECK_EQ(IDCANCEL, (int)r, "Escape does not confirm");
    ZCHECK_EQ(std::string("x4 sharpness=80 speed-first output path=") + kPreset2, Members(dlg),
              "the members keep what \"...\" saved");
}

// The next showing shows what "..." saved, with the new preset; a file
// chosen with "..." fills the read-only edit and ticks "Output file:"
// (unticked before: a file chosen is a file to write), and the rest stays;
// the close box leaves without OK but keeps the chosen path.
void ChosenFileAndCloseBox() {
    CDialogSetting dlg(nullptr);
    // What the showing before left: x4, 80, speed first, output on.
    Preset(dlg, 1, 80, TRUE, TRUE);
    const std::string chosen = ExistingAvi("zarn chosen output.avi");
    std::string shown3, afterChoice;
    dlg.m_strOutputFile = kPreset3;
    INT_PTR r =
        RunModal([&] { return dlg.DoModal(); },
                 [&] {
                     HWND d = WaitDialog("Setting");
                     if (!d) return;
                     shown3 = Shown(d);
                     Click(d, IDC_RADIO_X2);
                     Click(d, IDC_CHECK_OUTPUT_FILE);
                     WaitFor([&] { return !IsChecked(d, IDC_CHECK_OUTPUT_FILE); }, 3000);
                     Click(d, IDC_BUTTON_BROWSE);
                     HWND save = WaitOwnedDialog(d);
                     ZCHECK(save != nullptr && FillFileDialog(save, chosen), "a file is chosen in the save dialog");
                     ZCHECK(WaitGone(save), "the save dialog closes on OK");
                     WaitFor([&] { return Text(GetDlgItem(d, IDC_EDIT_OUTPUT_FILE)) != kPreset3; }, 3000);
                     afterChoice = Shown(d);
                     CloseBox(d);
                     ZCHECK(WaitGone(d), "the close box closes the dialog");
                 });
    ZCHECK_EQ(std::string("x4 sharpness=80 speed-first output path=") + kPreset3, shown3,
              "the next showing shows what \"...\" saved, with the preset path");
    ZCHECK(lstrcmpiA(("x2 sharpness=80 speed-first output path=" + chosen).c_str(), afterChoice.c_str()) == 0,
           "the chosen file fills the edit, ticks the output file and the rest stays: " + afterChoice);
    ZCHECK_EQ(IDCANCEL, (int)r, "the close box does not confirm");
    ZCHECK(lstrcmpiA(("x2 sharpness=80 speed-first output path=" + chosen).c_str(), Members(dlg).c_str()) == 0,
           "the members keep the chosen path and the states \"...\" saved: " + Members(dlg));
    DeleteFileA(chosen.c_str());
}

// OK confirms new choices.
void OkConfirms() {
    CDialogSetting dlg(nullptr);
    // What the showing before left: x2, 80, speed first, output off.
    Preset(dlg, 0, 80, TRUE, FALSE);
    dlg.m_strOutputFile = kPreset4;
    INT_PTR r = RunModal(
        [&] { return dlg.DoModal(); },
        [&] {
            HWND d = WaitDialog("Setting");
            if (!d) return;
            Click(d, IDC_RADIO_X4);
            SetSlider(d, 30);
            Click(d, IDC_CHECK_SPEED_FIRST);
            Click(d, IDC_CHECK_OUTPUT_FILE);
            WaitFor([&] { return IsChecked(d, IDC_CHECK_OUTPUT_FILE) && !IsChecked(d, IDC_CHECK_SPEED_FIRST); }, 3000);
            Click(d, IDOK);
            ZCHECK(WaitGone(d), "OK closes the dialog");
        });
    ZCHECK_EQ(IDOK, (int)r, "OK confirms");
    ZCHECK_EQ(std::string("x4 sharpness=30 output path=") + kPreset4, Members(dlg), "the confirmed choices");
}

// The next video's showing offers the last confirmed choices. A
// sharpness outside 0..100 (the slider widened by hand) is refused
// with a message and the dialog stays; inside, OK goes through.
void OutOfRangeRefused() {
    CDialogSetting dlg(nullptr);
    // What the showing before confirmed: x4, 30, output on.
    Preset(dlg, 1, 30, FALSE, TRUE);
    std::string shown5;
    bool refused = false;
    dlg.m_strOutputFile = kPreset5;
    INT_PTR r = RunModal([&] { return dlg.DoModal(); },
                         [&] {
                             HWND d = WaitDialog("Setting");
                             if (!d) return;
                             shown5 = Shown(d);
                             SendDlgItemMessageA(d, IDC_SLIDER_SHARPNESS, TBM_SETRANGEMAX, TRUE, 200);
                             SetSlider(d, 150);
                             Click(d, IDOK);
                             HWND box = WaitOtherDialog(d, 5000);
                             refused = box != nullptr && IsWindowVisible(d);
                             if (box) {
                                 PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                                 WaitGone(box);
                             }
                             SetSlider(d, 60);
                             Click(d, IDOK);
                             ZCHECK(WaitGone(d), "OK with 60 closes the dialog");
                         });
    ZCHECK_EQ(std::string("x4 sharpness=30 output path=") + kPreset5, shown5, "the last confirmed choices");
    ZCHECK(refused, "a sharpness of 150 is refused with a message and the dialog stays open");
    ZCHECK_EQ(IDOK, (int)r, "OK confirms");
    ZCHECK_EQ(60, dlg.m_nSharpness, "the sharpness inside the range is taken");
}

}  // namespace

int main() {
    StartWatchdog(200000);
    StartApp();

    // Each showing starts from the members the one before it leaves, as the
    // view's single dialog object does; the showings run one by one.
    Scenario("the class and its template", ClassAndTemplate);
    Scenario("the first showing, confirmed with Enter", FirstShowing);
    Scenario("a cancelled \"...\", then Escape", CancelledBrowseAndEscape);
    Scenario("a file chosen with \"...\", then the close box", ChosenFileAndCloseBox);
    Scenario("OK confirms new choices", OkConfirms);
    Scenario("a sharpness outside 0..100 is refused", OutOfRangeRefused);
    return zcheck_summary();
}
