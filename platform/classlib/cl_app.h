// The application: CWinApp (start-up, message loop, document templates,
// file commands, registry profile, recent-file list), CCommandLineInfo,
// and the Afx helpers (AfxGetApp, AfxGetMainWnd, AfxMessageBox, ...).
//
// Start-up. A program defines exactly one global object of a CWinApp
// subclass; its constructor registers it as the application. The
// program's entry (WinMain, in this library) calls AfxWinMain, which
// runs InitApplication and InitInstance, then Run (the message loop)
// until the main window is destroyed, then ExitInstance, and returns the
// exit code.
//
// Tests. A test program links this library and its own main(); it may
// define its own CWinApp subclass (or link the program's global theApp)
// and run the whole application in-process:
//
//   int main() {
//       // start a driver thread that waits for AfxGetMainWnd(), then sends
//       // or posts real messages to the windows (commands, keys, WM_CLOSE)
//       int rc = AfxWinMain(GetModuleHandleA(nullptr), nullptr, (LPSTR)"file.avi", SW_SHOW);
//       ...
//   }
//
// AfxWinMain uses lpCmdLine (the arguments without the program name) for
// ParseCommandLine, so a test chooses the command line. It may be called
// again after it returned: AfxWinTerm releases the templates, the
// recent-file list and the main-window pointer, and the next call runs
// InitInstance on the same application object again.
#pragma once

#include <windows.h>
#include <list>
#include <vector>

#include "cl_thread.h"
#include "cl_docview.h"

class CWinApp;

// ---- Command line --------------------------------------------------------------
class CCommandLineInfo : public CObject {
public:
    CCommandLineInfo();
    ~CCommandLineInfo() override {}

    // Called by CWinApp::ParseCommandLine for each argument; a flag is
    // given without its leading '/' or '-'.
    virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);

    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 };

    BOOL m_bShowSplash;
    BOOL m_bRunEmbedded;
    BOOL m_bRunAutomated;
    int m_nShellCommand;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;
};

// ---- Recent-file list ------------------------------------------------------------
// The most-recently-used files: kept in the registry section lpszSection
// (entries lpszEntryFormat, "File%d"), shown in the File menu in place of
// the item ID_FILE_MRU_FILE1 as "&1 name", ... .
class CRecentFileList {
public:
    CRecentFileList(UINT nStart, LPCSTR lpszSection, LPCSTR lpszEntryFormat, int nSize, int nMaxDispLen = 30);
    virtual ~CRecentFileList() {}

    int GetSize() const { return m_nSize; }
    CString& operator[](int nIndex) { return m_arrNames[nIndex]; }
    const CString& operator[](int nIndex) const { return m_arrNames[nIndex]; }
    // Puts the path (made absolute) first; an equal path (letter case
    // ignored) moves up instead of being added twice.
    virtual void Add(LPCSTR lpszPathName);
    virtual void Remove(int nIndex);
    // The menu text of an entry; FALSE when the entry is empty.
    virtual BOOL GetDisplayName(CString& strName, int nIndex, LPCSTR lpszCurDir, int nCurDir,
                                BOOL bAtLeastName = TRUE) const;
    // Replaces the menu items from ID_FILE_MRU_FILE1 on with the list (or
    // the original, greyed item when the list is empty).
    virtual void UpdateMenu(CCmdUI* pCmdUI);
    virtual void ReadList();
    virtual void WriteList();

    int m_nSize;
    std::vector<CString> m_arrNames;
    CString m_strSectionName;
    CString m_strEntryFormat;
    UINT m_nStart;
    int m_nMaxDisplayLength;
    CString m_strOriginal;  // the menu text of the placeholder item
};

