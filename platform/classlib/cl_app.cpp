// The application object, its start-up and message loop, the registry
// profile, the recent-file list, the command line, the Afx helpers and the
// program entry.
#include "cl_app.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cl_core_state.h"
#include "cl_gdi.h"

// Registers CWinApp's run-time class as derived from CWinThread.
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {

// Copies with strdup, so each string it returns is released with free through FreeString. A null
// input stays null.
char* DupString(LPCSTR psz) { return psz != nullptr ? strdup(psz) : nullptr; }

// Takes the pointer by reference and nulls it, so a member released by SetRegistryKey and again by
// the destructor is freed only once.
void FreeString(LPCSTR& psz) {
    free((void*)psz);
    psz = nullptr;
}

// Splits a command line by the system's rules: blanks separate arguments,
// double quotes group, a backslash run before a quote escapes it.
std::vector<std::string> SplitCommandLine(const char* psz) {
    std::vector<std::string> args;
    // A null line yields no arguments. An empty or blank line ends at the first pass and yields
    // the same empty list.
    if (psz == nullptr) return args;
    const char* p = psz;
    for (;;) {
        while (*p == ' ' || *p == '\t') p++;
        if (*p == '\0') break;
        std::string arg;
        bool bQuoted = false;
        // Inside quotes, blanks belong to the argument; outside quotes, a blank or tab ends it.
        while (*p != '\0' && (bQuoted || (*p != ' ' && *p != '\t'))) {
            // Backslashes are counted as a run, and only a run followed by a quote is halved.
            // Three backslashes then a quote give one backslash and a literal quote. Two
            // backslashes then a quote give one backslash, and the quote then toggles quoting on
            // the next pass. Backslashes before any other character are copied unchanged.
            if (*p == '\\') {
                int nSlashes = 0;
                while (*p == '\\') {
                    nSlashes++;
                    p++;
                }
                if (*p == '"') {
                    arg.append((size_t)(nSlashes / 2), '\\');
                    if (nSlashes % 2) {
                        arg += '"';
                        p++;
                    }
                } else {
                    arg.append((size_t)nSlashes, '\\');
                }
            } else if (*p == '"') {
                // Inside quotes, a doubled quote stands for one literal quote. Trace: "a""b" opens
                // quoting, adds a, adds one quote for the pair, adds b, then closes quoting,
                // giving a"b.
                if (bQuoted && p[1] == '"') {
                    arg += '"';
                    p += 2;
                } else {
                    bQuoted = !bQuoted;
                    p++;
                }
            } else {
                arg += *p++;
            }
        }
        // An argument made only of a pair of quotes is still pushed, as an empty string.
        args.push_back(arg);
    }
    return args;
}

// Shortens a path for a menu: the root, "...", and as many trailing parts
// as fit into nMaxLength (the file name at least).
CString AbbreviateName(const CString& strPath, int nMaxLength, BOOL bAtLeastName) {
    int nLength = strPath.GetLength();
    // A path that fits is returned whole.
    if (nLength <= nMaxLength) return strPath;
    const char* psz = strPath;
    const char* pszName = psz;
    for (const char* q = psz; *q; q++) {
        if (*q == '\\' || *q == '/' || *q == ':') pszName = q + 1;
    }
    int nNameLength = lstrlenA(pszName);
    // When the name alone does not fit, or the path has no separator, the result is the bare name
    // (the whole path when there is no separator), or an empty string when bAtLeastName is FALSE.
    if (nNameLength >= nMaxLength || pszName == psz) return bAtLeastName ? CString(pszName) : CString();
    // The root: "C:\" or "\\server\share\".
    int nRoot = 0;
    // Only a drive root is recognised. Any other path gets nRoot 0, so the result starts directly
    // with "...\".
    if (nLength >= 3 && psz[1] == ':' && (psz[2] == '\\' || psz[2] == '/')) nRoot = 3;
    CString strRoot(psz, nRoot);
    // Take whole trailing folder parts while they fit.
    const char* pszTail = pszName;
    const char* pszEnd = pszName - 1;  // the separator before the name
    // Trace: "C:\aaaa\bb\file.txt" (19 characters) with a maximum of 18. The candidate
    // "bb\file.txt" needs 3 + 4 + 11 = 18 and is taken. "aaaa\bb\file.txt" would need 23, so the
    // loop stops and the result is "C:\...\bb\file.txt".
    while (pszEnd > psz + nRoot) {
        const char* q = pszEnd - 1;
        while (q > psz + nRoot && *q != '\\' && *q != '/') q--;
        const char* pszCandidate = (*q == '\\' || *q == '/') ? q + 1 : q;
        // 4 is the length of "...\", so nNeeded is the exact length of the result with this
        // candidate as its tail.
        int nNeeded = nRoot + 4 + lstrlenA(pszCandidate);
        if (nNeeded > nMaxLength) break;
        pszTail = pszCandidate;
        pszEnd = q;
        // Stops once the scan reaches the root, since no folder part is left to add.
        if (pszEnd <= psz + nRoot) break;
    }
    CString strResult = strRoot;
    strResult += "...\\";
    strResult += pszTail;
    return strResult;
}

}  // namespace

// A function-local static holds the one application pointer. It is null before any CWinApp exists,
// whatever the order of global construction, and the returned reference lets the constructor and
// destructor set and clear it.
CWinApp*& AfxAppPointer() {
    static CWinApp* s_pApp = nullptr;
    return s_pApp;
}

// ---- Strings and paths ------------------------------------------------------------------

