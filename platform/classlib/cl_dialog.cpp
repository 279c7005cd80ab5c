// Dialogs, data exchange, the file dialog and the control wrappers.
#include "classlib.h"

#include <dlgs.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace {

// The framework's prompts for data-exchange failures, used when the
// program's string table does not carry its own text for the id.
struct Prompt {
    UINT id;
    const char* text;
};
const Prompt kPrompts[] = {
    {AFX_IDP_PARSE_INT, "Please enter an integer."},
    {AFX_IDP_PARSE_INT_RANGE, "Please enter an integer between %1 and %2."},
    {0xF184 /* real */, "Please enter a number."},
    {0xF186 /* real range */, "Please enter a number between %1 and %2."},
    {0xF187 /* string size */, "Enter no more than %1 characters."},
};
const UINT kIdpParseReal = 0xF184;
const UINT kIdpParseRealRange = 0xF186;
const UINT kIdpParseStringSize = 0xF187;

CString promptText(UINT nID) {
    // The program may give the integer prompts texts of its own; the
    // others have no public id and always use the built-in text.
    CString s;
    if ((nID == AFX_IDP_PARSE_INT || nID == AFX_IDP_PARSE_INT_RANGE) && s.LoadString(AfxGetResourceHandle(), nID))
        return s;
    for (const Prompt& p : kPrompts)
        if (p.id == nID) return CString(p.text);
    return CString();
}

// Replaces %1 and %2 in the prompt nID.
CString formatPrompt(UINT nID, const char* a1, const char* a2 = "") {
    CString fmt = promptText(nID);
    CString out;
    for (int i = 0; i < fmt.GetLength(); ++i) {
        char c = fmt[i];
        if (c == '%' && i + 1 < fmt.GetLength() && (fmt[i + 1] == '1' || fmt[i + 1] == '2')) {
            out += fmt[i + 1] == '1' ? a1 : a2;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// A failure message, owned by the dialog whose exchange failed so that it
// stays above it.
void failureBox(CDataExchange* pDX, const CString& text) {
    HWND owner = pDX->m_pDlgWnd ? pDX->m_pDlgWnd->GetSafeHwnd() : nullptr;
    LPCSTR caption = AfxGetAppName();
    ::MessageBoxA(owner, text, caption ? caption : "", MB_OK | MB_ICONEXCLAMATION);
    // The box's owner is active again, as the system makes it when a box
    // closes; without a window manager the input focus may fall to the
    // desktop instead, and the failing control could not take the focus.
    if (owner && ::GetForegroundWindow() != owner) ::SetForegroundWindow(owner);
}

void failMinMax(CDataExchange* pDX, UINT nID, const char* lo, const char* hi) {
    // Members out of range while loading are shown as they are; only
    // saving stops the exchange.
    if (!pDX->m_bSaveAndValidate) return;
    failureBox(pDX, formatPrompt(nID, lo, hi));
    pDX->Fail();
}

// Stops a saving exchange unless minVal <= value <= maxVal; the prompt shows
// the bounds in the given printf format.
template <typename T>
void checkMinMax(CDataExchange* pDX, T value, T minVal, T maxVal, const char* format, UINT nID) {
    if (value >= minVal && value <= maxVal) return;
    char lo[64], hi[64];
    std::snprintf(lo, sizeof lo, format, minVal);
    std::snprintf(hi, sizeof hi, format, maxVal);
    failMinMax(pDX, nID, lo, hi);
}

CString windowText(HWND hWnd) {
    CString s;
    int n = ::GetWindowTextLengthA(hWnd);
    if (n > 0) {
        char* p = s.GetBuffer(n + 1);
        int got = ::GetWindowTextA(hWnd, p, n + 1);
        s.ReleaseBuffer(got > 0 ? got : 0);
    }
    return s;
}

// Sets a control's text only when it differs, which spares a flicker.
void setWindowText(HWND hWnd, const char* text) {
    if (windowText(hWnd) != text) ::SetWindowTextA(hWnd, text);
}

// Parses a whole field as a signed or unsigned integer of the given range;
// blanks around the number are allowed, anything else is not.
bool parseInteger(const CString& text, bool bSigned, long long lo, long long hi, long long& out) {
    const char* s = text;
    while (*s == ' ' || *s == '\t') ++s;
    if (!*s) return false;
    if (!bSigned && *s == '-') return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s, &end, 10);
    if (end == s || errno == ERANGE) return false;
    while (*end == ' ' || *end == '\t') ++end;
    if (*end) return false;
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

void exchangeInteger(CDataExchange* pDX, int nIDC, long long& value, bool bSigned, long long lo, long long hi) {
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (!hWnd) return;
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        if (!parseInteger(windowText(hWnd), bSigned, lo, hi, v)) {
            failureBox(pDX, promptText(AFX_IDP_PARSE_INT));
            pDX->Fail();
        }
        value = v;
    } else {
        char buf[32];
        std::snprintf(buf, sizeof buf, bSigned ? "%lld" : "%llu", value);
        setWindowText(hWnd, buf);
    }
}

}  // namespace

// ---------------------------------------------------------------- data exchange

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_idLastControl(0), m_bEditLastControl(FALSE) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND hWnd = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), nIDC) : nullptr;
    m_idLastControl = hWnd ? nIDC : 0;
    m_bEditLastControl = FALSE;
    return hWnd;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    HWND hWnd = PrepareCtrl(nIDC);
    m_bEditLastControl = hWnd != nullptr;
    return hWnd;
}

