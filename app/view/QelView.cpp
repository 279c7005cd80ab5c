// The view: construction, first update, destruction, the end of a worker,
// background, painting, View > Progress, the command-update handlers and
// printing. The run commands and the worker are in RunControl.cpp.
#include "app/view/QelView.h"

#include <cstdio>
#include <cstring>

IMPLEMENT_DYNCREATE(CQelView, CScrollView)

BEGIN_MESSAGE_MAP(CQelView, CScrollView)
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
ON_WM_ERASEBKGND()
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
ON_COMMAND(ID_PAUSE_RESUME, OnPauseResume)
ON_UPDATE_COMMAND_UI(ID_PAUSE_RESUME, OnUpdateRunCommands)
ON_COMMAND(IDC_STOP, OnStop)
ON_UPDATE_COMMAND_UI(IDC_STOP, OnUpdateRunCommands)
ON_WM_CLOSE()
ON_COMMAND(ID_VIEW_PROGRESS, OnViewProgress)
ON_UPDATE_COMMAND_UI(ID_VIEW_PROGRESS, OnUpdateViewProgress)
ON_MESSAGE(WM_VIEW_SETUP_DONE, OnSetupDone)
ON_MESSAGE(WM_VIEW_RUN_ENDED, OnRunEnded)
ON_MESSAGE(WM_VIEW_END_RUN, OnEndRun)
END_MESSAGE_MAP()

CQelView::CQelView()
    : m_pShared(std::make_shared<CRunShared>()),
      m_bRunning(0),
      m_csRun(m_pShared->csRun),
      m_csFrame(m_pShared->csFrame),
      m_pInputImage(nullptr),
      m_pOutputImage(nullptr),
      m_pWriterImage(nullptr),
      m_dFps(0.0),
      m_pStatusBar(nullptr),
      m_pWorker(nullptr),
      m_nOutputMode(0),
      m_nFrameCount(0),
      m_nFramesDone(0),
      m_nOutputWidth(0),
      m_nOutputHeight(0),
      m_dMagnification(2.0),
      m_nMode(1),
      m_dlgSetting(nullptr),
      m_dlgProc(nullptr),
      m_pEngine(nullptr),
      m_dwRunWorkerId(m_pShared->dwRunWorkerId),
      m_dwGoWorkerId(m_pShared->dwGoWorkerId),
      m_bPauseHeld(FALSE),
      m_bFirstUpdateDone(FALSE),
      m_bProgressMarquee(FALSE) {
    m_szDrive[0] = m_szDir[0] = m_szFname[0] = m_szExt[0] = '\0';
    m_vecMiddleImages.resize(1);
    for (size_t i = 0; i < m_vecMiddleImages.size(); ++i) m_vecMiddleImages[i] = nullptr;
}

CQelView::~CQelView() {
    {
        CFrameHold hold(m_csFrame);
        ReleaseFrameImages();
        for (size_t i = 0; i < m_vecMiddleImages.size(); ++i) ReleaseFrameImage(&m_vecMiddleImages[i]);
        EndWorker();
    }

    // No worker is waited for. An ended worker may still be in its engine,
    // which stops at its next step; it touches only its own CRunWork and the
    // shared state (m_pShared, which it holds), so the view's members can go.
    // The thread objects of workers still running stay for the process's
    // end: the thread's entry touches its object after the worker returns.
    RetireWorker();
    ReleaseEndedWorkers();

    if (m_pEngine) {
        ReleaseSRVideoEngine(m_pEngine);  // never set up: no plan to destroy
        m_pEngine = nullptr;
    }
    // The dialogs, the writer (which finishes an open AVI file), the reader
    // and the view's hold of the shared state go with the members.
}

BOOL CQelView::PreCreateWindow(CREATESTRUCT& cs) { return CScrollView::PreCreateWindow(cs); }