BOOL AFXAPI AfxLoadString(UINT nIDS, CString& rString) {
    // LoadStringA cuts longer strings to fit the buffer, so at most 4095 characters come back.
    char szBuffer[4096];
    int n = ::LoadStringA(AfxGetResourceHandle(), nIDS, szBuffer, sizeof(szBuffer));
    if (n <= 0) {
        rString.Empty();
        return FALSE;
    }
    rString = CString(szBuffer, n);
    return TRUE;
}

// Trace: "a,b,c" with index 1 and ',' gives "b". Index 3 runs out of separators and returns FALSE
// with an empty string.
BOOL AFXAPI AfxExtractSubString(CString& rString, LPCSTR lpszFullString, int iSubString, char chSep) {
    rString.Empty();
    if (lpszFullString == nullptr) return FALSE;
    while (iSubString--) {
        lpszFullString = std::strchr(lpszFullString, chSep);
        if (lpszFullString == nullptr) return FALSE;
        lpszFullString++;
    }
    const char* pchEnd = std::strchr(lpszFullString, chSep);
    // The last field runs to the end of the string. An empty field between two separators yields
    // an empty string with TRUE.
    int nLen = pchEnd == nullptr ? lstrlenA(lpszFullString) : (int)(pchEnd - lpszFullString);
    rString = CString(lpszFullString, nLen);
    return TRUE;
}

void AFXAPI AfxFormatString1(CString& rString, UINT nIDS, LPCSTR lpsz1) {
    CString strFormat;
    AfxLoadString(nIDS, strFormat);
    std::string s = strFormat.GetString();
    // Only the first "%1" is replaced, and a null lpsz1 puts nothing in its place. A format
    // without "%1" is copied unchanged, and an unknown id gives an empty result.
    size_t pos = s.find("%1");
    if (pos != std::string::npos) s.replace(pos, 2, lpsz1 != nullptr ? lpsz1 : "");
    rString = s.c_str();
}

// Keeps what follows the last '\', '/' or ':', so "C:file.txt" gives "file.txt" and a path ending
// in a separator gives an empty name.
CString AFXAPI AfxGetFileName(LPCSTR lpszPathName) {
    if (lpszPathName == nullptr) return CString();
    const char* pszName = lpszPathName;
    for (const char* p = lpszPathName; *p; p++) {
        if (*p == '\\' || *p == '/' || *p == ':') pszName = p + 1;
    }
    return CString(pszName);
}

BOOL AFXAPI AfxFullPath(LPSTR lpszPathOut, LPCSTR lpszFileIn) {
    if (lpszFileIn == nullptr || *lpszFileIn == '\0') return FALSE;
    // GetFullPathNameA returns 0 on failure, or the size it needs when the result does not fit.
    // Both count as FALSE, and the callers then use the name as given.
    DWORD n = ::GetFullPathNameA(lpszFileIn, MAX_PATH, lpszPathOut, nullptr);
    return n > 0 && n < MAX_PATH;
}

BOOL AFXAPI AfxComparePath(LPCSTR lpszPath1, LPCSTR lpszPath2) {
    char sz1[MAX_PATH], sz2[MAX_PATH];
    // A path that cannot be made full is compared as given, cut to MAX_PATH - 1 characters, and
    // null counts as empty. The final comparison ignores letter case.
    if (!AfxFullPath(sz1, lpszPath1)) lstrcpynA(sz1, lpszPath1 ? lpszPath1 : "", MAX_PATH);
    if (!AfxFullPath(sz2, lpszPath2)) lstrcpynA(sz2, lpszPath2 ? lpszPath2 : "", MAX_PATH);
    return lstrcmpiA(sz1, sz2) == 0;
}

// ---- Global helpers ------------------------------------------------------------------

CWinApp* AFXAPI AfxGetApp() { return AfxAppPointer(); }

CWnd* AFXAPI AfxGetMainWnd() {
    // The current thread's object takes precedence, so in a thread with its own CWinThread this
    // returns that thread's main window.
    CWinThread* pThread = AfxGetThread();
    if (pThread != nullptr) return pThread->GetMainWnd();
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr ? pApp->m_pMainWnd : nullptr;
}

LPCSTR AFXAPI AfxGetAppName() {
    CWinApp* pApp = AfxGetApp();
    return (pApp != nullptr && pApp->m_pszAppName != nullptr) ? pApp->m_pszAppName : "";
}

int AFXAPI AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp) {
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr) return pApp->DoMessageBox(lpszText, nType, nIDHelp);
    // Without an application object, the box has no owner and no caption of the application.
    return ::MessageBoxA(nullptr, lpszText, nullptr, nType);
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString strPrompt;
    AfxLoadString(nIDPrompt, strPrompt);  // a missing string shows an empty box
    // An id of -1 means the prompt's id is used as the help id; DoMessageBox here takes no help id
    // into account.
    if (nIDHelp == (UINT)-1) nIDHelp = nIDPrompt;
    return AfxMessageBox(strPrompt, nType, nIDHelp);
}

BOOL AFXAPI AfxOleInit() {
    HRESULT hr = ::OleInitialize(nullptr);
    if (FAILED(hr)) return FALSE;
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr) {
        if (pApp->m_bOleInitialized) ::OleUninitialize();  // one initialisation is kept per run
        pApp->m_bOleInitialized = TRUE;
    }
    return TRUE;
}

void AFXAPI AfxOleTerm(BOOL) {
    CWinApp* pApp = AfxGetApp();
    // Clearing the flag before uninitialising makes any repeated call, such as the one in
    // AfxWinTerm, do nothing.
    if (pApp != nullptr && pApp->m_bOleInitialized) {
        pApp->m_bOleInitialized = FALSE;
        ::OleUninitialize();
    }
}

void AFXAPI AfxEnableControlContainer() {
    // Windows of this library host no ActiveX controls; nothing to set up.
}