void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_idLastControl != 0 && m_pDlgWnd) {
        HWND hDlg = m_pDlgWnd->GetSafeHwnd();
        HWND hCtrl = ::GetDlgItem(hDlg, m_idLastControl);
        if (hCtrl) {
            // Through the dialog manager, so the default button follows.
            ::SendMessageA(hDlg, WM_NEXTDLGCTL, (WPARAM)hCtrl, TRUE);
            if (::GetFocus() != hCtrl) ::SetFocus(hCtrl);
            if (m_bEditLastControl) ::SendMessageA(hCtrl, EM_SETSEL, 0, -1);
        }
    }
    throw CUserException();
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (!hWnd) return;
    if (pDX->m_bSaveAndValidate)
        value = windowText(hWnd);
    else
        setWindowText(hWnd, value);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    long long v = value;
    exchangeInteger(pDX, nIDC, v, true, INT_MIN, INT_MAX);
    value = static_cast<int>(v);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, long& value) {
    long long v = value;
    exchangeInteger(pDX, nIDC, v, true, LONG_MIN, LONG_MAX);
    value = static_cast<long>(v);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
    long long v = value;
    exchangeInteger(pDX, nIDC, v, false, 0, UINT_MAX);
    value = static_cast<UINT>(v);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
    HWND hWnd = pDX->PrepareEditCtrl(nIDC);
    if (!hWnd) return;
    if (pDX->m_bSaveAndValidate) {
        CString text = windowText(hWnd);
        const char* s = text;
        char* end = nullptr;
        errno = 0;
        double v = std::strtod(s, &end);
        while (end && (*end == ' ' || *end == '\t')) ++end;
        if (end == s || !end || *end || errno == ERANGE || !std::isfinite(v)) {
            failureBox(pDX, promptText(kIdpParseReal));
            pDX->Fail();
        }
        value = v;
    } else {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", value);
        setWindowText(hWnd, buf);
    }
}

void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (!hWnd) return;
    if (pDX->m_bSaveAndValidate) {
        value = (int)::SendMessageA(hWnd, BM_GETCHECK, 0, 0);
    } else {
        // 0 unchecked, 1 checked, 2 indeterminate; anything else unchecks.
        int v = (value >= 0 && value <= 2) ? value : 0;
        ::SendMessageA(hWnd, BM_SETCHECK, (WPARAM)v, 0);
    }
}

