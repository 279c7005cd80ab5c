// Documents, document templates, views and the scrolling view.
#include "cl_docview.h"

#include <climits>

#include "cl_app.h"
#include "cl_core_state.h"
#include "cl_gdi.h"

// Implements the document/view framework: documents keep a list of their views, templates create
// documents and frames, a manager holds the templates and serves File New and File Open, and views
// paint, print and scroll. AddView and RemoveView keep each document's view list and each view's
// m_pDocument back pointer in step, and templates and documents point at each other in the same
// way. Destroying a view's window deletes the view, which detaches it from its document; losing
// the last view can close and delete the document. Commands travel from a view to its document and
// then to the document's template. CScrollView keeps its sizes in pixels and reads its position
// from the window's scroll bars.
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)
IMPLEMENT_DYNAMIC(CView, CWnd)
IMPLEMENT_DYNAMIC(CScrollView, CView)

namespace {

// Reports a framework failure by its prompt string, when the program's
// string table has one.
void ReportFailure(UINT nIDPrompt) {
    // When the prompt is missing or empty, nothing is shown, so the user may never learn of the
    // failure.
    CString strPrompt;
    if (AfxLoadString(nIDPrompt, strPrompt) && !strPrompt.IsEmpty())
        AfxMessageBox(strPrompt, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

// ---- CPrintInfo -----------------------------------------------------------------

CPrintInfo::CPrintInfo()
    : m_pd(),
      m_bDirect(FALSE),
      m_bPreview(FALSE),
      m_bContinuePrinting(TRUE),
      m_nCurPage(1),
      m_nNumPreviewPages(1),
      m_lpUserData(nullptr),
      m_nMinPage(1),
      m_nMaxPage(0xffff) {
    // The dialog fields start with the same range as m_nMinPage and m_nMaxPage: pages 1 to 0xffff
    // and one copy. CView::OnPrepareDC takes a maximum of 0xffff to mean the page count is
    // unknown.
    m_pd.lStructSize = sizeof(m_pd);
    m_pd.nMinPage = 1;
    m_pd.nMaxPage = 0xffff;
    m_pd.nFromPage = 1;
    m_pd.nToPage = 0xffff;
    m_pd.nCopies = 1;
}

// The print record owns the device context that PrintDlgA returned. OnFilePrint detaches its CDC
// so that the context is deleted only here.
CPrintInfo::~CPrintInfo() {
    if (m_pd.hDC != nullptr) ::DeleteDC(m_pd.hDC);
}

// The dialog's From field counts only when the user picked a page range (PD_PAGENUMS). Otherwise
// printing starts at m_nMinPage, which is 1 by default.
UINT CPrintInfo::GetFromPage() const { return (m_pd.Flags & PD_PAGENUMS) ? m_pd.nFromPage : m_nMinPage; }

// With no range picked, printing runs to m_nMaxPage. If that stays at 0xffff, the default
// OnPrepareDC stops the loop after page 1.
UINT CPrintInfo::GetToPage() const { return (m_pd.Flags & PD_PAGENUMS) ? m_pd.nToPage : m_nMaxPage; }

// ---- CDocument -------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
END_MESSAGE_MAP()

CDocument::CDocument() : m_pDocTemplate(nullptr), m_bModified(FALSE), m_bAutoDelete(TRUE), m_bEmbedded(FALSE) {}

// The views' back pointers are cleared first so that their destructors skip RemoveView on this
// dying document. The template is then told to drop its link.
CDocument::~CDocument() {
    for (CView* pView : m_viewList) pView->m_pDocument = nullptr;
    m_viewList.clear();
    if (m_pDocTemplate != nullptr) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCSTR lpszTitle) {
    m_strTitle = lpszTitle;
    // Every frame showing this document takes the new title.
    for (CView* pView : m_viewList) {
        CFrameWnd* pFrame = pView->GetParentFrame();
        // Frames whose window has not been created yet are skipped.
        if (pFrame != nullptr && pFrame->m_hWnd != nullptr) pFrame->OnUpdateFrameTitle(TRUE);
    }
}

void CDocument::SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU) {
    char szFullPath[MAX_PATH];
    // When AfxFullPath fails, the given text is kept as it is, cut by lstrcpynA to at most
    // MAX_PATH - 1 characters.
    if (!AfxFullPath(szFullPath, lpszPathName)) lstrcpynA(szFullPath, lpszPathName, MAX_PATH);
    m_strPathName = szFullPath;
    SetTitle(AfxGetFileName(szFullPath));
    // The full path goes to the recent-file list only when the caller asks for it.
    if (bAddToMRU) {
        CWinApp* pApp = AfxGetApp();
        if (pApp != nullptr) pApp->AddToRecentFileList(m_strPathName);
    }
}

// After the list changes, OnChangedViewList runs, which may close and delete the document.
void CDocument::AddView(CView* pView) {
    m_viewList.push_back(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView) {
    // std::list::remove drops every entry equal to pView, so a view added twice leaves completely.
    m_viewList.remove(pView);
    pView->m_pDocument = nullptr;
    // With auto-delete on, removing the last view closes the document and deletes this object. The
    // caller must not touch the document after RemoveView returns in that case.
    OnChangedViewList();
}

void CDocument::OnChangedViewList() {
    if (m_bAutoDelete && m_viewList.empty()) OnCloseDocument();  // the last view went: the document goes too
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    // The list is copied first because an OnUpdate handler may add or remove views, which would
    // invalidate iterators into m_viewList.
    std::list<CView*> views = m_viewList;
    for (CView* pView : views) {
        // The sender is skipped because it made the change itself. A null sender updates every
        // view.
        if (pView != pSender) pView->OnUpdate(pSender, lHint, pHint);
    }
}

// Returns TRUE. OpenDocumentFile treats FALSE as a failed start and destroys a newly made frame.
BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR lpszPathName) {
    HANDLE hFile = ::CreateFileA(lpszPathName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    // A missing or locked file shows a message and returns FALSE before the old contents are
    // touched.
    if (hFile == INVALID_HANDLE_VALUE) {
        CString strMsg;
        strMsg.Format("Cannot open the document %s.", lpszPathName);
        AfxMessageBox(strMsg, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    DeleteContents();
    // The flag is set while loading and cleared only after Serialize returns. If Serialize does
    // not return normally, the document stays marked modified.
    SetModifiedFlag(TRUE);
    CArchive ar(hFile, CArchive::load);
    // The archive reads from the open handle and carries a pointer back to this document for
    // Serialize to use.
    ar.m_pDocument = this;
    Serialize(ar);
    ::CloseHandle(hFile);
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCSTR) {
    // Nothing of the document is kept in a file: never write one (the
    // path may be that of a file opened as the document).
    SetModifiedFlag(FALSE);
    // Callers see a successful save with the modified flag cleared.
    return TRUE;
}

// Closes every view's frame, then clears the contents and, with auto-delete on, deletes the
// document. The object must not be used after the call in that case.
void CDocument::OnCloseDocument() {
    BOOL bAutoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;  // closing the views must not delete the document yet
    // Destroying a view's window deletes the view (PostNcDestroy), and its destructor calls
    // RemoveView, which shrinks the list. Each pass must shrink the list, or the loop would not
    // end.
    while (!m_viewList.empty()) {
        CView* pView = m_viewList.front();
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame != nullptr) {
            // PreCloseFrame runs while the frame still exists, before the frame and its views are
            // destroyed.
            PreCloseFrame(pFrame);
            pFrame->DestroyWindow();
        } else {
            pView->DestroyWindow();
        }
        // A view that survived its window leaves the list anyway.
        if (!m_viewList.empty() && m_viewList.front() == pView) RemoveView(pView);
    }
    // The flag is restored only once the list is empty, so the removals above could not recurse
    // into OnCloseDocument and delete the document early.
    m_bAutoDelete = bAutoDelete;
    DeleteContents();
    if (m_bAutoDelete) delete this;
}

// Whether a frame may close depends only on SaveModified, which here returns TRUE.
BOOL CDocument::CanCloseFrame(CFrameWnd*) { return SaveModified(); }

BOOL CDocument::SaveModified() {
    // The document holds no data that closing could lose.
    return TRUE;
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

// The ID_FILE_CLOSE handler takes the same path as closing the last view, once SaveModified
// agrees.
void CDocument::OnFileClose() {
    if (!SaveModified()) return;
    OnCloseDocument();
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // Commands the document's own map does not handle go on to its template. Views route here
    // first, so the full order is view, document, template.
    if (m_pDocTemplate != nullptr && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return FALSE;
}

// ---- CDocTemplate ------------------------------------------------------------------

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass) {
    // LoadTemplate does nothing once the strings are loaded, so the second call from
    // CDocManager::AddDocTemplate has no effect.
    LoadTemplate();
}

CDocTemplate::~CDocTemplate() {}

void CDocTemplate::LoadTemplate() {
    if (m_strDocStrings.IsEmpty()) AfxLoadString(m_nIDResource, m_strDocStrings);
}

BOOL CDocTemplate::GetDocString(CString& rString, enum DocStringIndex index) const {
    // AfxExtractSubString picks the field numbered index out of m_strDocStrings, and its result
    // tells whether that field exists.
    return AfxExtractSubString(rString, m_strDocStrings, (int)index);
}

// Only the document's back pointer is set here; CSingleDocTemplate overrides this to also remember
// the document.
void CDocTemplate::AddDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = this; }

void CDocTemplate::RemoveDocument(CDocument* pDoc) {
    // The link is cleared only if the document still points here, so a document that now belongs
    // to another template keeps that link.
    if (pDoc->m_pDocTemplate == this) pDoc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument() {
    // The class must be known and derive from CDocument, or the static_cast below would be
    // unsound. A null from CreateObject is passed on to the caller.
    if (m_pDocClass == nullptr || !m_pDocClass->IsDerivedFrom(RUNTIME_CLASS(CDocument))) return nullptr;
    CDocument* pDocument = static_cast<CDocument*>(m_pDocClass->CreateObject());
    if (pDocument == nullptr) return nullptr;
    AddDocument(pDocument);
    return pDocument;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
    CCreateContext context;
    // The context carries the document and the view class to create. CView::OnCreate reads such a
    // context from its create parameters and attaches itself to m_pCurrentDoc.
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    // The frame class is checked the same way as the document class in CreateNewDocument.
    if (m_pFrameClass == nullptr || !m_pFrameClass->IsDerivedFrom(RUNTIME_CLASS(CFrameWnd))) return nullptr;
    CFrameWnd* pFrame = static_cast<CFrameWnd*>(m_pFrameClass->CreateObject());
    if (pFrame == nullptr) return nullptr;
    // A frame whose creation fails deletes itself.
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return nullptr;
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
    // Hands the document to the frame, which decides from bMakeVisible whether to show itself.
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

BOOL CDocTemplate::SaveAllModified() {
    // Only the document that GetFirstDoc reports is asked. With no document there is nothing to
    // lose, so the result is TRUE.
    CDocument* pDoc = GetFirstDoc();
    return pDoc == nullptr || pDoc->SaveModified();
}

void CDocTemplate::CloseAllDocuments(BOOL) {
    // Closes only the first document; the end-session flag is not used here.
    CDocument* pDoc = GetFirstDoc();
    if (pDoc != nullptr) pDoc->OnCloseDocument();
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCSTR lpszPathName, CDocument*& rpDocMatch) {
    // The checks run in falling order of confidence: an open document with the same path wins
    // outright, then a matching extension, and anything else is still offered as foreign.
    rpDocMatch = nullptr;
    CDocument* pDoc = GetFirstDoc();
    // Documents without a path, such as new untitled ones, never match as already open.
    if (pDoc != nullptr && !pDoc->GetPathName().IsEmpty() && AfxComparePath(pDoc->GetPathName(), lpszPathName)) {
        rpDocMatch = pDoc;
        return yesAlreadyOpen;
    }
    CString strFilterExt;
    if (GetDocString(strFilterExt, filterExt) && !strFilterExt.IsEmpty()) {
        CString strPath(lpszPathName);
        // The extension runs from the last dot, and case is ignored. For a.b.TXT with a filter of
        // .txt, Mid gives .TXT, which counts as native. A path with no dot is foreign.
        int nDot = strPath.ReverseFind('.');
        if (nDot >= 0 && strPath.Mid(nDot).CompareNoCase(strFilterExt) == 0) return yesAttemptNative;
    }
    return yesAttemptForeign;
}

BOOL CDocTemplate::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // Templates add no handlers of their own beyond their message map, so the routing chain ends
    // here.
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- CSingleDocTemplate -------------------------------------------------------------

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                       CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass), m_pOnlyDoc(nullptr) {}

CSingleDocTemplate::~CSingleDocTemplate() {
    // The single document may outlive its template. Its back pointer is cleared so that
    // CDocument's destructor does not call RemoveDocument on a deleted template.
    if (m_pOnlyDoc != nullptr) m_pOnlyDoc->m_pDocTemplate = nullptr;
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc) {
    CDocTemplate::AddDocument(pDoc);
    // A second call replaces the remembered document without touching the earlier one.
    m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc) {
    CDocTemplate::RemoveDocument(pDoc);
    if (m_pOnlyDoc == pDoc) m_pOnlyDoc = nullptr;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument) {
    CString strDocName;
    // The title falls back from the template's docName field to the AFX_IDS_UNTITLED string, and
    // last to the literal Untitled.
    if (!GetDocString(strDocName, docName) || strDocName.IsEmpty()) {
        if (!AfxLoadString(AFX_IDS_UNTITLED, strDocName) || strDocName.IsEmpty()) strDocName = "Untitled";
    }
    pDocument->SetTitle(strDocName);
}

// Either reuses the one document and its frame or creates both. It then starts the document empty
// (null path) or loads the file. On success, a new frame becomes the main window when none exists
// yet.
CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible) {
    CDocument* pDocument = nullptr;
    CFrameWnd* pFrame = nullptr;
    BOOL bCreated = FALSE;
    if (m_pOnlyDoc != nullptr) {
        // One document, one frame, one view: reuse them.
        pDocument = m_pOnlyDoc;
        // If SaveModified refuses, the open stops and the current document is left untouched.
        if (!pDocument->SaveModified()) return nullptr;
        CView* pView = pDocument->GetFirstView();
        pFrame = pView != nullptr ? pView->GetParentFrame() : nullptr;
        // With no view, the main window is tried as the frame. If that window is not a CFrameWnd,
        // a new frame is made below.
        if (pFrame == nullptr) pFrame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    } else {
        pDocument = CreateNewDocument();
        bCreated = TRUE;
    }
    if (pDocument == nullptr) {
        ReportFailure(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    if (pFrame == nullptr) {
        BOOL bAutoDelete = pDocument->m_bAutoDelete;
        pDocument->m_bAutoDelete = FALSE;  // a failed frame must not take the document with it
        pFrame = CreateNewFrame(pDocument, nullptr);
        pDocument->m_bAutoDelete = bAutoDelete;
        if (pFrame == nullptr) {
            ReportFailure(AFX_IDP_FAILED_TO_CREATE_DOC);
            // Only a document made by this call is deleted; a reused document stays.
            if (bCreated) delete pDocument;
            return nullptr;
        }
    }

    if (lpszPathName == nullptr) {
        SetDefaultTitle(pDocument);
        // A new document opened hidden is marked embedded.
        if (!bMakeVisible) pDocument->m_bEmbedded = TRUE;
        if (!pDocument->OnNewDocument()) {
            if (bCreated) pFrame->DestroyWindow();  // takes the document with it
            return nullptr;
        }
    } else {
        // The flag is remembered and cleared before loading, so a failed load that never changed
        // the contents can restore it.
        BOOL bWasModified = pDocument->IsModified();
        pDocument->SetModifiedFlag(FALSE);
        if (!pDocument->OnOpenDocument(lpszPathName)) {
            // On failure, a new document goes away with its frame. A reused document that the load
            // marked modified has half-loaded contents, so it is reset to an empty untitled
            // document. Otherwise the old flag comes back.
            if (bCreated) {
                pFrame->DestroyWindow();
            } else if (!pDocument->IsModified()) {
                pDocument->SetModifiedFlag(bWasModified);
            } else {
                SetDefaultTitle(pDocument);
                pDocument->OnNewDocument();
            }
            return nullptr;
        }
        // The path and title change only after the load has succeeded.
        pDocument->SetPathName(lpszPathName);
    }

    CWinThread* pThread = AfxGetThread();
    if (pThread == nullptr) pThread = AfxGetApp();
    // The main-window slot of the current thread, or failing that of the application, is filled
    // only when it is empty and only with a frame this call created.
    if (bCreated && pThread != nullptr && pThread->m_pMainWnd == nullptr)
        pThread->m_pMainWnd = pFrame;  // the first frame is the main window
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}

// ---- CDocManager ----------------------------------------------------------------------

CDocManager::~CDocManager() {
    // The manager owns its templates and deletes them, so they must come from new and must not be
    // deleted anywhere else.
    for (CDocTemplate* pTemplate : m_templateList) delete pTemplate;
    m_templateList.clear();
}

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate) {
    // Null and duplicate templates are ignored, so a template is never in the list twice and never
    // deleted twice.
    if (pTemplate == nullptr) return;
    for (CDocTemplate* p : m_templateList) {
        if (p == pTemplate) return;
    }
    pTemplate->LoadTemplate();
    m_templateList.push_back(pTemplate);
}

int CDocManager::GetOpenDocumentCount() {
    int nCount = 0;
    for (CDocTemplate* p : m_templateList) {
        // Counts templates that have a first document, not the documents themselves.
        if (p->GetFirstDoc() != nullptr) nCount++;
    }
    return nCount;
}

void CDocManager::OnFileNew() {
    if (m_templateList.empty()) {
        ReportFailure(AFX_IDP_FAILED_TO_CREATE_DOC);
        return;
    }
    // File New always uses the first registered template.
    m_templateList.front()->OpenDocumentFile(nullptr);
}

void CDocManager::OnFileOpen() {
    CString strName;
    if (!DoPromptFileName(strName, 0, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr)) return;
    CWinApp* pApp = AfxGetApp();
    // The chosen name goes through the application's OpenDocumentFile rather than straight to this
    // manager.
    if (pApp != nullptr) pApp->OpenDocumentFile(strName);
}

BOOL CDocManager::DoPromptFileName(CString& fileName, UINT, DWORD lFlags, BOOL bOpenFileDialog,
                                   CDocTemplate* pTemplate) {
    // Filters of the templates ("name\0*.ext\0"), then all files.
    std::string filter;
    for (CDocTemplate* p : m_templateList) {
        if (pTemplate != nullptr && p != pTemplate) continue;
        CString strFilterName, strFilterExt;
        if (p->GetDocString(strFilterName, CDocTemplate::filterName) && !strFilterName.IsEmpty() &&
            p->GetDocString(strFilterExt, CDocTemplate::filterExt) && !strFilterExt.IsEmpty()) {
            filter += strFilterName.GetString();
            filter += '\0';
            filter += '*';
            filter += strFilterExt.GetString();
            // For filterName Text Files and filterExt .txt, this appends the pair Text
            // Files\0*.txt\0.
            filter += '\0';
        }
    }
    filter += "All Files (*.*)";
    filter += '\0';
    filter += "*.*";
    filter += '\0';
    // The extra '\0' ends the list, because the dialog reads pairs until it meets an empty string.
    filter += '\0';

    char szFile[MAX_PATH];
    // The current name seeds the dialog's file box, cut to at most MAX_PATH - 1 characters.
    lstrcpynA(szFile, fileName, MAX_PATH);
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof(ofn);
    CWnd* pOwner = CWnd::GetSafeOwner(nullptr, nullptr);
    ofn.hwndOwner = pOwner->GetSafeHwnd();
    // The filter string is a local that lives until the dialog returns, so the pointer stays valid
    // for the whole call.
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = szFile;
    ofn.nMaxFile = MAX_PATH;
    ofn.Flags = lFlags | OFN_EXPLORER | OFN_ENABLESIZING;
    BOOL bResult = bOpenFileDialog ? ::GetOpenFileNameA(&ofn) : ::GetSaveFileNameA(&ofn);
    if (bResult) fileName = szFile;
    return bResult;
}

CDocument* CDocManager::OpenDocumentFile(LPCSTR lpszFileName) {
    // Empty names and an empty template list return null. The name is made absolute before
    // matching, so it is compared with the stored full paths in the same form.
    if (lpszFileName == nullptr || *lpszFileName == '\0' || m_templateList.empty()) return nullptr;
    char szPath[MAX_PATH];
    if (!AfxFullPath(szPath, lpszFileName)) lstrcpynA(szPath, lpszFileName, MAX_PATH);

    CDocTemplate* pBestTemplate = nullptr;
    CDocument* pOpenDocument = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    for (CDocTemplate* pTemplate : m_templateList) {
        CDocument* pDocMatch = nullptr;
        CDocTemplate::Confidence match = pTemplate->MatchDocType(szPath, pDocMatch);
        // Only a strictly greater confidence replaces the current best, so among equal matches the
        // earlier template keeps the file.
        if (match > bestMatch) {
            bestMatch = match;
            pBestTemplate = pTemplate;
        }
        // An open document ends the search at once, and no further templates are asked.
        if (match == CDocTemplate::yesAlreadyOpen) {
            pOpenDocument = pDocMatch;
            break;
        }
    }
    if (pOpenDocument != nullptr) {
        // Already the open document: bring its frame forward.
        CView* pView = pOpenDocument->GetFirstView();
        if (pView != nullptr) {
            CFrameWnd* pFrame = pView->GetParentFrame();
            if (pFrame != nullptr) pFrame->ActivateFrame();
        }
        return pOpenDocument;
    }
    // Null comes back only if no template did better than noAttempt.
    if (pBestTemplate == nullptr) return nullptr;
    return pBestTemplate->OpenDocumentFile(szPath);
}

BOOL CDocManager::SaveAllModified() {
    for (CDocTemplate* p : m_templateList) {
        // Stops at the first template that refuses, so later templates are not asked.
        if (!p->SaveAllModified()) return FALSE;
    }
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL bEndSession) {
    for (CDocTemplate* p : m_templateList) p->CloseAllDocuments(bEndSession);
}

// ---- CView ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_PAINT()
ON_WM_MOUSEACTIVATE()
ON_WM_CREATE()
ON_WM_DESTROY()
ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMsg)
END_MESSAGE_MAP()

CView::CView() : m_pDocument(nullptr) {}

CView::~CView() {
    // A view deleted while still attached leaves its document's list. If it was the last view,
    // this can close and delete the document.
    if (m_pDocument != nullptr) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCTA& cs) {
    // A view created without a window class gets the framework's standard class, which is
    // registered on demand.
    if (cs.lpszClass == nullptr) {
        AfxEnsureStdWndClasses();
        cs.lpszClass = AFX_WNDFRAMEORVIEW;
    }
    // A requested plain border is swapped for the sunken client edge.
    if (cs.style & WS_BORDER) {
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
        cs.style &= ~WS_BORDER;
    }
    return TRUE;
}

int CView::OnCreate(LPCREATESTRUCTA lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    CCreateContext* pContext = (CCreateContext*)lpcs->lpCreateParams;
    // This is how views made through CDocTemplate::CreateNewFrame join their document, before any
    // initial update runs.
    if (pContext != nullptr && pContext->m_pCurrentDoc != nullptr) pContext->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy() {
    CFrameWnd* pFrame = GetParentFrame();
    // The frame must not keep pointing at a view that is going away.
    if (pFrame != nullptr && pFrame->GetActiveView() == this) pFrame->SetActiveView(nullptr);
    CWnd::OnDestroy();
}

// Views are owned by their window. Destroying the window deletes the view, and the destructor then
// detaches it from its document.
void CView::PostNcDestroy() { delete this; }

void CView::OnPaint() {
    CPaintDC dc(this);
    // Painting and printing share OnDraw. OnPrepareDC first sets the map mode and, in scroll
    // views, the scroll origin.
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
    int nResult = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    // If the base class refuses activation, that result passes through without changing the active
    // view.
    if (nResult == MA_NOACTIVATE || nResult == MA_NOACTIVATEANDEAT) return nResult;
    CFrameWnd* pParentFrame = GetParentFrame();
    if (pParentFrame != nullptr) {
        // A click on the already active view still reasserts focus through OnActivateView.
        if (pParentFrame->GetActiveView() != this)
            pParentFrame->SetActiveView(this);
        else
            OnActivateView(TRUE, this, this);
    }
    return nResult;
}

LRESULT CView::OnInitialUpdateMsg(WPARAM, LPARAM) {
    OnInitialUpdate();
    return 0;
}

// By default the first update is a full repaint through OnUpdate, with no sender and no hint.
void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

// The hint is ignored, and the whole view is invalidated and its background erased.
void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo) {
    // Without a known page count, one page is printed.
    if (pInfo != nullptr && pInfo->GetMaxPage() == 0xffff) pInfo->m_bContinuePrinting = (pInfo->m_nCurPage == 1);
}

void CView::OnActivateView(BOOL bActivate, CView*, CView*) {
    if (!bActivate || m_hWnd == nullptr) return;
    // Take the focus when the view's top-level window is the active one.
    CWnd* pTop = GetTopLevelParent();
    // The view takes focus only if its top-level window is the one the system reports as active.
    if (pTop != nullptr && pTop->m_hWnd == ::GetActiveWindow()) SetFocus();
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // Commands the view and its window do not handle go on to the document, which passes them on
    // to its template.
    if (m_pDocument != nullptr && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return FALSE;
}

// ---- Printing ------------------------------------------------------------------------

BOOL CView::OnPreparePrinting(CPrintInfo*) { return TRUE; }

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

// Each page gets the same drawing with no page offset unless OnPrint is overridden.
void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

// Fills pInfo->m_pd and runs the print dialog. The result is TRUE only if a device context was
// returned.
BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
    CWinApp* pApp = AfxGetApp();
    PRINTDLGA& pd = pInfo->m_pd;
    pd.lStructSize = sizeof(pd);
    if (pApp != nullptr) {
        // The application's last printer settings seed the dialog.
        pd.hDevMode = pApp->m_hDevMode;
        pd.hDevNames = pApp->m_hDevNames;
    }
    if (pInfo->m_bDirect || pInfo->m_bPreview) {
        // Direct printing and preview take the default printer without a dialog and ignore the
        // saved settings.
        pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
        pd.hDevMode = nullptr;
        pd.hDevNames = nullptr;
    } else {
        CWnd* pOwner = CWnd::GetSafeOwner(nullptr, nullptr);
        pd.hwndOwner = pOwner->GetSafeHwnd();
        pd.Flags = PD_RETURNDC | PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION | PD_HIDEPRINTTOFILE;
        // Page numbers are cut to WORD; the default maximum of 0xffff fits exactly.
        pd.nMinPage = (WORD)pInfo->GetMinPage();
        pd.nMaxPage = (WORD)pInfo->GetMaxPage();
        pd.nFromPage = pd.nMinPage;
        pd.nToPage = pd.nMaxPage;
    }
    if (!::PrintDlgA(&pd)) {
        // On cancel or error, the handle fields are cleared from the record and FALSE comes back.
        pd.hDevMode = nullptr;
        pd.hDevNames = nullptr;
        return FALSE;
    }
    if (pApp != nullptr && !(pInfo->m_bDirect || pInfo->m_bPreview)) {
        // The printer chosen becomes the application's printer.
        if (pApp->m_hDevMode != pd.hDevMode && pApp->m_hDevMode != nullptr) ::GlobalFree(pApp->m_hDevMode);
        if (pApp->m_hDevNames != pd.hDevNames && pApp->m_hDevNames != nullptr) ::GlobalFree(pApp->m_hDevNames);
        pApp->m_hDevMode = pd.hDevMode;
        pApp->m_hDevNames = pd.hDevNames;
    } else {
        // Direct and preview runs got default handles that nothing keeps, so they are freed here.
        if (pd.hDevMode != nullptr) ::GlobalFree(pd.hDevMode);
        if (pd.hDevNames != nullptr) ::GlobalFree(pd.hDevNames);
    }
    // The record never keeps the handle fields, so ~CPrintInfo deletes only the device context.
    pd.hDevMode = nullptr;
    pd.hDevNames = nullptr;
    return pd.hDC != nullptr;
}

void CView::OnFilePrint() {
    CPrintInfo printInfo;
    // The base OnPreparePrinting returns TRUE without a dialog and leaves hDC null. Printing
    // therefore does nothing unless an override calls DoPreparePrinting.
    if (!OnPreparePrinting(&printInfo) || printInfo.m_pd.hDC == nullptr) return;
    CDC dcPrint;
    dcPrint.Attach(printInfo.m_pd.hDC);
    dcPrint.m_bPrinting = TRUE;
    OnBeginPrinting(&dcPrint, &printInfo);

    CString strTitle = m_pDocument != nullptr ? m_pDocument->GetTitle() : CString("Document");
    DOCINFOA docInfo = {};
    docInfo.cbSize = sizeof(docInfo);
    docInfo.lpszDocName = strTitle;
    // StartDocA returns a job number above zero on success.
    BOOL bError = ::StartDocA(dcPrint.m_hDC, &docInfo) <= 0;
    if (!bError) {
        // The draw rectangle is the printable area in device pixels.
        printInfo.m_rectDraw.SetRect(0, 0, ::GetDeviceCaps(dcPrint.m_hDC, HORZRES),
                                     ::GetDeviceCaps(dcPrint.m_hDC, VERTRES));
        UINT nEndPage = printInfo.GetToPage();
        // Pages run from GetFromPage to GetToPage inclusive. OnPrepareDC may end the run early
        // through m_bContinuePrinting.
        for (printInfo.m_nCurPage = printInfo.GetFromPage(); printInfo.m_nCurPage <= nEndPage; printInfo.m_nCurPage++) {
            OnPrepareDC(&dcPrint, &printInfo);
            if (!printInfo.m_bContinuePrinting) break;
            // A failed StartPage or EndPage aborts the whole job rather than ending it.
            if (::StartPage(dcPrint.m_hDC) <= 0) {
                bError = TRUE;
                break;
            }
            OnPrint(&dcPrint, &printInfo);
            if (::EndPage(dcPrint.m_hDC) <= 0) {
                bError = TRUE;
                break;
            }
        }
        if (bError)
            ::AbortDoc(dcPrint.m_hDC);
        else
            ::EndDoc(dcPrint.m_hDC);
    }
    // OnEndPrinting runs even when StartDoc failed, so it pairs with every OnBeginPrinting.
    OnEndPrinting(&dcPrint, &printInfo);
    dcPrint.Detach();  // the print record deletes the context
}

void CView::OnFilePrintPreview() {
    // This library has no preview window; nothing issues the command.
}

// ---- CScrollView -----------------------------------------------------------------------

const SIZE CScrollView::sizeDefault = {0, 0};

BEGIN_MESSAGE_MAP(CScrollView, CView)
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CScrollView::CScrollView() : m_nMapMode(0), m_bInsideUpdate(FALSE) {}

CScrollView::~CScrollView() {}

// Stores the sizes in logical units and converts copies of them to device pixels, which all
// scrolling then uses. Zero page and line sizes default to a tenth: a total of 1000 px gives a
// page of 100 and a line of 10.
void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine) {
    int nOldMapMode = m_nMapMode;
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    m_totalDev = sizeTotal;
    m_pageDev = sizePage;
    m_lineDev = sizeLine;
    // MM_TEXT units are already pixels. Without a window there is no DC, so the sizes stay
    // unconverted until the next call.
    if (m_nMapMode != MM_TEXT && m_hWnd != nullptr) {
        // Logical units of other modes converted to pixels.
        HDC hDC = ::GetDC(m_hWnd);
        ::SetMapMode(hDC, m_nMapMode);
        POINT pts[3] = {{m_totalDev.cx, m_totalDev.cy}, {m_pageDev.cx, m_pageDev.cy}, {m_lineDev.cx, m_lineDev.cy}};
        ::LPtoDP(hDC, pts, 3);
        ::ReleaseDC(m_hWnd, hDC);
        // abs is needed because modes such as MM_LOENGLISH point y upward, which gives negative
        // device values.
        m_totalDev = CSize(abs(pts[0].x), abs(pts[0].y));
        m_pageDev = CSize(abs(pts[1].x), abs(pts[1].y));
        m_lineDev = CSize(abs(pts[2].x), abs(pts[2].y));
    }
    if (m_pageDev.cx == 0) m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0) m_pageDev.cy = m_totalDev.cy / 10;
    // Line sizes default from the page size after the page size itself has defaulted. A total of
    // 50 px gives a page of 5 and a line of 0.
    if (m_lineDev.cx == 0) m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0) m_lineDev.cy = m_pageDev.cy / 10;
    if (m_hWnd != nullptr) {
        UpdateBars();
        // A new map mode changes every drawn coordinate, so the whole view repaints.
        if (nOldMapMode != m_nMapMode) Invalidate(TRUE);
    }
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const {
    nMapMode = m_nMapMode;
    sizeTotal = m_totalDev;
    sizePage = m_pageDev;
    sizeLine = m_lineDev;
}

CPoint CScrollView::GetDeviceScrollPosition() const {
    // There is no cached position: the window's scroll bars hold the only copy.
    return CPoint(::GetScrollPos(m_hWnd, SB_HORZ), ::GetScrollPos(m_hWnd, SB_VERT));
}

CPoint CScrollView::GetScrollPosition() const {
    CPoint pt = GetDeviceScrollPosition();
    // Map mode 0 means SetScrollSizes has not run yet, so the value is treated as pixels.
    if (m_nMapMode != MM_TEXT && m_nMapMode != 0 && m_hWnd != nullptr) {
        HDC hDC = ::GetDC(m_hWnd);
        ::SetMapMode(hDC, m_nMapMode);
        ::DPtoLP(hDC, &pt, 1);
        ::ReleaseDC(m_hWnd, hDC);
    }
    return pt;
}

void CScrollView::ScrollToPosition(POINT pt) {
    // A logical point is converted to pixels before scrolling, the reverse of GetScrollPosition.
    if (m_nMapMode != MM_TEXT && m_nMapMode != 0 && m_hWnd != nullptr) {
        HDC hDC = ::GetDC(m_hWnd);
        ::SetMapMode(hDC, m_nMapMode);
        ::LPtoDP(hDC, &pt, 1);
        ::ReleaseDC(m_hWnd, hDC);
    }
    ScrollToDevicePosition(pt);
}

void CScrollView::ScrollToDevicePosition(POINT ptDev) {
    int xOrig = ::GetScrollPos(m_hWnd, SB_HORZ);
    int yOrig = ::GetScrollPos(m_hWnd, SB_VERT);
    int x = (GetStyle() & WS_HSCROLL) ? ptDev.x : 0;
    int y = (GetStyle() & WS_VSCROLL) ? ptDev.y : 0;
    // A direction without its scroll bar style stays at 0. Each position is clamped to between 0
    // and GetScrollLimit.
    x = x < 0 ? 0 : (x > GetScrollLimit(SB_HORZ) ? GetScrollLimit(SB_HORZ) : x);
    y = y < 0 ? 0 : (y > GetScrollLimit(SB_VERT) ? GetScrollLimit(SB_VERT) : y);
    ::SetScrollPos(m_hWnd, SB_HORZ, x, TRUE);
    ::SetScrollPos(m_hWnd, SB_VERT, y, TRUE);
    // The contents move opposite to the position change: going from 0 to 30 shifts them by -30.
    ScrollWindow(xOrig - x, yOrig - y);
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    // An unset map mode of 0 falls back to MM_TEXT.
    pDC->SetMapMode(m_nMapMode != 0 ? m_nMapMode : MM_TEXT);
    CPoint ptVpOrg(0, 0);
    if (!pDC->IsPrinting()) ptVpOrg = -GetDeviceScrollPosition();  // draw in document coordinates
    pDC->SetViewportOrg(ptVpOrg);
    CView::OnPrepareDC(pDC, pInfo);
}

void CScrollView::UpdateBars() {
    // m_bInsideUpdate blocks re-entry. Showing or hiding bars resizes the client area and sends
    // WM_SIZE, whose OnSize would call back in here.
    if (m_bInsideUpdate || m_hWnd == nullptr) return;
    m_bInsideUpdate = TRUE;

    // The client size the view has without scroll bars.
    CRect rectClient;
    ::GetClientRect(m_hWnd, &rectClient);
    CSize sizeClient = rectClient.Size();
    DWORD dwStyle = GetStyle();
    int cxV = ::GetSystemMetrics(SM_CXVSCROLL);
    int cyH = ::GetSystemMetrics(SM_CYHSCROLL);
    // Bars that are already shown have shrunk the client area, so their widths are added back to
    // get the full size.
    if (dwStyle & WS_VSCROLL) sizeClient.cx += cxV;
    if (dwStyle & WS_HSCROLL) sizeClient.cy += cyH;

    BOOL bNeedH = m_totalDev.cx > sizeClient.cx;
    BOOL bNeedV = m_totalDev.cy > sizeClient.cy;
    // One bar takes room that the other direction may then miss.
    if (bNeedH && !bNeedV) bNeedV = m_totalDev.cy > sizeClient.cy - cyH;
    if (bNeedV && !bNeedH) bNeedH = m_totalDev.cx > sizeClient.cx - cxV;
    CSize sizeView(sizeClient.cx - (bNeedV ? cxV : 0), sizeClient.cy - (bNeedH ? cyH : 0));

    CPoint ptOld = GetDeviceScrollPosition();
    CPoint ptNew(bNeedH ? ptOld.x : 0, bNeedV ? ptOld.y : 0);
    // The position is pulled back so the last page fills the view: a total of 1000 with a view of
    // 300 caps the position at 700.
    if (bNeedH && ptNew.x > m_totalDev.cx - sizeView.cx) ptNew.x = m_totalDev.cx - sizeView.cx;
    if (bNeedV && ptNew.y > m_totalDev.cy - sizeView.cy) ptNew.y = m_totalDev.cy - sizeView.cy;
    if (ptNew.x < 0) ptNew.x = 0;
    if (ptNew.y < 0) ptNew.y = 0;

    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_PAGE | SIF_RANGE | SIF_POS;
    info.nMin = 0;
    // The range is 0 to total - 1, with the page set to the visible size. A direction that is not
    // needed gets range 0 and page 0.
    info.nMax = bNeedH ? m_totalDev.cx - 1 : 0;
    info.nPage = bNeedH ? (UINT)sizeView.cx : 0;
    info.nPos = ptNew.x;
    ::SetScrollInfo(m_hWnd, SB_HORZ, &info, TRUE);
    info.nMax = bNeedV ? m_totalDev.cy - 1 : 0;
    info.nPage = bNeedV ? (UINT)sizeView.cy : 0;
    info.nPos = ptNew.y;
    ::SetScrollInfo(m_hWnd, SB_VERT, &info, TRUE);
    ::ShowScrollBar(m_hWnd, SB_HORZ, bNeedH);
    ::ShowScrollBar(m_hWnd, SB_VERT, bNeedV);

    // If clamping moved the position, the contents are shifted to match.
    if (ptNew != ptOld) ScrollWindow(ptOld.x - ptNew.x, ptOld.y - ptNew.y);
    m_bInsideUpdate = FALSE;
}

void CScrollView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    // Bars are laid out only after SetScrollSizes has set a map mode.
    if (m_nMapMode != 0) UpdateBars();
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (pScrollBar != nullptr) return;  // a scroll-bar control's, not the view's own bar
    // Codes are packed with horizontal in the low byte and vertical in the high byte, and 0xff
    // means no move on that axis, as OnScroll reads them.
    OnScroll(MAKEWORD(nSBCode, 0xff), nPos);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (pScrollBar != nullptr) return;
    OnScroll(MAKEWORD(0xff, nSBCode), nPos);
}

BOOL CScrollView::OnScroll(UINT nScrollCode, UINT, BOOL bDoScroll) {
    // step turns one scroll code into a target position that may lie outside the range, because
    // OnScrollBy clamps it. SB_BOTTOM asks for INT_MAX / 2, which clamps to the limit while
    // keeping x - xOrig and its re-addition within int.
    auto step = [this](int nBar, BYTE code, int nLine, int nPage) {
        int pos = ::GetScrollPos(m_hWnd, nBar);
        switch (code) {
            case SB_TOP:
                return 0;
            case SB_BOTTOM:
                return INT_MAX / 2;
            case SB_LINEUP:
                return pos - nLine;
            case SB_LINEDOWN:
                return pos + nLine;
            case SB_PAGEUP:
                return pos - nPage;
            case SB_PAGEDOWN:
                return pos + nPage;
            // Thumb codes read the 32-bit tracking position from GetScrollInfo instead of the
            // message's nPos.
            case SB_THUMBTRACK:
            case SB_THUMBPOSITION: {
                SCROLLINFO info = {};
                info.cbSize = sizeof(info);
                info.fMask = SIF_TRACKPOS;
                ::GetScrollInfo(m_hWnd, nBar, &info);
                return info.nTrackPos;
            }
            default:
                return pos;
        }
    };
    int x = ::GetScrollPos(m_hWnd, SB_HORZ), xOrig = x;
    int y = ::GetScrollPos(m_hWnd, SB_VERT), yOrig = y;
    if (LOBYTE(nScrollCode) != 0xff) x = step(SB_HORZ, LOBYTE(nScrollCode), m_lineDev.cx, m_pageDev.cx);
    if (HIBYTE(nScrollCode) != 0xff) y = step(SB_VERT, HIBYTE(nScrollCode), m_lineDev.cy, m_pageDev.cy);
    BOOL bResult = OnScrollBy(CSize(x - xOrig, y - yOrig), bDoScroll);
    // The window is repainted at once, so the uncovered strip is drawn while the user scrolls.
    if (bResult && bDoScroll) UpdateWindow();
    return bResult;
}

// With bDoScroll FALSE, it only reports whether a move is possible and returns TRUE without
// moving.
BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll) {
    DWORD dwStyle = GetStyle();
    if (!(dwStyle & WS_VSCROLL)) sizeScroll.cy = 0;
    if (!(dwStyle & WS_HSCROLL)) sizeScroll.cx = 0;
    int xOrig = ::GetScrollPos(m_hWnd, SB_HORZ);
    int x = xOrig + sizeScroll.cx;
    int xMax = GetScrollLimit(SB_HORZ);
    x = x < 0 ? 0 : (x > xMax ? xMax : x);
    int yOrig = ::GetScrollPos(m_hWnd, SB_VERT);
    int y = yOrig + sizeScroll.cy;
    int yMax = GetScrollLimit(SB_VERT);
    y = y < 0 ? 0 : (y > yMax ? yMax : y);
    // FALSE means the position is already at the clamped target, as when scrolling up from the
    // top.
    if (x == xOrig && y == yOrig) return FALSE;
    if (bDoScroll) {
        ScrollWindow(-(x - xOrig), -(y - yOrig));
        if (x != xOrig) ::SetScrollPos(m_hWnd, SB_HORZ, x, TRUE);
        if (y != yOrig) ::SetScrollPos(m_hWnd, SB_VERT, y, TRUE);
    }
    return TRUE;
}

BOOL CScrollView::OnMouseWheel(UINT, short zDelta, CPoint) {
    // One notch (WHEEL_DELTA) scrolls three lines, and a positive delta scrolls up. A zDelta of
    // 120 gives -3 lines, while deltas under 40 round to 0 and are ignored.
    int nLines = -zDelta * 3 / WHEEL_DELTA;
    if (nLines == 0) return FALSE;
    // A line height of 0 (totals under 100 px with the default sizes) scrolls 1 pixel per line.
    return OnScrollBy(CSize(0, nLines * (m_lineDev.cy > 0 ? m_lineDev.cy : 1)), TRUE);
}