void AFXAPI AfxPostQuitMessage(int nExitCode) { ::PostQuitMessage(nExitCode); }

// ---- CCommandLineInfo -------------------------------------------------------------------

CCommandLineInfo::CCommandLineInfo()
    : m_bShowSplash(TRUE), m_bRunEmbedded(FALSE), m_bRunAutomated(FALSE), m_nShellCommand(FileNew) {}

// Trace: "/pt f.txt prn drv port" sets FilePrintTo, then fills the file, printer, driver and port
// names in turn. Unknown switches are ignored.
void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) {
    if (bFlag) {
        if (lstrcmpiA(pszParam, "pt") == 0)
            m_nShellCommand = FilePrintTo;
        else if (lstrcmpiA(pszParam, "p") == 0)
            m_nShellCommand = FilePrint;
        else if (lstrcmpiA(pszParam, "Register") == 0 || lstrcmpiA(pszParam, "Regserver") == 0)
            m_nShellCommand = AppRegister;
        else if (lstrcmpiA(pszParam, "Unregister") == 0 || lstrcmpiA(pszParam, "Unregserver") == 0)
            m_nShellCommand = AppUnregister;
        else if (lstrcmpiA(pszParam, "dde") == 0)
            m_nShellCommand = FileDDE;
        else if (lstrcmpiA(pszParam, "Embedding") == 0) {
            m_bRunEmbedded = TRUE;
            m_bShowSplash = FALSE;
        } else if (lstrcmpiA(pszParam, "Automation") == 0) {
            m_bRunAutomated = TRUE;
            m_bShowSplash = FALSE;
        }
    } else {
        // The first plain argument is always the file name. Later ones fill printer, driver and
        // port only after "/pt", and any others are dropped.
        if (m_strFileName.IsEmpty())
            m_strFileName = pszParam;
        else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
            m_strPrinterName = pszParam;
        else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
            m_strDriverName = pszParam;
        else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
            m_strPortName = pszParam;
    }
    if (bLast) {
        // A file name alone turns the default FileNew into FileOpen. With no arguments, ParseParam
        // is never called and FileNew stays.
        if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty()) m_nShellCommand = FileOpen;
        // Recomputed at the end, so the splash is hidden exactly when "Embedding" or "Automation"
        // appeared anywhere on the line.
        m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
    }
}

// ---- CRecentFileList --------------------------------------------------------------------

CRecentFileList::CRecentFileList(UINT nStart, LPCSTR lpszSection, LPCSTR lpszEntryFormat, int nSize, int nMaxDispLen)
    : m_nSize(nSize > 0 ? nSize : 0),
      m_arrNames((size_t)(nSize > 0 ? nSize : 0)),
      m_strSectionName(lpszSection),
      m_strEntryFormat(lpszEntryFormat),
      m_nStart(nStart),
      m_nMaxDisplayLength(nMaxDispLen) {}

void CRecentFileList::Add(LPCSTR lpszPathName) {
    // Nothing is kept when the list has no slots or the name is empty.
    if (m_nSize == 0 || lpszPathName == nullptr || *lpszPathName == '\0') return;
    char szTemp[MAX_PATH];
    // Names are stored in full form, so a relative name and its full form match the same entry.
    if (!AfxFullPath(szTemp, lpszPathName)) lstrcpynA(szTemp, lpszPathName, MAX_PATH);
    int iMRU;
    // The search stops one slot short of the end. When the path is not listed, iMRU ends at
    // m_nSize - 1 and the shift drops the oldest entry: with four slots [A,B,C,D], adding E gives
    // [E,A,B,C], and adding C gives [C,A,B,D].
    for (iMRU = 0; iMRU < m_nSize - 1; iMRU++) {
        if (!m_arrNames[(size_t)iMRU].IsEmpty() && AfxComparePath(m_arrNames[(size_t)iMRU], szTemp))
            break;  // already listed: it moves to the top
    }
    for (; iMRU > 0; iMRU--) m_arrNames[(size_t)iMRU] = m_arrNames[(size_t)iMRU - 1];
    m_arrNames[0] = szTemp;
    WriteList();  // kept at once, so an ended process loses nothing
}

void CRecentFileList::Remove(int nIndex) {
    if (nIndex < 0 || nIndex >= m_nSize) return;
    m_arrNames[(size_t)nIndex].Empty();
    // Later entries move up one place and the last slot is emptied, so the filled entries stay
    // together at the front.
    for (int i = nIndex; i < m_nSize - 1; i++) m_arrNames[(size_t)i] = m_arrNames[(size_t)i + 1];
    m_arrNames[(size_t)m_nSize - 1].Empty();
    WriteList();
}

BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCSTR lpszCurDir, int nCurDir,
                                     BOOL bAtLeastName) const {
    // An empty slot reports FALSE, which UpdateMenu takes as the end of the list.
    if (nIndex < 0 || nIndex >= m_nSize || m_arrNames[(size_t)nIndex].IsEmpty()) return FALSE;
    const CString& strPath = m_arrNames[(size_t)nIndex];
    // A file of the current folder is shown by its name alone.
    if (lpszCurDir != nullptr && nCurDir > 0 && strPath.GetLength() > nCurDir &&
        strPath.Left(nCurDir).CompareNoCase(CString(lpszCurDir, nCurDir)) == 0) {
        CString strRest = strPath.Mid(nCurDir);
        if (strRest.Find('\\') < 0 && strRest.Find('/') < 0) {
            strName = strRest;
            return TRUE;
        }
    }
    // A non-positive maximum display length shows the full path.
    strName = m_nMaxDisplayLength > 0 ? AbbreviateName(strPath, m_nMaxDisplayLength, bAtLeastName) : strPath;
    return TRUE;
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI) {
    CMenu* pMenu = pCmdUI->m_pMenu;
    // The menu's own text for the first item is captured once, before any rewrite, so it can be
    // restored when the list becomes empty.
    if (m_strOriginal.IsEmpty() && pMenu != nullptr) pMenu->GetMenuString(pCmdUI->m_nID, m_strOriginal, MF_BYCOMMAND);

    if (m_nSize == 0 || m_arrNames[0].IsEmpty()) {
        // No recent files: the placeholder item, greyed.
        if (pMenu != nullptr) {
            // Removes the items of the second and later ids. The first item stays as the
            // placeholder and gets its original text back.
            for (int i = 1; i < m_nSize; i++) pMenu->DeleteMenu(pCmdUI->m_nID + (UINT)i, MF_BYCOMMAND);
            pCmdUI->m_nIndexMax = pMenu->GetMenuItemCount();
        }
        if (!m_strOriginal.IsEmpty()) pCmdUI->SetText(m_strOriginal);
        pCmdUI->Enable(FALSE);
        return;
    }
    if (pMenu == nullptr) return;

    char szCurDir[MAX_PATH + 1] = "";
    int nCurDir = (int)::GetCurrentDirectoryA(MAX_PATH, szCurDir);
    // A trailing backslash is added when there is room, so GetDisplayName's prefix test matches
    // whole folders; a root such as "C:\" already ends in one.
    if (nCurDir > 0 && nCurDir < MAX_PATH - 1 && szCurDir[nCurDir - 1] != '\\') {
        szCurDir[nCurDir++] = '\\';
        szCurDir[nCurDir] = '\0';
    }
    UINT nFirstID = pCmdUI->m_nID;
    std::vector<CString> items;
    for (int i = 0; i < m_nSize; i++) {
        CString strName;
        // Stops at the first empty slot, which the compact order that Add and Remove keep makes
        // the end of the filled entries.
        if (!GetDisplayName(strName, i, szCurDir, nCurDir)) break;
        strName.Replace("&", "&&");  // no accidental mnemonics
        CString strItem;
        // Mnemonic digits: with m_nStart 0, entries 1 to 9 get &1 to &9 and a tenth entry gets &0.
        strItem.Format("&%d %s", (int)((i + 1 + (int)m_nStart) % 10), (const char*)strName);
        items.push_back(strItem);
    }

    // The menu may already show exactly these items (updates come at every
    // idle time): then it stays as it is.
    bool bSame = true;
    // Positions are compared from m_nIndex onward. For ids past the filled entries, only their
    // absence counts, since GetMenuState returns -1 for a missing id. Each shown item must also be
    // enabled, so a greyed placeholder from the empty state forces a rewrite.
    for (int i = 0; i < m_nSize && bSame; i++) {
        int nPos = (int)pCmdUI->m_nIndex + i;
        UINT nID = nFirstID + (UINT)i;
        if (i < (int)items.size()) {
            CString strText;
            bSame = nPos < (int)pMenu->GetMenuItemCount() && pMenu->GetMenuItemID(nPos) == nID &&
                    pMenu->GetMenuString((UINT)nPos, strText, MF_BYPOSITION) >= 0 && strText == items[(size_t)i] &&
                    (pMenu->GetMenuState((UINT)nPos, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) == 0;
        } else {
            bSame = pMenu->GetMenuState(nID, MF_BYCOMMAND) == (UINT)-1;
        }
    }
    if (bSame) {
        // Leaves m_nIndex on the last item of the list, just as after a rewrite.
        pCmdUI->m_nIndex += (UINT)items.size() - 1;
        pCmdUI->m_nIndexMax = pMenu->GetMenuItemCount();
        pCmdUI->m_bEnableChanged = TRUE;
        return;
    }

    // Deleting by command id also removes the greyed placeholder, which carries the first id.
    for (int i = 0; i < m_nSize; i++) pMenu->DeleteMenu(pCmdUI->m_nID + (UINT)i, MF_BYCOMMAND);
    for (size_t i = 0; i < items.size(); i++)
        pMenu->InsertMenu(pCmdUI->m_nIndex++, MF_STRING | MF_BYPOSITION, nFirstID + (UINT)i, items[i]);
    // The frame's update loop continues after the items just inserted.
    pCmdUI->m_nIndex--;
    pCmdUI->m_nID = nFirstID;
    pCmdUI->m_nIndexMax = pMenu->GetMenuItemCount();
    pCmdUI->m_bEnableChanged = TRUE;
}

void CRecentFileList::ReadList() {
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr) return;
    for (int i = 0; i < m_nSize; i++) {
        CString strEntry;
        // Entry names come from the format and the 1-based slot, so "File%d" gives File1, File2
        // and so on. An entry missing from the profile reads as empty.
        strEntry.Format(m_strEntryFormat, i + 1);
        m_arrNames[(size_t)i] = pApp->GetProfileString(m_strSectionName, strEntry, "");
    }
}

void CRecentFileList::WriteList() {
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr) return;
    for (int i = 0; i < m_nSize; i++) {
        CString strEntry;
        strEntry.Format(m_strEntryFormat, i + 1);
        // An empty slot deletes its entry, so after a removal no stale name stays in the profile
        // to return on the next ReadList.
        if (m_arrNames[(size_t)i].IsEmpty())
            pApp->WriteProfileString(m_strSectionName, strEntry, nullptr);
        else
            pApp->WriteProfileString(m_strSectionName, strEntry, m_arrNames[(size_t)i]);
    }
}