void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (!hWnd) return;
    // The group runs from nIDC to the next control that starts a group;
    // only its radio buttons count, in window order.
    if (pDX->m_bSaveAndValidate) value = -1;
    int index = 0;
    do {
        if (::SendMessageA(hWnd, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            if (pDX->m_bSaveAndValidate) {
                if (::SendMessageA(hWnd, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
            } else {
                ::SendMessageA(hWnd, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
            }
            ++index;
        }
        hWnd = ::GetWindow(hWnd, GW_HWNDNEXT);
    } while (hWnd && !(::GetWindowLongA(hWnd, GWL_STYLE) & WS_GROUP));
}

void AFXAPI DDX_Slider(CDataExchange* pDX, int nIDC, int& value) {
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (!hWnd) return;
    if (pDX->m_bSaveAndValidate)
        value = (int)::SendMessageA(hWnd, TBM_GETPOS, 0, 0);
    else
        ::SendMessageA(hWnd, TBM_SETPOS, TRUE, value);
}

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (rControl.GetSafeHwnd()) return;  // bound by an earlier exchange
    // Controls are bound whichever the direction, so the first exchange
    // (the one OnInitDialog runs) gives every wrapper its window.
    HWND hWnd = pDX->PrepareCtrl(nIDC);
    if (!hWnd) return;
    rControl.SubclassWindow(hWnd);
}

void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    checkMinMax(pDX, value, minVal, maxVal, "%d", AFX_IDP_PARSE_INT_RANGE);
}

void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) {
    checkMinMax(pDX, value, minVal, maxVal, "%ld", AFX_IDP_PARSE_INT_RANGE);
}

void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
    checkMinMax(pDX, value, minVal, maxVal, "%u", AFX_IDP_PARSE_INT_RANGE);
}

void AFXAPI DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal) {
    checkMinMax(pDX, value, minVal, maxVal, "%g", kIdpParseRealRange);
}

void AFXAPI DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars) {
    if (!pDX->m_bSaveAndValidate) {
        // Loading limits what the user can type into the last edit.
        if (pDX->m_bEditLastControl && pDX->m_pDlgWnd) {
            HWND hWnd = ::GetDlgItem(pDX->m_pDlgWnd->GetSafeHwnd(), pDX->m_idLastControl);
            if (hWnd) ::SendMessageA(hWnd, EM_LIMITTEXT, nChars, 0);
        }
        return;
    }
    if (value.GetLength() <= nChars) return;
    char n[32];
    std::snprintf(n, sizeof n, "%d", nChars);
    failureBox(pDX, formatPrompt(kIdpParseStringSize, n));
    pDX->Fail();
}

// ---------------------------------------------------------------- dialogs

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

namespace {

// Runs OnInitDialog; an exception must not unwind through the dialog
// manager.
BOOL InitDialogGuarded(CDialog* pDlg) {
    try {
        return pDlg->OnInitDialog();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "classlib: exception in OnInitDialog: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "classlib: exception in OnInitDialog\n");
    }
    return TRUE;
}

// A hidden popup that OnInitDialog neither moved nor showed, and whose owner
// is disabled (a modal dialog) or missing, is centred over its owner (or the
// screen); the template's position is rarely what the user should see.
void CentreUnplacedDialog(CDialog* pDlg, const RECT& rectBefore, DWORD dwStyleBefore) {
    if (dwStyleBefore & WS_VISIBLE) return;
    if (pDlg->GetStyle() & (WS_VISIBLE | WS_CHILD)) return;
    RECT rect;
    ::GetWindowRect(pDlg->m_hWnd, &rect);
    if (rect.left != rectBefore.left || rect.top != rectBefore.top) return;
    HWND hWndOwner = ::GetWindow(pDlg->m_hWnd, GW_OWNER);
    if (hWndOwner && ::IsWindowEnabled(hWndOwner)) return;
    pDlg->CenterWindow();
}

}  // namespace

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        CDialog* pDlg = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(hWnd));
        if (!pDlg) return TRUE;
        RECT rectBefore;
        ::GetWindowRect(hWnd, &rectBefore);
        DWORD dwStyleBefore = pDlg->GetStyle();
        BOOL bResult = InitDialogGuarded(pDlg);
        if (::IsWindow(hWnd)) CentreUnplacedDialog(pDlg, rectBefore, dwStyleBefore);
        return bResult;
    }
    return FALSE;
}

CDialog::CDialog()
    : m_lpszTemplateName(nullptr),
      m_nIDHelp(0),
      m_lpDialogTemplate(nullptr),
      m_hDialogTemplate(nullptr),
      m_pParentWnd(nullptr),
      m_lpDialogInit(nullptr) {}

CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd) : CDialog() {
    m_lpszTemplateName = lpszTemplateName;
    m_pParentWnd = pParentWnd;
    if (IS_INTRESOURCE(lpszTemplateName)) m_nIDHelp = LOWORD((ULONG_PTR)lpszTemplateName);
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog() {
    m_lpszTemplateName = nIDTemplate ? MAKEINTRESOURCEA(nIDTemplate) : nullptr;
    m_nIDHelp = nIDTemplate;
    m_pParentWnd = pParentWnd;
}

CDialog::~CDialog() {
    // A modeless dialog still open goes with its object.
    if (m_hWnd) DestroyWindow();
}

LPCDLGTEMPLATEA CDialog::LoadTemplate(HINSTANCE* phInst) const {
    if (m_lpDialogTemplate) {
        *phInst = AfxGetResourceHandle();
        return m_lpDialogTemplate;
    }
    if (m_hDialogTemplate) {
        *phInst = AfxGetResourceHandle();
        return static_cast<LPCDLGTEMPLATEA>(::LockResource(m_hDialogTemplate));
    }
    if (!m_lpszTemplateName) return nullptr;
    HINSTANCE hInst = AfxFindResourceHandle(m_lpszTemplateName, (LPCSTR)RT_DIALOG);
    HRSRC hRes = ::FindResourceA(hInst, m_lpszTemplateName, (LPCSTR)RT_DIALOG);
    if (!hRes) return nullptr;
    HGLOBAL hGlobal = ::LoadResource(hInst, hRes);
    if (!hGlobal) return nullptr;
    *phInst = hInst;
    return static_cast<LPCDLGTEMPLATEA>(::LockResource(hGlobal));
}

BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst) {
    if (!lpDialogTemplate || m_hWnd) return FALSE;
    if (!hInst) hInst = AfxGetResourceHandle();
    HWND hWndParent = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamA(hInst, lpDialogTemplate, hWndParent, AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    if (!hWnd) {
        // A window that was made but failed in WM_INITDIALOG or later is
        // gone; make sure the object does not keep its handle.
        if (m_hWnd && !::IsWindow(m_hWnd)) Detach();
        return FALSE;
    }
    if (m_hWnd != hWnd) {
        // Not attached by the creation hook: take the window now.
        if (m_hWnd) Detach();
        SubclassWindow(hWnd);
    }
    return TRUE;
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd) {
    m_lpszTemplateName = lpszTemplateName;
    if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0) m_nIDHelp = LOWORD((ULONG_PTR)lpszTemplateName);
    m_lpDialogTemplate = nullptr;
    m_hDialogTemplate = nullptr;
    HINSTANCE hInst = nullptr;
    LPCDLGTEMPLATEA tmpl = LoadTemplate(&hInst);
    if (!tmpl) return FALSE;
    return CreateIndirectFrom(tmpl, pParentWnd, hInst);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) { return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd); }

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit) {
    m_lpDialogInit = lpDialogInit;
    return CreateIndirectFrom(lpDialogTemplate, pParentWnd, nullptr);
}

BOOL CDialog::CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd) {
    if (!hDialogTemplate) return FALSE;
    return CreateIndirectFrom(static_cast<LPCDLGTEMPLATEA>(::LockResource(hDialogTemplate)), pParentWnd, nullptr);
}

// The window style a dialog template asks for; an extended template
// (DIALOGEX) starts with its version and signature, and has the style
// after its help id and extended style.
static DWORD TemplateStyle(LPCDLGTEMPLATEA lpDialogTemplate) {
    const WORD* pWords = reinterpret_cast<const WORD*>(lpDialogTemplate);
    if (pWords[0] == 1 && pWords[1] == 0xFFFF) {
        DWORD dwStyle;
        std::memcpy(&dwStyle, reinterpret_cast<const BYTE*>(lpDialogTemplate) + 12, sizeof(dwStyle));
        return dwStyle;
    }
    return lpDialogTemplate->style;
}

BOOL CDialog::CreateIndirectFrom(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst) {
    if (!lpDialogTemplate) return FALSE;
    // A popup without a parent is owned by the main window, as its
    // other top-level windows are; a child dialog keeps what it was given.
    if (!pParentWnd && !(TemplateStyle(lpDialogTemplate) & WS_CHILD)) {
        CWnd* pMain = AfxGetMainWnd();
        if (pMain && pMain != this && pMain->GetSafeHwnd()) pParentWnd = pMain;
    }
    m_pParentWnd = pParentWnd;
    return CreateDlgIndirect(lpDialogTemplate, pParentWnd, hInst);
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATEA lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit) {
    m_lpDialogTemplate = lpDialogTemplate;
    m_lpDialogInit = lpDialogInit;
    m_pParentWnd = pParentWnd;
    return lpDialogTemplate != nullptr;
}

