// Message-map lookup, command dispatch and the command-state object.
#include "cl_cmdtarget.h"

#include "cl_core_state.h"
#include "cl_wnd.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap() {
    // The root map holds only the end marker and has no base, so every lookup chain stops here.
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {{0, 0, 0, 0, AfxSig_end, (AFX_PMSG)0}};
    static const AFX_MSGMAP messageMap = {nullptr, &_messageEntries[0]};
    return &messageMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* PASCAL CCmdTarget::FindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode,
                                                            UINT nID) {
    // A linear scan in which the first entry matching message, code and an inclusive id range
    // wins. Single-id entries have nID equal to nLastID, while ON_COMMAND_RANGE(100, 105, fn)
    // matches 100 through 105.
    for (; lpEntry->nSig != AfxSig_end; ++lpEntry) {
        if (lpEntry->nMessage == nMsg && lpEntry->nCode == nCode && nID >= lpEntry->nID && nID <= lpEntry->nLastID)
            return lpEntry;
    }
    return nullptr;
}

const AFX_MSGMAP_ENTRY* AfxFindMessageEntryInMaps(const AFX_MSGMAP* pMap, UINT nMsg, UINT nCode, UINT nID) {
    // Searches the class's own map first, then each base map in turn, so a derived entry shadows a
    // base entry for the same message.
    for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap ? (*pMap->pfnGetBaseMap)() : nullptr) {
        const AFX_MSGMAP_ENTRY* lpEntry = CCmdTarget::FindMessageEntry(pMap->lpEntries, nMsg, nCode, nID);
        if (lpEntry != nullptr) return lpEntry;
    }
    return nullptr;
}

BOOL PASCAL CCmdTarget::DispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, AFX_PMSG pfn, void* pExtra,
                                       UINT_PTR nSig, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (pHandlerInfo != nullptr) {
        // Only the existence of a handler was asked for.
        pHandlerInfo->pTarget = pTarget;
        pHandlerInfo->pmf = pfn;
        // The handler isn't called; TRUE only says that it exists.
        return TRUE;
    }
    typedef BOOL (CCmdTarget::*PFN_b_u)(UINT);
    typedef void (CCmdTarget::*PFN_v_u)(UINT);
    typedef void (CCmdTarget::*PFN_UI)(CCmdUI*);
    typedef void (CCmdTarget::*PFN_N)(NMHDR*, LRESULT*);
    typedef void (CCmdTarget::*PFN_N_RANGE)(UINT, NMHDR*, LRESULT*);
    typedef BOOL (CCmdTarget::*PFN_N_EX)(UINT, NMHDR*, LRESULT*);
    switch (nSig) {
        case AfxSigCmd_v:
            (pTarget->*pfn)();
            // A void handler always counts as handled.
            return TRUE;
        case AfxSigCmd_b:
        case AfxSigCmd_EX:
            // The handler's BOOL is the result, so FALSE lets the caller keep routing.
            return (pTarget->*AfxMemberPointerCast<PFN_b_u>(pfn))(nID);
        case AfxSigCmd_RANGE:
            (pTarget->*AfxMemberPointerCast<PFN_v_u>(pfn))(nID);
            return TRUE;
        case AfxSigCmdUI: {
            CCmdUI* pCmdUI = static_cast<CCmdUI*>(pExtra);
            // Update entries answer only CN_UPDATE_COMMAND_UI requests that carry a CCmdUI.
            if (pCmdUI == nullptr || nCode != (int)CN_UPDATE_COMMAND_UI) return FALSE;
            pCmdUI->m_bContinueRouting = FALSE;
            (pTarget->*AfxMemberPointerCast<PFN_UI>(pfn))(pCmdUI);
            // A handler says the item isn't its own by calling ContinueRouting. The flag is reset
            // afterwards so the same CCmdUI can be routed further.
            BOOL bResult = !pCmdUI->m_bContinueRouting;
            pCmdUI->m_bContinueRouting = FALSE;
            return bResult;
        }
        case AfxSigNotify_v: {
            // For notification entries, pExtra must be the AFX_NOTIFY record.
            AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(pExtra);
            (pTarget->*AfxMemberPointerCast<PFN_N>(pfn))(pNotify->pNMHDR, pNotify->pResult);
            return TRUE;
        }
        case AfxSigNotify_RANGE: {
            AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(pExtra);
            (pTarget->*AfxMemberPointerCast<PFN_N_RANGE>(pfn))(nID, pNotify->pNMHDR, pNotify->pResult);
            return TRUE;
        }
        case AfxSigNotify_EX: {
            AFX_NOTIFY* pNotify = static_cast<AFX_NOTIFY*>(pExtra);
            return (pTarget->*AfxMemberPointerCast<PFN_N_EX>(pfn))(nID, pNotify->pNMHDR, pNotify->pResult);
        }
        default:
            // Window-message signatures are not dispatched here and give FALSE.
            return FALSE;
    }
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    UINT nMsg = 0;
    // CN_UPDATE_COMMAND_UI is kept whole. Other codes carry the message in the high word and the
    // code in the low word, so MAKELONG(code, WM_NOTIFY) searches the WM_NOTIFY entries for code.
    if (nCode != (int)CN_UPDATE_COMMAND_UI) {
        nMsg = HIWORD(nCode);
        nCode = LOWORD(nCode);
    }
    // A zero high word means a command or a WM_COMMAND control notification.
    if (nMsg == 0) nMsg = WM_COMMAND;
    const AFX_MSGMAP_ENTRY* lpEntry = AfxFindMessageEntryInMaps(GetMessageMap(), nMsg, (UINT)nCode, nID);
    if (lpEntry == nullptr) return FALSE;
    return DispatchCmdMsg(this, nID, nCode, lpEntry->pfn, pExtra, lpEntry->nSig, pHandlerInfo);
}