// ---- CWinApp -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR lpszAppName)
    : m_hInstance(nullptr),
      m_hPrevInstance(nullptr),
      m_lpCmdLine(nullptr),
      m_nCmdShow(SW_SHOWNORMAL),
      m_pszAppName(DupString(lpszAppName)),
      m_pszExeName(nullptr),
      m_pszRegistryKey(nullptr),
      m_pszProfileName(nullptr),
      m_pszHelpFilePath(nullptr),
      m_hDevMode(nullptr),
      m_hDevNames(nullptr),
      m_pDocManager(nullptr),
      m_pRecentFileList(nullptr),
      m_nNumPreviewPages(0),
      m_bOleInitialized(FALSE) {
    m_bAutoDelete = FALSE;  // the application object is a global
    // The newest CWinApp becomes the one that AfxGetApp returns. On destruction, only the object
    // still registered clears the pointer.
    AfxAppPointer() = this;
}

CWinApp::~CWinApp() {
    delete m_pDocManager;
    m_pDocManager = nullptr;
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    if (m_hDevMode != nullptr) ::GlobalFree(m_hDevMode);
    if (m_hDevNames != nullptr) ::GlobalFree(m_hDevNames);
    FreeString(m_pszAppName);
    FreeString(m_pszExeName);
    FreeString(m_pszRegistryKey);
    FreeString(m_pszProfileName);
    FreeString(m_pszHelpFilePath);
    // m_lpCmdLine comes from strdup in AfxWinInit, so it is released with free.
    free(m_lpCmdLine);
    m_lpCmdLine = nullptr;
    if (AfxAppPointer() == this) AfxAppPointer() = nullptr;
}

BOOL CWinApp::InitApplication() { return TRUE; }

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() {
    SaveStdProfileSettings();
    // Returns the wParam of m_msgCur. AfxWinInit zeroes that message, so when InitInstance fails
    // the result is 0.
    return (int)m_msgCur.wParam;
}

int CWinApp::Run() {
    // Nothing to run without a main window.
    if (m_pMainWnd == nullptr) AfxPostQuitMessage(0);
    return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount) {
    // Counts 0 and 1 each run the base idle work, and count 0 also runs the idle work of the first
    // document of each template. Returning TRUE only for count 0 asks for one more idle call,
    // after which idle work stops.
    if (lCount <= 0) {
        CWinThread::OnIdle(lCount);
        if (m_pDocManager != nullptr) {
            for (CDocTemplate* pTemplate : m_pDocManager->GetTemplates()) {
                CDocument* pDoc = pTemplate->GetFirstDoc();
                if (pDoc != nullptr) pDoc->OnIdle();
            }
        }
    } else if (lCount == 1) {
        CWinThread::OnIdle(lCount);
    }
    return lCount < 1;
}

int CWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT) {
    HWND hWndTop = nullptr;
    // hWndTop, when set, is re-enabled after the box closes. The owner is enabled first unless it
    // is that top window.
    CWnd* pOwner = CWnd::GetSafeOwner(nullptr, &hWndTop);
    HWND hWnd = pOwner->GetSafeHwnd();
    if (hWnd != hWndTop && hWnd != nullptr) ::EnableWindow(hWnd, TRUE);
    // A box given no icon gets one: OK and OK/Cancel boxes get an exclamation mark, and Yes/No
    // boxes get a question mark. Other types stay without an icon.
    if ((nType & MB_ICONMASK) == 0) {
        switch (nType & MB_TYPEMASK) {
            case MB_OK:
            case MB_OKCANCEL:
                nType |= MB_ICONEXCLAMATION;
                break;
            case MB_YESNO:
            case MB_YESNOCANCEL:
                nType |= MB_ICONQUESTION;
                break;
            default:
                break;
        }
    }
    // The caption is the application's name, which is empty until AfxWinInit names it when none
    // was given.
    int nResult = ::MessageBoxA(hWnd, lpszPrompt != nullptr ? lpszPrompt : "", AfxGetAppName(), nType);
    if (hWndTop != nullptr) ::EnableWindow(hWndTop, TRUE);
    return nResult;
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName) {
    if (m_pDocManager == nullptr) return nullptr;
    return m_pDocManager->OpenDocumentFile(lpszFileName);
}

void CWinApp::AddToRecentFileList(LPCSTR lpszPathName) {
    if (m_pRecentFileList != nullptr) m_pRecentFileList->Add(lpszPathName);
}

BOOL CWinApp::SaveAllModified() { return m_pDocManager == nullptr || m_pDocManager->SaveAllModified(); }

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    // The document manager is created with the first template. Until then, OpenDocumentFile,
    // OnFileNew, OnFileOpen and the other document calls do nothing.
    if (m_pDocManager == nullptr) m_pDocManager = new CDocManager;
    m_pDocManager->AddDocTemplate(pTemplate);
}