BOOL CDialog::InitModalIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd) {
    m_hDialogTemplate = hDialogTemplate;
    m_pParentWnd = pParentWnd;
    return hDialogTemplate != nullptr;
}

HWND CDialog::PreModal() {
    HWND hWnd = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
    if (!hWnd) {
        CWnd* pMain = AfxGetMainWnd();
        hWnd = pMain ? pMain->GetSafeHwnd() : nullptr;
    }
    // The owner of a modal dialog is a top-level window: a child's top
    // parent, then that window's last active popup.
    while (hWnd && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD)) hWnd = ::GetParent(hWnd);
    if (hWnd) hWnd = ::GetLastActivePopup(hWnd);
    if (hWnd && !::IsWindow(hWnd)) hWnd = nullptr;
    return hWnd;
}

INT_PTR CDialog::DoModal() {
    if (m_hWnd) return -1;  // already shown
    HINSTANCE hInst = nullptr;
    LPCDLGTEMPLATEA tmpl = LoadTemplate(&hInst);
    if (!tmpl) return -1;

    HWND hWndOwner = PreModal();
    BOOL bEnableOwner = FALSE;
    if (hWndOwner && hWndOwner != ::GetDesktopWindow() && ::IsWindowEnabled(hWndOwner)) {
        ::EnableWindow(hWndOwner, FALSE);
        bEnableOwner = TRUE;
    }

    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL;
    // The template's own visibility is honoured; a hidden one is shown
    // when the loop first goes idle, after OnInitDialog.
    if (CreateDlgIndirect(tmpl, CWnd::FromHandle(hWndOwner), hInst)) {
        if (m_nFlags & WF_CONTINUEMODAL) {
            DWORD dwFlags = MLF_SHOWONIDLE;
            if (GetStyle() & DS_NOIDLEMSG) dwFlags |= MLF_NOIDLEMSG;
            RunModalLoop(dwFlags);
        }
        if (m_hWnd)
            ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    m_nFlags &= ~(UINT)(WF_CONTINUEMODAL | WF_MODALLOOP);

    if (bEnableOwner) ::EnableWindow(hWndOwner, TRUE);
    if (hWndOwner && (!m_hWnd || ::GetActiveWindow() == m_hWnd)) ::SetActiveWindow(hWndOwner);
    if (m_hWnd) DestroyWindow();
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult) {
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) {
        EndModalLoop(nResult);
        m_nModalResult = nResult;
        m_nFlags &= ~(UINT)WF_CONTINUEMODAL;
        // Wake the loop in case it is waiting for a message.
        if (m_hWnd) ::PostMessageA(m_hWnd, WM_NULL, 0, 0);
    } else if (m_hWnd) {
        ::EndDialog(m_hWnd, nResult);
    }
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnInitDialog() {
    if (!UpdateData(FALSE)) {
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::ContinueModal() { return CWnd::ContinueModal() && m_hWnd && ::IsWindow(m_hWnd); }

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    if (pWndCtrl && pWndCtrl->GetSafeHwnd()) ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, (WPARAM)pWndCtrl->m_hWnd, TRUE);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
    // A dialog inside another window (a panel) leaves shortcut keys to the
    // windows above it, so the frame's accelerators work while the focus
    // is in the panel.
    if (m_hWnd && (GetStyle() & WS_CHILD) && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN)) {
        bool ctrl = ::GetKeyState(VK_CONTROL) < 0, alt = pMsg->message == WM_SYSKEYDOWN;
        bool fkey = pMsg->wParam >= VK_F1 && pMsg->wParam <= VK_F24;
        if (ctrl || alt || fkey) return FALSE;
    }
    // Keyboard navigation (Tab, arrows, Enter, Escape, mnemonics) of the
    // dialog's controls.
    if (((pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) ||
         (pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST)) &&
        m_hWnd && (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)))
        return ::IsDialogMessageA(m_hWnd, pMsg);
    return FALSE;
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // Commands (not notifications) a dialog does not handle go on to the
    // thread object and the application.
    if ((nCode != CN_COMMAND && nCode != (int)CN_UPDATE_COMMAND_UI) || nID == 0 || nID >= 0xF000) return FALSE;
    CWinThread* pThread = AfxGetThread();
    if (pThread && pThread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CWinApp* pApp = AfxGetApp();
    if (pApp && static_cast<CWinThread*>(pApp) != pThread && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return FALSE;
}

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)