// ---- The application ------------------------------------------------------------
class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    // Start-up data (set by AfxWinInit).
    HINSTANCE m_hInstance;
    HINSTANCE m_hPrevInstance;
    LPSTR m_lpCmdLine;
    int m_nCmdShow;       // how the main window is first shown
    LPCSTR m_pszAppName;  // the name given, else string AFX_IDS_APP_TITLE, else the module name
    LPCSTR m_pszExeName;  // module name without folder and extension
    LPCSTR m_pszRegistryKey;
    LPCSTR m_pszProfileName;
    LPCSTR m_pszHelpFilePath;

    // ---- Overridables
    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    int ExitInstance() override;  // saves the standard profile settings
    int Run() override;
    BOOL OnIdle(LONG lCount) override;
    virtual int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt);
    virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);
    virtual void AddToRecentFileList(LPCSTR lpszPathName);
    virtual BOOL SaveAllModified();

    // ---- Documents and command line
    void AddDocTemplate(CDocTemplate* pTemplate);
    int GetOpenDocumentCount();
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    // Carries out the parsed command: a new document, or the named file
    // opened as a document. FALSE when that failed, and for the commands
    // after which the program ends (print, register, unregister). /dde
    // returns TRUE without creating a main window: the caller must not
    // count on m_pMainWnd then.
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);
    void CloseAllDocuments(BOOL bEndSession);
    void HideApplication();

    // ---- Registry profile
    // Keeps the profile under HKEY_CURRENT_USER\Software\<key>\<app name>.
    void SetRegistryKey(LPCSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(LPCSTR lpszSection);
    UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);
    CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = nullptr);
    BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);
    // Reads the recent-file list (nMaxMRU entries, 0 for none) and the
    // preview-page setting from the profile.
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    void SaveStdProfileSettings();

    // ---- Printer
    BOOL GetPrinterDeviceDefaults(PRINTDLGA* pPrintDlg);
    HGLOBAL m_hDevMode;
    HGLOBAL m_hDevNames;

    // ---- Cursors and icons
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCSTR lpszCursorName) const { return ::LoadCursorA(nullptr, lpszCursorName); }
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadStandardIcon(LPCSTR lpszIconName) const { return ::LoadIconA(nullptr, lpszIconName); }

    // ---- Commands of the application
    afx_msg void OnFileNew();
    afx_msg void OnFileOpen();
    afx_msg void OnFilePrintSetup();
    afx_msg void OnAppExit();
    afx_msg void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
    afx_msg BOOL OnOpenRecentFile(UINT nID);

    CDocManager* m_pDocManager;
    CRecentFileList* m_pRecentFileList;
    UINT m_nNumPreviewPages;
    BOOL m_bOleInitialized;

    DECLARE_MESSAGE_MAP()
};

// ---- Global helpers ----------------------------------------------------------------
CWinApp* AFXAPI AfxGetApp();
CWnd* AFXAPI AfxGetMainWnd();
LPCSTR AFXAPI AfxGetAppName();
// A message box owned by the main window, titled with the application's
// name; returns the button pressed. The id form shows the string of that
// id (empty when the string table has none).
int AFXAPI AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);
// Loads a string resource; FALSE (and an empty string) when missing.
BOOL AFXAPI AfxLoadString(UINT nIDS, CString& rString);
// Splits a '\n'-separated resource string and returns its part nIndex.
BOOL AFXAPI AfxExtractSubString(CString& rString, LPCSTR lpszFullString, int iSubString, char chSep = '\n');
void AFXAPI AfxFormatString1(CString& rString, UINT nIDS, LPCSTR lpsz1);
// The file part of a path (with its extension).
CString AFXAPI AfxGetFileName(LPCSTR lpszPathName);
// Makes lpszPath absolute into lpszPathOut (MAX_PATH characters).
BOOL AFXAPI AfxFullPath(LPSTR lpszPathOut, LPCSTR lpszFileIn);
BOOL AFXAPI AfxComparePath(LPCSTR lpszPath1, LPCSTR lpszPath2);

// OLE and control containment: AfxOleInit initialises OLE on the calling
// thread (FALSE when that fails), AfxOleTerm undoes it.
BOOL AFXAPI AfxOleInit();
void AFXAPI AfxOleTerm(BOOL bJustRevoke = FALSE);
void AFXAPI AfxEnableControlContainer();
void AFXAPI AfxPostQuitMessage(int nExitCode);

// The entry. WinMain (in this library) calls AfxWinMain with its arguments.
int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
void AFXAPI AfxWinTerm();