int CWinApp::GetOpenDocumentCount() { return m_pDocManager ? m_pDocManager->GetOpenDocumentCount() : 0; }

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo) {
    std::vector<std::string> args = SplitCommandLine(m_lpCmdLine);
    for (size_t i = 0; i < args.size(); i++) {
        const char* pszParam = args[i].c_str();
        BOOL bFlag = FALSE;
        BOOL bLast = (i + 1 == args.size());
        // A switch is "-name" or "/name"; an absolute path of the host
        // ("/home/x/clip.avi") is a file name, not a switch.
        bool bHostPath = pszParam[0] == '/' && std::strpbrk(pszParam + 1, "/\\") != nullptr;
        // Example: "/p" becomes the switch "p", while "/home/x/clip.avi" goes to ParseParam
        // unchanged as a file name.
        if ((pszParam[0] == '-' || pszParam[0] == '/') && !bHostPath) {
            bFlag = TRUE;
            pszParam++;
        }
        rCmdInfo.ParseParam(pszParam, bFlag, bLast);
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo) {
    BOOL bResult = TRUE;
    switch (rCmdInfo.m_nShellCommand) {
        case CCommandLineInfo::FileNew:
            // A handler routed for ID_FILE_NEW takes precedence, and OnFileNew runs only when none
            // handles it. Start-up counts as failed when no main window exists afterwards.
            if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr)) OnFileNew();
            if (m_pMainWnd == nullptr) bResult = FALSE;
            break;
        case CCommandLineInfo::FileOpen:
            if (OpenDocumentFile(rCmdInfo.m_strFileName) == nullptr) bResult = FALSE;
            break;
        case CCommandLineInfo::FilePrint:
        case CCommandLineInfo::FilePrintTo:
            // Print the file, then end.
            if (OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr && m_pMainWnd != nullptr)
                m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
            bResult = FALSE;
            break;
        case CCommandLineInfo::AppRegister:
        case CCommandLineInfo::AppUnregister:
            bResult = FALSE;  // nothing to register; the program ends
            break;
        case CCommandLineInfo::FileDDE:
        case CCommandLineInfo::FileNothing:
        default:
            break;
    }
    return bResult;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
    if (m_pDocManager != nullptr) m_pDocManager->CloseAllDocuments(bEndSession);
}

void CWinApp::HideApplication() {
    if (m_pMainWnd == nullptr || m_pMainWnd->m_hWnd == nullptr) return;
    m_pMainWnd->ShowWindow(SW_HIDE);
}

// ---- Registry profile ------------------------------------------------------------------

void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey) {
    // Setting a key moves every profile call from the INI file to the registry. The profile name
    // becomes the application name, used as the subkey below the given key: key K and name App
    // give HKEY_CURRENT_USER\Software\K\App.
    FreeString(m_pszRegistryKey);
    m_pszRegistryKey = DupString(lpszRegistryKey);
    FreeString(m_pszProfileName);
    m_pszProfileName = DupString(m_pszAppName != nullptr ? m_pszAppName : "");
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey) {
    CString strKey;
    AfxLoadString(nIDRegistryKey, strKey);
    SetRegistryKey(strKey);
}

HKEY CWinApp::GetAppRegistryKey() {
    if (m_pszRegistryKey == nullptr || m_pszProfileName == nullptr) return nullptr;
    HKEY hSoftKey = nullptr, hCompanyKey = nullptr, hAppKey = nullptr;
    // Opens Software under the current user, then creates or opens the given key and the profile
    // subkey below it. The intermediate keys are closed, and the caller owns and must close the
    // returned key, which is null when any step failed.
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_WRITE | KEY_READ, &hSoftKey) == ERROR_SUCCESS) {
        DWORD dw;
        if (::RegCreateKeyExA(hSoftKey, m_pszRegistryKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ,
                              nullptr, &hCompanyKey, &dw) == ERROR_SUCCESS) {
            ::RegCreateKeyExA(hCompanyKey, m_pszProfileName, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ,
                              nullptr, &hAppKey, &dw);
        }
    }
    if (hSoftKey != nullptr) ::RegCloseKey(hSoftKey);
    if (hCompanyKey != nullptr) ::RegCloseKey(hCompanyKey);
    return hAppKey;
}

HKEY CWinApp::GetSectionKey(LPCSTR lpszSection) {
    // The section key is created when it is missing, so even a read adds an empty section.
    HKEY hAppKey = GetAppRegistryKey();
    if (hAppKey == nullptr) return nullptr;
    HKEY hSectionKey = nullptr;
    DWORD dw;
    ::RegCreateKeyExA(hAppKey, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ, nullptr,
                      &hSectionKey, &dw);
    ::RegCloseKey(hAppKey);
    return hSectionKey;
}

UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) {
    if (m_pszRegistryKey != nullptr) {
        HKEY hSecKey = GetSectionKey(lpszSection);
        // A missing key, a missing value, or a value of another type or size each yield nDefault.
        if (hSecKey == nullptr) return (UINT)nDefault;
        DWORD dwValue = 0, dwType = 0, dwCount = sizeof(DWORD);
        LONG lResult = ::RegQueryValueExA(hSecKey, lpszEntry, nullptr, &dwType, (LPBYTE)&dwValue, &dwCount);
        ::RegCloseKey(hSecKey);
        if (lResult == ERROR_SUCCESS && dwType == REG_DWORD && dwCount == sizeof(DWORD)) return (UINT)dwValue;
        return (UINT)nDefault;
    }
    return ::GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue) {
    if (m_pszRegistryKey != nullptr) {
        HKEY hSecKey = GetSectionKey(lpszSection);
        if (hSecKey == nullptr) return FALSE;
        DWORD dwValue = (DWORD)nValue;
        LONG lResult = ::RegSetValueExA(hSecKey, lpszEntry, 0, REG_DWORD, (const BYTE*)&dwValue, sizeof(dwValue));
        ::RegCloseKey(hSecKey);
        return lResult == ERROR_SUCCESS;
    }
    // 16 characters hold any int: the 11 of -2147483648 plus the terminator.
    char sz[16];
    std::snprintf(sz, sizeof(sz), "%d", nValue);
    return ::WritePrivateProfileStringA(lpszSection, lpszEntry, sz, m_pszProfileName);
}

CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault) {
    CString strDefault(lpszDefault != nullptr ? lpszDefault : "");
    if (m_pszRegistryKey != nullptr) {
        HKEY hSecKey = GetSectionKey(lpszSection);
        if (hSecKey == nullptr) return strDefault;
        DWORD dwType = 0, dwCount = 0;
        CString strValue;
        // The first query passes no buffer and asks only for the size. buf gets one extra zero, so
        // the text is terminated even when the stored data lacks its own terminator.
        LONG lResult = ::RegQueryValueExA(hSecKey, lpszEntry, nullptr, &dwType, nullptr, &dwCount);
        if (lResult == ERROR_SUCCESS && dwType == REG_SZ) {
            std::string buf((size_t)dwCount + 1, '\0');
            lResult = ::RegQueryValueExA(hSecKey, lpszEntry, nullptr, &dwType, (LPBYTE)&buf[0], &dwCount);
            if (lResult == ERROR_SUCCESS) strValue = buf.c_str();
        }
        ::RegCloseKey(hSecKey);
        // A value of another type, or a failed second read, gives the default rather than partial
        // text.
        return (lResult == ERROR_SUCCESS && dwType == REG_SZ) ? strValue : strDefault;
    }
    if (m_pszProfileName == nullptr) return strDefault;
    // Longer values come back cut to fit 4095 characters.
    char sz[4096];
    ::GetPrivateProfileStringA(lpszSection, lpszEntry, strDefault, sz, sizeof(sz), m_pszProfileName);
    return CString(sz);
}

BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue) {
    if (m_pszRegistryKey != nullptr) {
        if (lpszEntry == nullptr) {
            // The whole section goes.
            HKEY hAppKey = GetAppRegistryKey();
            if (hAppKey == nullptr) return FALSE;
            LONG lResult = ::RegDeleteKeyA(hAppKey, lpszSection);
            ::RegCloseKey(hAppKey);
            return lResult == ERROR_SUCCESS;
        }
        HKEY hSecKey = GetSectionKey(lpszSection);
        if (hSecKey == nullptr) return FALSE;
        LONG lResult;
        if (lpszValue == nullptr) {
            lResult = ::RegDeleteValueA(hSecKey, lpszEntry);
            // Deleting an entry that does not exist counts as success, so WriteList may clear
            // empty slots on every call.
            if (lResult == ERROR_FILE_NOT_FOUND) lResult = ERROR_SUCCESS;
        } else {
            // The size includes the terminating zero stored with REG_SZ data.
            lResult =
                ::RegSetValueExA(hSecKey, lpszEntry, 0, REG_SZ, (const BYTE*)lpszValue, (DWORD)lstrlenA(lpszValue) + 1);
        }
        ::RegCloseKey(hSecKey);
        return lResult == ERROR_SUCCESS;
    }
    if (m_pszProfileName == nullptr) return FALSE;
    // In the INI file, a null lpszValue deletes the entry and a null lpszEntry deletes the whole
    // section.
    return ::WritePrivateProfileStringA(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
    if (nMaxMRU > 16) nMaxMRU = 16;  // the ids ID_FILE_MRU_FILE1..16
    // nMaxMRU 0 leaves any existing list in place and creates none.
    if (nMaxMRU != 0) {
        delete m_pRecentFileList;
        // The new list numbers its mnemonics from 0 and at once reads entries File1 to FileN of
        // the "Recent File List" section.
        m_pRecentFileList = new CRecentFileList(0, "Recent File List", "File%d", (int)nMaxMRU);
        m_pRecentFileList->ReadList();
    }
    m_nNumPreviewPages = GetProfileInt("Settings", "PreviewPages", 0);
}

void CWinApp::SaveStdProfileSettings() {
    if (m_pRecentFileList != nullptr) m_pRecentFileList->WriteList();
    // A count of zero is not written, so a count stored earlier is left as it was.
    if (m_nNumPreviewPages != 0) WriteProfileInt("Settings", "PreviewPages", (int)m_nNumPreviewPages);
}

// ---- Printer, cursors, icons -------------------------------------------------------------

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLGA* pPrintDlg) {
    // The default printer is fetched once and its handles are kept by the application, which hands
    // the same handles to each caller and frees them in its destructor.
    if (m_hDevNames == nullptr) {
        PRINTDLGA pd = {};
        pd.lStructSize = sizeof(pd);
        pd.Flags = PD_RETURNDEFAULT;
        if (!::PrintDlgA(&pd)) return FALSE;
        m_hDevMode = pd.hDevMode;
        m_hDevNames = pd.hDevNames;
    }
    pPrintDlg->hDevMode = m_hDevMode;
    pPrintDlg->hDevNames = m_hDevNames;
    return TRUE;
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const {
    return ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
}

HICON CWinApp::LoadIcon(UINT nIDResource) const {
    return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
}

// ---- Commands ---------------------------------------------------------------------------

void CWinApp::OnFileNew() {
    if (m_pDocManager != nullptr) m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen() {
    if (m_pDocManager != nullptr) m_pDocManager->OnFileOpen();
}

void CWinApp::OnFilePrintSetup() {
    PRINTDLGA pd = {};
    pd.lStructSize = sizeof(pd);
    CWnd* pOwner = CWnd::GetSafeOwner(nullptr, nullptr);
    pd.hwndOwner = pOwner->GetSafeHwnd();
    pd.Flags = PD_PRINTSETUP;
    pd.hDevMode = m_hDevMode;
    pd.hDevNames = m_hDevNames;
    if (::PrintDlgA(&pd)) {
        // The dialog may return new handles. An old handle is freed only when it was replaced,
        // never one that the dialog returned.
        if (m_hDevMode != nullptr && m_hDevMode != pd.hDevMode) ::GlobalFree(m_hDevMode);
        if (m_hDevNames != nullptr && m_hDevNames != pd.hDevNames) ::GlobalFree(m_hDevNames);
        m_hDevMode = pd.hDevMode;
        m_hDevNames = pd.hDevNames;
    }
}

void CWinApp::OnAppExit() {
    // Sends WM_CLOSE rather than posting a quit, so the main window's own close handling runs
    // first.
    if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr) m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) {
    if (m_pRecentFileList == nullptr) {
        // Without a recent-file list, the menu item is greyed.
        pCmdUI->Enable(FALSE);
        return;
    }
    m_pRecentFileList->UpdateMenu(pCmdUI);
}

BOOL CWinApp::OnOpenRecentFile(UINT nID) {
    if (m_pRecentFileList == nullptr) return FALSE;
    // The id range maps to slots 0 to 15. Ids past the list's size, or of empty slots, return
    // FALSE, so the command is not taken as handled.
    int nIndex = (int)nID - ID_FILE_MRU_FILE1;
    if (nIndex < 0 || nIndex >= m_pRecentFileList->GetSize() || (*m_pRecentFileList)[nIndex].IsEmpty()) return FALSE;
    CString strPath = (*m_pRecentFileList)[nIndex];  // the list reorders while the file opens
    if (OpenDocumentFile(strPath) == nullptr) {
        // A file that cannot be opened leaves the list.
        for (int i = 0; i < m_pRecentFileList->GetSize(); i++) {
            if (AfxComparePath((*m_pRecentFileList)[i], strPath)) {
                m_pRecentFileList->Remove(i);
                break;
            }
        }
    }
    return TRUE;
}

// ---- Start-up and end --------------------------------------------------------------------

BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr) return FALSE;
    // A null instance handle falls back to the running module's handle.
    pApp->m_hInstance = hInstance != nullptr ? hInstance : ::GetModuleHandleA(nullptr);
    pApp->m_hPrevInstance = hPrevInstance;
    free(pApp->m_lpCmdLine);
    // A copy is kept so that ParseCommandLine can split it later; a null line becomes empty.
    pApp->m_lpCmdLine = strdup(lpCmdLine != nullptr ? lpCmdLine : "");
    pApp->m_nCmdShow = nCmdShow;
    pApp->m_nThreadID = ::GetCurrentThreadId();
    pApp->m_msgCur = MSG();
    // Makes the application this thread's current thread object, which AfxGetMainWnd consults
    // first.
    AfxGetThreadState()->m_pCurrentWinThread = pApp;

    // The module's name, without folder and extension.
    char szModule[MAX_PATH] = "";
    ::GetModuleFileNameA(pApp->m_hInstance, szModule, MAX_PATH);
    CString strExe = AfxGetFileName(szModule);
    // Trace: "C:\bin\Editor.exe" gives "Editor.exe", then "Editor". A name whose only dot comes
    // first keeps it, since nDot must be above 0.
    int nDot = strExe.ReverseFind('.');
    if (nDot > 0) strExe = strExe.Left(nDot);
    if (pApp->m_pszExeName == nullptr) pApp->m_pszExeName = DupString(strExe);
    // The application's name: the one given, else the string
    // AFX_IDS_APP_TITLE, else the module's name.
    if (pApp->m_pszAppName == nullptr) {
        CString strTitle;
        if (AfxLoadString(AFX_IDS_APP_TITLE, strTitle) && !strTitle.IsEmpty())
            pApp->m_pszAppName = DupString(strTitle);
        else
            pApp->m_pszAppName = DupString(strExe);
    }
    // The default INI name is the module name plus ".INI"; SetRegistryKey replaces it with the
    // application name.
    if (pApp->m_pszProfileName == nullptr) {
        CString strIni = strExe + ".INI";
        pApp->m_pszProfileName = DupString(strIni);
    }
    return TRUE;
}