void CQelView::OnInitialUpdate() {
    CScrollView::OnInitialUpdate();
    SetScrollSizes(MM_TEXT, CSize(100, 100));
    if (!m_bFirstUpdateDone) {
        m_bFirstUpdateDone = TRUE;
        m_dlgProc.Create(IDD_PROGRESS, nullptr);
        m_pEngine = CreateSRVideoEngine();
    }
}

void CQelView::ReleaseFrameImages() {
    ReleaseFrameImage(&m_pOutputImage);
    ReleaseFrameImage(&m_pWriterImage);
    ReleaseFrameImage(&m_pInputImage);
}

BOOL CQelView::EndWorker() {
    // A pause's hold goes with the run it paused, so that it keeps no ended
    // worker from the frame lock; the paused look stays until the next
    // File > Open resumes. (The caller's own hold stays.)
    if (m_bPauseHeld) {
        m_bPauseHeld = FALSE;
        m_csFrame.Unlock();
    }
    // The run's engine stops at its next step, whether its worker is still
    // running or has not begun.
    if (m_pRunWork) {
        m_pRunWork->bEnded = true;
        m_pRunWork.reset();
    }
    if (!m_pWorker) return FALSE;
    DWORD code = 0;
    if (!::GetExitCodeThread(m_pWorker->m_hThread, &code) || code != STILL_ACTIVE) return FALSE;

    // The caller holds the frame lock, so the worker is not inside a read or
    // a frame step; from now on it finds its run ended at its next step.
    DWORD id = m_pWorker->m_nThreadID;
    if (m_dwRunWorkerId == id) m_dwRunWorkerId = 0;
    m_pShared->FreeRunLockOf((LONG)id);
    // A worker waiting for a repaint or for its go goes on at once and finds
    // its run ended.
    ::SetEvent(m_pShared->hFramePainted);
    ::SetEvent(m_pShared->hRunGo);
    RetireWorker();
    return TRUE;
}

void CQelView::RetireWorker() {
    if (m_pWorker) {
        m_vecEndedWorkers.push_back(m_pWorker);
        m_pWorker = nullptr;
    }
}

void CQelView::ReleaseEndedWorkers() {
    std::vector<CWinThread*> stillRunning;
    for (size_t i = 0; i < m_vecEndedWorkers.size(); ++i) {
        CWinThread* pThread = m_vecEndedWorkers[i];
        if (::WaitForSingleObject(pThread->m_hThread, 0) == WAIT_TIMEOUT)
            stillRunning.push_back(pThread);
        else
            delete pThread;
    }
    m_vecEndedWorkers.swap(stillRunning);
}

BOOL CQelView::OnEraseBkgnd(CDC* pDC) {
    CRect rect;
    pDC->GetClipBox(&rect);
    CBrush brush;
    brush.CreateSolidBrush(RGB(236, 233, 216));
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    pDC->PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), PATCOPY);
    pDC->SelectObject(pOldBrush);
    brush.DeleteObject();
    return TRUE;
}