// ---------------------------------------------------------------- file dialog

IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags, LPCSTR lpszFilter,
                         CWnd* pParentWnd, DWORD, BOOL)
    : CCommonDialog(pParentWnd),
      m_ofn(),
      m_bOpenFileDialog(bOpenFileDialog),
      m_fileTitle(MAX_PATH, '\0'),
      m_fileName(kMaxPathBuffer, '\0') {
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.lpstrFile = m_fileName.data();
    m_ofn.nMaxFile = (DWORD)m_fileName.size();
    m_ofn.lpstrFileTitle = m_fileTitle.data();
    m_ofn.nMaxFileTitle = (DWORD)m_fileTitle.size();
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
    m_ofn.hInstance = AfxGetResourceHandle();
    if (lpszDefExt) {
        m_strDefExt = lpszDefExt;
        m_ofn.lpstrDefExt = m_strDefExt;
    }
    if (lpszFileName) lstrcpynA(m_fileName.data(), lpszFileName, (int)m_fileName.size());
    if (lpszFilter) {
        // "Text|*.txt|All|*.*|" becomes "Text\0*.txt\0All\0*.*\0\0".
        m_strFilter = lpszFilter;
        if (m_strFilter.IsEmpty() || m_strFilter[m_strFilter.GetLength() - 1] != '|') m_strFilter += '|';
        m_strFilter += '|';
        char* p = m_strFilter.GetBuffer(0);
        for (; *p; ++p)
            if (*p == '|') *p = '\0';
        m_ofn.lpstrFilter = m_strFilter.GetString();
    }
}

CFileDialog::~CFileDialog() {}

namespace {

const char kLongPathGuardProp[] = "ClassLibLongPathGuard";  // the dialog's own procedure
const char kOfnProp[] = "ClassLibOfn";                      // the dialog's OPENFILENAMEA
// The longest path the system's dialog keeps whole (MAX_PATH with its
// terminator).
const size_t kMaxTypedPath = MAX_PATH - 1;

// The length of the path that the file-name field makes with the dialog's
// folder (a relative name is taken in it), with the default extension a
// name without one gets.
size_t TypedPathLength(HWND hDlg) {
    HWND hField = ::GetDlgItem(hDlg, cmb13);
    if (!hField) hField = ::GetDlgItem(hDlg, edt1);
    if (!hField) return 0;
    int nText = ::GetWindowTextLengthA(hField);
    if (nText <= 0) return 0;
    std::vector<char> text((size_t)nText + 1, '\0');
    ::GetWindowTextA(hField, text.data(), nText + 1);
    const char* p = text.data();
    size_t length = std::strlen(p);
    bool bAbsolute = (p[0] && p[1] == ':') || p[0] == '\\' || p[0] == '/';
    if (!bAbsolute) {
        LRESULT nFolder = ::SendMessageA(hDlg, CDM_GETFOLDERPATH, 0, 0);
        if (nFolder > 0) length += (size_t)nFolder;  // the folder, its terminator standing for the '\\'
    }
    const char* name = std::max(std::strrchr(p, '\\'), std::strrchr(p, '/'));
    name = name ? name + 1 : p;
    const OPENFILENAMEA* pOfn = reinterpret_cast<const OPENFILENAMEA*>(::GetPropA(hDlg, kOfnProp));
    if (pOfn && pOfn->lpstrDefExt && *pOfn->lpstrDefExt && !std::strchr(name, '.'))
        length += 1 + std::strlen(pOfn->lpstrDefExt);
    return length;
}

// The system's dialog keeps the typed path in MAX_PATH characters and comes
// to harm with a longer one, so a longer path is refused before the dialog
// takes it: the user is told and the dialog stays open.
LRESULT CALLBACK LongPathGuardProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC pfnOld = reinterpret_cast<WNDPROC>(reinterpret_cast<LONG_PTR>(::GetPropA(hDlg, kLongPathGuardProp)));
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK && TypedPathLength(hDlg) > kMaxTypedPath) {
        char caption[256] = "";
        ::GetWindowTextA(hDlg, caption, sizeof caption);
        char text[128];
        std::snprintf(text, sizeof text,
                      "The path is too long. A path can have at most %d characters; choose a shorter folder or name.",
                      (int)kMaxTypedPath);
        ::MessageBoxA(hDlg, text, caption, MB_OK | MB_ICONWARNING);
        return 0;
    }
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrA(hDlg, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnOld));
        ::RemovePropA(hDlg, kLongPathGuardProp);
        ::RemovePropA(hDlg, kOfnProp);
    }
    return pfnOld ? ::CallWindowProcA(pfnOld, hDlg, message, wParam, lParam)
                  : ::DefWindowProcA(hDlg, message, wParam, lParam);
}