void AFXAPI AfxWinTerm() {
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr) {
        // The main window is destroyed before the documents close, and the pointer is cleared so
        // nothing later sends to it.
        if (pApp->m_pMainWnd != nullptr && ::IsWindow(pApp->m_pMainWnd->GetSafeHwnd()))
            pApp->m_pMainWnd->DestroyWindow();
        pApp->m_pMainWnd = nullptr;
        pApp->CloseAllDocuments(TRUE);
        delete pApp->m_pDocManager;
        pApp->m_pDocManager = nullptr;
        delete pApp->m_pRecentFileList;
        pApp->m_pRecentFileList = nullptr;
    }
    // Balances AfxOleInit, and does nothing when OLE was never started.
    AfxOleTerm();
    AfxDeleteTempMaps();
    // A quit request left by the destroyed main window must not end the
    // next run of the application in this thread.
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    // Cleared only while it still names this application, so a thread object set in the meantime
    // is left in place.
    if (pApp != nullptr && pState->m_pCurrentWinThread == pApp) pState->m_pCurrentWinThread = nullptr;
}

int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    CWinApp* pApp = AfxGetApp();
    // Without an application object there is nothing to run, and the result is -1.
    if (pApp == nullptr) return -1;
    int nReturnCode = -1;
    if (AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow) && pApp->InitApplication()) {
        // A failed InitInstance destroys any main window it created and still runs ExitInstance,
        // so the profile settings are saved; Run is skipped.
        if (!pApp->InitInstance()) {
            if (pApp->m_pMainWnd != nullptr && ::IsWindow(pApp->m_pMainWnd->GetSafeHwnd()))
                pApp->m_pMainWnd->DestroyWindow();
            nReturnCode = pApp->ExitInstance();
        } else {
            nReturnCode = pApp->Run();
        }
    }
    // Clean-up runs on every path, including a failed AfxWinInit or InitApplication.
    AfxWinTerm();
    return nReturnCode;
}

// The program's entry: the system's start-up code calls WinMain.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