namespace {
// Shared by every command target: the depth of nested wait cursors and the cursor to restore when
// that depth returns to 0.
int g_nWaitCursorCount = 0;
HCURSOR g_hcurWaitCursorRestore = nullptr;
}  // namespace

void CCmdTarget::BeginWaitCursor() {
    HCURSOR hcurPrev = ::SetCursor(::LoadCursorA(nullptr, (LPCSTR)IDC_WAIT));
    // Only the outermost call saves the previous cursor.
    if (g_nWaitCursorCount++ == 0) g_hcurWaitCursorRestore = hcurPrev;
}

void CCmdTarget::EndWaitCursor() {
    // Extra calls at depth 0 are ignored. The saved cursor, or the arrow when none was saved,
    // comes back only when the last nested call ends.
    if (g_nWaitCursorCount > 0 && --g_nWaitCursorCount == 0)
        ::SetCursor(g_hcurWaitCursorRestore ? g_hcurWaitCursorRestore : ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW));
}

void CCmdTarget::RestoreWaitCursor() {
    // Puts the wait cursor back while any wait is active, for example after something else changed
    // the cursor.
    if (g_nWaitCursorCount > 0) ::SetCursor(::LoadCursorA(nullptr, (LPCSTR)IDC_WAIT));
}

// ---- CCmdUI --------------------------------------------------------------------

CCmdUI::CCmdUI()
    : m_nID(0),
      m_nIndex(0),
      m_pMenu(nullptr),
      m_pSubMenu(nullptr),
      m_pParentMenu(nullptr),
      m_pOther(nullptr),
      m_bEnableChanged(FALSE),
      m_bContinueRouting(FALSE),
      m_nIndexMax(0) {}

void CCmdUI::Enable(BOOL bOn) {
    if (m_pMenu != nullptr) {
        if (m_pSubMenu != nullptr) return;  // popups keep their state
        // Menu items are addressed by position m_nIndex, and disabling also grays them.
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther != nullptr && m_pOther->m_hWnd != nullptr) {
        // A control that loses its enabled state must not keep the focus.
        if (!bOn && ::GetFocus() == m_pOther->m_hWnd) {
            // WM_NEXTDLGCTL with wParam 0 moves the focus to the next control in the parent.
            HWND hParent = ::GetParent(m_pOther->m_hWnd);
            if (hParent != nullptr) ::SendMessageA(hParent, WM_NEXTDLGCTL, 0, FALSE);
        }
        ::EnableWindow(m_pOther->m_hWnd, bOn);
    }
    // Set even when no item was reached, so DoUpdate still sees that the handler chose a state.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
    if (m_pMenu != nullptr) {
        if (m_pSubMenu != nullptr) return;
        // In a menu, any nonzero value checks the item.
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther != nullptr && m_pOther->m_hWnd != nullptr) {
        // Only button-type controls get the check, and nCheck 2 sets the indeterminate state.
        if (::SendMessageA(m_pOther->m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)
            ::SendMessageA(m_pOther->m_hWnd, BM_SETCHECK, nCheck, 0);
    }
}

void CCmdUI::SetRadio(BOOL bOn) {
    if (m_pMenu != nullptr) {
        if (m_pSubMenu != nullptr) return;
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_FTYPE;
        if (::GetMenuItemInfoA(m_pMenu->m_hMenu, m_nIndex, TRUE, &mii)) {
            // MFT_RADIOCHECK draws the check mark as a bullet; the type is updated before the item
            // is checked.
            mii.fType = bOn ? (mii.fType | MFT_RADIOCHECK) : (mii.fType & ~MFT_RADIOCHECK);
            ::SetMenuItemInfoA(m_pMenu->m_hMenu, m_nIndex, TRUE, &mii);
        }
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_CHECKED : MF_UNCHECKED));
    } else {
        // Controls take a radio state as a plain check.
        SetCheck(bOn ? 1 : 0);
    }
}

void CCmdUI::SetText(LPCSTR lpszText) {
    if (lpszText == nullptr) lpszText = "";
    if (m_pMenu != nullptr) {
        if (m_pSubMenu != nullptr) return;
        char szOld[512] = "";
        ::GetMenuStringA(m_pMenu->m_hMenu, m_nIndex, szOld, sizeof(szOld), MF_BYPOSITION);
        if (lstrcmpA(szOld, lpszText) == 0) return;  // unchanged: no need to rebuild the item
        // The rebuilt item keeps its grayed, disabled and checked bits and its command id.
        UINT nState = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | nState, m_nID, lpszText);
    } else if (m_pOther != nullptr && m_pOther->m_hWnd != nullptr) {
        char szOld[256];
        int nLen = ::GetWindowTextA(m_pOther->m_hWnd, szOld, sizeof(szOld));
        // Texts are compared before setting, so an unchanged control isn't rewritten. A new text
        // longer than 255 characters always differs in length.
        if (nLen != (int)lstrlenA(lpszText) || lstrcmpA(szOld, lpszText) != 0)
            ::SetWindowTextA(m_pOther->m_hWnd, lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF) return TRUE;  // separators and unnamed items are left alone
    // Cleared so that only this update's handler decides whether the no-handler rule applies.
    m_bEnableChanged = FALSE;
    BOOL bResult = pTarget->OnCmdMsg(m_nID, (int)CN_UPDATE_COMMAND_UI, this, nullptr);
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info = {nullptr, nullptr};
        // With info, the route only looks for a CN_COMMAND handler, and the item is enabled
        // exactly when one exists.
        BOOL bHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
        Enable(bHandler);
    }
    // TRUE when an update handler took the item.
    return bResult;
}