void CQelView::OnDraw(CDC* pDC) {
    if (!GetDocument()) return;

    BOOL bFrames = FALSE;
    // Repaints the worker asked for before this paint began: the update
    // region they made is validated, so they are answered by this paint.
    CRunShared& shared = *m_pShared;
    LONG nAsked = shared.nPaintsAsked.load();
    CFrameHold hold(m_csFrame);
    if (m_pInputImage && m_pOutputImage) {
        bFrames = TRUE;
        FrameImageInfo input, output;
        GetFrameImageInfo(m_pInputImage, &input);
        GetFrameImageInfo(m_pOutputImage, &output);
        HDC hDC = pDC->GetSafeHdc();
        DrawIplImage(hDC, m_pInputImage, 16, 16);
        int x = input.width + 32;
        for (size_t i = 0; i < m_vecMiddleImages.size(); ++i) {
            FrameImageInfo middle;
            if (!GetFrameImageInfo(m_vecMiddleImages[i], &middle)) continue;
            DrawIplImage(hDC, m_vecMiddleImages[i], x, 16);
            x += middle.width + 16;
        }
        DrawIplImage(hDC, m_pOutputImage, x, 16);
        SetScrollSizes(MM_TEXT, CSize(x + output.width + 16, output.height + 32));

        // The first frame of a run ends the set-up's marquee.
        if (m_bProgressMarquee && m_nFramesDone > 0) SetProgressMarquee(FALSE);
        int nPos = 0;
        if (m_nFrameCount != 0) nPos = (int)((double)m_nFramesDone / (double)m_nFrameCount * 100.0);
        if (m_dlgProc.m_ctrlProgress.m_hWnd)
            ::SendMessageA(m_dlgProc.m_ctrlProgress.m_hWnd, PBM_SETPOS, (WPARAM)nPos, 0);
    }
    hold.Release();
    // The worker waits for this before its next frame step.
    if (nAsked > shared.nPaintsDone.load()) shared.nPaintsDone = nAsked;
    ::SetEvent(shared.hFramePainted);

    if (!bFrames && !m_bRunning) {
        pDC->FillSolidRect(16, 16, 320, 240, RGB(0, 0, 0));
        pDC->SetTextColor(RGB(255, 255, 255));
        pDC->TextOut(112, 136, CString("Input video unvailable"));
        pDC->FillSolidRect(352, 16, 320, 240, RGB(0, 0, 0));
        pDC->TextOut(424, 136, CString("Upsampled video unvailable"));
    }

    char text[64];
    std::snprintf(text, sizeof(text), "fps = %.2f", (double)m_dFps);
    CWnd* pMain = AfxGetMainWnd();
    m_pStatusBar = pMain ? pMain->GetDescendantWindow(AFX_IDW_STATUS_BAR, FALSE) : nullptr;
    if (m_pStatusBar) m_pStatusBar->SetWindowText(text);
}

int CQelView::DrawIplImage(HDC hDC, IplImage* pImage, int x, int y) {
    FrameImageInfo info;
    if (!GetFrameImageInfo(pImage, &info)) return 0;

    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } bmi;
    std::memset(&bmi, 0, sizeof(bmi));
    bmi.header.biSize = sizeof(BITMAPINFOHEADER);
    bmi.header.biWidth = info.width;
    bmi.header.biHeight = info.origin ? info.height : -(info.height < 0 ? -info.height : info.height);
    bmi.header.biPlanes = 1;
    bmi.header.biBitCount = (WORD)(8 * info.nChannels);
    bmi.header.biCompression = BI_RGB;
    if (bmi.header.biBitCount == 8) {
        for (int i = 0; i < 256; ++i) {
            bmi.colors[i].rgbBlue = (BYTE)i;
            bmi.colors[i].rgbGreen = (BYTE)i;
            bmi.colors[i].rgbRed = (BYTE)i;
            bmi.colors[i].rgbReserved = 0;
        }
    }
    return ::SetDIBitsToDevice(hDC, x, y, info.width, info.height, 0, 0, 0, info.height, info.imageData,
                               (BITMAPINFO*)&bmi, DIB_RGB_COLORS);
}

void CQelView::OnViewProgress() {
    if (!m_dlgProc.m_bShown && m_bRunning) {
        m_dlgProc.ShowWindow(SW_SHOW);
        m_dlgProc.m_bShown = 1;
    } else if (m_dlgProc.m_bShown) {
        m_dlgProc.ShowWindow(SW_HIDE);
        m_dlgProc.m_bShown = 0;
    }
}

void CQelView::OnUpdateViewProgress(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_dlgProc.m_bShown); }

void CQelView::OnUpdateRunCommands(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bRunning ? TRUE : FALSE); }

BOOL CQelView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

void CQelView::OnBeginPrinting(CDC* /*pDC*/, CPrintInfo* /*pInfo*/) {}

void CQelView::OnEndPrinting(CDC* /*pDC*/, CPrintInfo* /*pInfo*/) {}

void CQelView::OnClose() { Default(); }
