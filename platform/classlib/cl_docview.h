// Documents and views: CDocument, CDocTemplate and CSingleDocTemplate
// (one document, frame and view, reused for every new or opened document),
// CDocManager, CView and CScrollView, and the printing record CPrintInfo.
//
// A single-document template opens a document by reusing the existing
// document, frame and view when there are any: OnNewDocument or
// OnOpenDocument runs on the same document, the title follows, and the
// view receives its initial update (OnInitialUpdate) again.
#pragma once

#include <windows.h>
#include <commdlg.h>
#include <list>

#include "cl_wnd.h"
#include "cl_frame.h"

class CDocTemplate;
class CView;
class CDC;

// ---- Printing record -----------------------------------------------------------
class CPrintInfo {
public:
    CPrintInfo();
    ~CPrintInfo();

    void SetMinPage(UINT nMinPage) { m_nMinPage = nMinPage; }
    void SetMaxPage(UINT nMaxPage) { m_nMaxPage = nMaxPage; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    UINT GetFromPage() const;
    UINT GetToPage() const;

    PRINTDLGA m_pd;  // the print dialog's record (PD_RETURNDC gives m_pd.hDC)
    BOOL m_bDirect;  // print without the dialog
    BOOL m_bPreview;
    BOOL m_bContinuePrinting;
    UINT m_nCurPage;
    UINT m_nNumPreviewPages;
    CString m_strPageDesc;
    LPVOID m_lpUserData;
    CRect m_rectDraw;  // printable area of the page, logical units
    UINT m_nMinPage;
    UINT m_nMaxPage;
};

// ---- Documents ---------------------------------------------------------------
class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // Stores the path, takes the title from the file name and, with
    // bAddToMRU, enters the path into the application's recent-file list.
    virtual void SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    // Views of this document.
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    const std::list<CView*>& GetViews() const { return m_viewList; }
    CView* GetFirstView() const { return m_viewList.empty() ? nullptr : m_viewList.front(); }
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0L, CObject* pHint = nullptr);
    virtual void OnChangedViewList();

    // ---- Overridables
    virtual BOOL OnNewDocument();
    // Reads the file through Serialize; FALSE (after a message box) when
    // the file cannot be opened.
    virtual BOOL OnOpenDocument(LPCSTR lpszPathName);
    // The document holds no data of its own to save: the save commands
    // are not bound, and saving writes no file.
    virtual BOOL OnSaveDocument(LPCSTR lpszPathName);
    virtual void OnCloseDocument();
    virtual void DeleteContents() {}
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    virtual BOOL SaveModified();
    virtual void PreCloseFrame(CFrameWnd* pFrame);
    virtual void OnIdle() {}

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate;
    std::list<CView*> m_viewList;
    BOOL m_bModified;
    BOOL m_bAutoDelete;  // delete the document when its last view goes
    BOOL m_bEmbedded;

    afx_msg void OnFileClose();

    DECLARE_MESSAGE_MAP()
};

// ---- Document templates ------------------------------------------------------------
class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    // Parts of the template's string (nIDResource), separated by '\n'.
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName,
    };
    enum Confidence {
        noAttempt,
        maybeAttemptForeign,
        maybeAttemptNative,
        yesAttemptForeign,
        yesAttemptNative,
        yesAlreadyOpen
    };

    ~CDocTemplate() override;

    virtual BOOL GetDocString(CString& rString, enum DocStringIndex index) const;
    virtual void LoadTemplate();
    virtual void AddDocument(CDocument* pDoc);
    virtual void RemoveDocument(CDocument* pDoc);
    virtual CDocument* GetFirstDoc() const = 0;
    virtual void SetDefaultTitle(CDocument* pDocument) = 0;
    virtual CDocument* CreateNewDocument();
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL bEndSession);
    // Opens the file as the template's document (nullptr: a new, untitled
    // document); the document, or nullptr on failure.
    virtual CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
    virtual Confidence MatchDocType(LPCSTR lpszPathName, CDocument*& rpDocMatch);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;

protected:
    CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass, CRuntimeClass* pViewClass);
};

class CSingleDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CSingleDocTemplate)
public:
    CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                       CRuntimeClass* pViewClass);
    ~CSingleDocTemplate() override;

    void AddDocument(CDocument* pDoc) override;
    void RemoveDocument(CDocument* pDoc) override;
    CDocument* GetFirstDoc() const override { return m_pOnlyDoc; }
    void SetDefaultTitle(CDocument* pDocument) override;
    CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) override;

    CDocument* m_pOnlyDoc;
};

// The application's list of templates and its file commands.
class CDocManager : public CObject {
public:
    CDocManager() {}
    ~CDocManager() override;

    void AddDocTemplate(CDocTemplate* pTemplate);
    const std::list<CDocTemplate*>& GetTemplates() const { return m_templateList; }
    int GetOpenDocumentCount();
    void OnFileNew();
    void OnFileOpen();
    CDocument* OpenDocumentFile(LPCSTR lpszFileName);
    BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);
    // Shows the open (or save) dialog with the templates' filters; TRUE
    // and the chosen path when the user confirmed it.
    BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                          CDocTemplate* pTemplate);

    std::list<CDocTemplate*> m_templateList;
};

// ---- Views -----------------------------------------------------------------------
class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetParentFrame() const { return CWnd::GetParentFrame(); }

    // ---- Overridables
    virtual void OnInitialUpdate();  // calls OnUpdate(nullptr, 0, nullptr)
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    virtual void OnActivateFrame(UINT /*nState*/, CFrameWnd* /*pFrameWnd*/) {}
    virtual BOOL IsSelected(const CObject* /*pDocItem*/) const { return FALSE; }

    // ---- Printing: OnFilePrint runs OnPreparePrinting (which normally
    // calls DoPreparePrinting, the print dialog), OnBeginPrinting, then for
    // each page OnPrepareDC and OnPrint (OnDraw), and OnEndPrinting.
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    // Shows the print dialog (unless m_bDirect) and fills pInfo; FALSE
    // when it was cancelled or no printer context could be made.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);

    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintPreview();

    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void PostNcDestroy() override;  // deletes the view object

    CDocument* m_pDocument;

protected:
    CView();

    afx_msg int OnCreate(LPCREATESTRUCTA lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnInitialUpdateMsg(WPARAM, LPARAM);

    friend class CDocument;
    friend class CFrameWnd;
    DECLARE_MESSAGE_MAP()
};

// A view that scrolls a drawing of a given total size: OnPrepareDC moves
// the viewport origin by the scroll position, so OnDraw draws in document
// coordinates.
class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    static const SIZE sizeDefault;  // "use the default page or line size"

    // nMapMode must be MM_TEXT here; sizePage defaults to a tenth of the
    // total and sizeLine to a tenth of the page (in each direction).
    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    CPoint GetScrollPosition() const;
    CSize GetTotalSize() const { return m_totalLog; }
    void GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const;
    void ScrollToPosition(POINT pt);
    CPoint GetDeviceScrollPosition() const;

    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);

protected:
    CScrollView();
    ~CScrollView() override;

    void UpdateBars();
    void ScrollToDevicePosition(POINT ptDev);

    int m_nMapMode;
    CSize m_totalLog;
    CSize m_totalDev;
    CSize m_pageDev;
    CSize m_lineDev;
    BOOL m_bInsideUpdate;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point);

    DECLARE_MESSAGE_MAP()
};