// The hook of the explorer-style dialog: its child dialog starts before the
// dialog is shown, and puts the guard in front of the dialog's procedure.
UINT_PTR CALLBACK FileDialogHook(HWND hChild, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        HWND hDlg = ::GetParent(hChild);
        if (hDlg && !::GetPropA(hDlg, kLongPathGuardProp)) {
            LONG_PTR pfnOld = ::SetWindowLongPtrA(hDlg, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LongPathGuardProc));
            ::SetPropA(hDlg, kLongPathGuardProp, reinterpret_cast<HANDLE>(pfnOld));
            ::SetPropA(hDlg, kOfnProp, reinterpret_cast<HANDLE>(lParam));
        }
    }
    return 0;
}

}  // namespace

INT_PTR CFileDialog::DoModal() {
    HWND hWndOwner = PreModal();
    m_ofn.hwndOwner = hWndOwner;
    if (!(m_ofn.Flags & OFN_ENABLEHOOK)) {
        m_ofn.Flags |= OFN_ENABLEHOOK | OFN_EXPLORER;
        m_ofn.lpfnHook = FileDialogHook;
    }
    // The filter text lives in m_strFilter; keep the pointer current in
    // case the caller replaced the structure's other fields.
    if (!m_strFilter.IsEmpty() && !m_ofn.lpstrFilter) m_ofn.lpstrFilter = m_strFilter.GetString();
    m_fileTitle[0] = '\0';
    BOOL ok = m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
    if (hWndOwner && ::IsWindow(hWndOwner) && ::IsWindowVisible(hWndOwner)) ::SetActiveWindow(hWndOwner);
    return ok ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const { return CString(m_ofn.lpstrFile ? m_ofn.lpstrFile : ""); }

CString CFileDialog::GetFileName() const {
    CString path = GetPathName();
    int sep = path.FindOneOf("\\/") < 0 ? -1 : (std::max)(path.ReverseFind('\\'), path.ReverseFind('/'));
    return sep < 0 ? path : path.Mid(sep + 1);
}

CString CFileDialog::GetFileExt() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const {
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const {
    CString path = GetPathName();
    int sep = (std::max)(path.ReverseFind('\\'), path.ReverseFind('/'));
    return sep < 0 ? CString() : path.Left(sep);
}

// ---------------------------------------------------------------- controls

IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

BOOL CStatic::Create(LPCSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("STATIC", lpszText, dwStyle, rect, pParentWnd, nID);
}

BOOL CButton::Create(LPCSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("BUTTON", lpszCaption, dwStyle, rect, pParentWnd, nID);
}

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create("EDIT", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll) {
    SendMessage(EM_SETSEL, nStartChar, nEndChar);
    if (!bNoScroll) SendMessage(EM_SCROLLCARET, 0, 0);
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
    DWORD s = 0, e = 0;
    SendMessage(EM_GETSEL, (WPARAM)&s, (LPARAM)&e);
    nStartChar = (int)s;
    nEndChar = (int)e;
}

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(PROGRESS_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const {
    PBRANGE range = {0, 0};
    SendMessage(PBM_GETRANGE, FALSE, (LPARAM)&range);
    nLower = range.iLow;
    nUpper = range.iHigh;
}

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(TRACKBAR_CLASSA, nullptr, dwStyle, rect, pParentWnd, nID);
}
