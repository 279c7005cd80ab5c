// The run control: File > Open, pause/resume, Stop, and the worker that
// reads, enlarges, shows and writes the frames of a run.
//
// Locks: the run lock (a binary semaphore) is held by a worker for its whole
// run; the frame lock is taken by the worker around each read and each frame
// step, and by the window thread for painting, a pause, Stop and File > Open.
// A run is ended from the window thread by marking it, while holding the
// frame lock: the worker looks at the mark each time it takes the frame
// lock and then returns without another read, engine call or write. The
// worker never waits for the window thread (no SendMessage to its windows),
// so the window thread may wait for the frame lock and for an ended worker.
#include "app/view/QelView.h"

#include <cstdio>
#include <cstring>

#include "app/shell/MainFrm.h"

namespace {

const char kFailLoad[] = "Fail to load AVI file.";
const char kFailAviWriter[] =
    "Fail to create AVI file because MPEG4 codec is needed. Save image sequences instead.";

// Each part of a split path, and each image name, lives in 256 characters.
const size_t kPartSize = 256;

// Room for the widest frame number an int gives.
const size_t kFrameNumberRoom = 10;

// Why the engine refused a video, for the message box.
CString EngineRefusalText(int result, int width, int height, int magnification) {
    char text[512];
    int side = magnification == 4 ? 45 : 35;
    switch (result) {
    case SR_ENGINE_BAD_SIZE:
    case SR_ENGINE_TOO_SMALL:
    case SR_ENGINE_BAD_SIGMA:
        std::snprintf(text, sizeof(text),
                      "The video cannot be enlarged: its frames of %d x %d pixels are too small. "
                      "At x%d the enlarged frame must be at least %d x %d pixels.",
                      width, height, magnification, side, side);
        break;
    case SR_ENGINE_TOO_LARGE:
        std::snprintf(text, sizeof(text),
                      "The video cannot be enlarged: its frames of %d x %d pixels are too large "
                      "to be enlarged %d times.",
                      width, height, magnification);
        break;
    case SR_ENGINE_NO_MEMORY:
        std::snprintf(text, sizeof(text),
                      "The video cannot be enlarged: there is not enough memory to enlarge "
                      "frames of %d x %d pixels %d times.",
                      width, height, magnification);
        break;
    case SR_ENGINE_NO_ENGINE:
        std::snprintf(text, sizeof(text),
                      "The video cannot be enlarged: the enlarging engine could not be created "
                      "(not enough memory).");
        break;
    default:
        std::snprintf(text, sizeof(text),
                      "The video cannot be enlarged: the engine refused frames of %d x %d pixels "
                      "at x%d (error %d).",
                      width, height, magnification, result);
        break;
    }
    return CString(text);
}

}  // namespace

CMainFrame* CQelView::GetMainFrame() const { return (CMainFrame*)AfxGetMainWnd(); }

// Splits a path as the run-time library's _splitpath does: drive ("C:"),
// folder with its separators, name, extension with its dot. FALSE when a
// part would not fit in its 256 characters.
BOOL CQelView::SplitPath(const char* path, char* drive, char* dir, char* fname, char* ext) {
    drive[0] = dir[0] = fname[0] = ext[0] = '\0';
    if (!path) return TRUE;
    const char* p = path;
    size_t len = std::strlen(path);
    if (len >= 2 && p[1] == ':') {
        drive[0] = p[0];
        drive[1] = ':';
        drive[2] = '\0';
        p += 2;
    }
    const char* lastSep = NULL;
    for (const char* q = p; *q; ++q)
        if (*q == '\\' || *q == '/') lastSep = q;
    const char* name = lastSep ? lastSep + 1 : p;
    const char* dot = std::strrchr(name, '.');
    if (!dot) dot = name + std::strlen(name);

    size_t dirLen = (size_t)(name - p), nameLen = (size_t)(dot - name), extLen = std::strlen(dot);
    if (dirLen >= kPartSize || nameLen >= kPartSize || extLen >= kPartSize) {
        drive[0] = '\0';
        return FALSE;
    }
    std::memcpy(dir, p, dirLen);
    dir[dirLen] = '\0';
    std::memcpy(fname, name, nameLen);
    fname[nameLen] = '\0';
    std::memcpy(ext, dot, extLen + 1);
    return TRUE;
}

// TRUE when both paths name the same file (compared as full long paths,
// without regard to case, as the file system does).
BOOL CQelView::IsSameFile(const char* a, const char* b) {
    char fullA[MAX_PATH * 4], fullB[MAX_PATH * 4];
    DWORD na = ::GetFullPathNameA(a, sizeof(fullA), fullA, NULL);
    DWORD nb = ::GetFullPathNameA(b, sizeof(fullB), fullB, NULL);
    if (na == 0 || na >= sizeof(fullA) || nb == 0 || nb >= sizeof(fullB)) return lstrcmpiA(a, b) == 0;
    char longA[MAX_PATH * 4], longB[MAX_PATH * 4];
    DWORD la = ::GetLongPathNameA(fullA, longA, sizeof(longA));
    DWORD lb = ::GetLongPathNameA(fullB, longB, sizeof(longB));
    const char* ca = (la > 0 && la < sizeof(longA)) ? longA : fullA;
    const char* cb = (lb > 0 && lb < sizeof(longB)) ? longB : fullB;
    return lstrcmpiA(ca, cb) == 0;
}

void CQelView::HideProgress(BOOL bFromWorker) {
    if (m_dlgProc.m_hWnd) {
        if (bFromWorker)
            ::ShowWindowAsync(m_dlgProc.m_hWnd, SW_HIDE);   // the worker never waits for the window thread
        else
            m_dlgProc.ShowWindow(SW_HIDE);
    }
    m_dlgProc.m_bShown = 0;
}

void CQelView::OnFileOpen() {
    CMainFrame* pFrame = GetMainFrame();
    if (m_bRunning && (!pFrame || pFrame->m_nRunState == 1)) return;

    CFileDialog dlgOpen(TRUE, "avi", NULL, OFN_FILEMUSTEXIST, "AVI files(*.avi)|*.avi|", this);
    if (dlgOpen.DoModal() != IDOK) return;
    CString strPath = dlgOpen.GetPathName();

    // The frame lock keeps this release apart from a worker's own release
    // at the end of its run.
    m_csFrame.Lock();
    m_camCapture.Release();
    m_aviWriter.Release();
    if (EndWorker()) m_bRunning = 0;
    m_csFrame.Unlock();
    ReleaseEndedWorkers(FALSE);

    if (!m_camCapture.Init((LPCSTR)strPath)) {
        AfxMessageBox(kFailLoad, MB_OK);
        return;
    }
    m_strInputPath = strPath;
    CFrameWnd* pParentFrame = GetParentFrame();
    if (pParentFrame) pParentFrame->SetWindowText(m_strInputPath);
    m_nFrameCount = m_camCapture.GetFrameCount();

    if (!SplitPath((LPCSTR)m_strInputPath, m_szDrive, m_szDir, m_szFname, m_szExt)) {
        m_camCapture.Release();
        AfxMessageBox("The video's path is too long: its folder, name or extension has more than "
                      "255 characters.",
                      MB_OK);
        return;
    }
    m_dlgSetting.m_strOutputFile = CString(m_szDrive) + m_szDir + m_szFname + "_output" + m_szExt;

    if (m_dlgSetting.DoModal() != IDOK) return;

    if (m_dlgSetting.m_nMagnification == 0)
        m_dMagnification = 2.0;
    else if (m_dlgSetting.m_nMagnification == 1)
        m_dMagnification = 4.0;
    m_nMode = m_dlgSetting.m_bSpeedFirst ? 2 : 1;

    int nWidth = m_camCapture.GetFrameWidth();
    int nHeight = m_camCapture.GetFrameHeight();
    m_nOutputWidth = (int)(nWidth * m_dMagnification + 0.99);
    m_nOutputHeight = (int)(nHeight * m_dMagnification + 0.99);

    // Writing over the video being read would destroy it.
    if (m_dlgSetting.m_bSaveOutput && IsSameFile(m_dlgSetting.m_strOutputFile, m_strInputPath)) {
        AfxMessageBox("The output file is the input video itself. Choose another output file.", MB_OK);
        return;
    }

    // The engine is set up before any output file is made, so that a video
    // it refuses leaves nothing behind.
    int nMagnification = (int)m_dMagnification;
    int nEngineResult = InitSRVideoEngine(m_pEngine, nWidth, nHeight, nMagnification, 1.0, m_nMode);
    if (nEngineResult != 0) {
        AfxMessageBox(EngineRefusalText(nEngineResult, nWidth, nHeight, nMagnification), MB_OK);
        return;
    }
    m_nInputWidth = nWidth;
    m_nInputHeight = nHeight;

    if (!m_dlgSetting.m_bSaveOutput) {
        m_nOutputMode = 0;
    } else if (m_aviWriter.Init((LPCSTR)m_dlgSetting.m_strOutputFile, m_nOutputWidth / 4 * 4, m_nOutputHeight)) {
        m_nOutputMode = 1;
    } else {
        size_t nameLen = std::strlen(m_szDrive) + std::strlen(m_szDir) + std::strlen(m_szFname) +
                         std::strlen("_output") + kFrameNumberRoom + std::strlen(".bmp");
        if (nameLen >= kPartSize) {
            AfxMessageBox("Fail to create AVI file, and the image sequence cannot be saved instead: "
                          "the names of its images would be longer than 255 characters.",
                          MB_OK);
            return;
        }
        AfxMessageBox(kFailAviWriter, MB_OK);
        m_nOutputMode = 2;
    }

    if (m_dlgProc.m_hWnd) {
        m_dlgProc.CenterWindow();
        m_dlgProc.ShowWindow(SW_SHOW);
        m_dlgProc.m_bShown = 1;
        if (m_dlgProc.m_ctrlProgress.m_hWnd) ::SendMessageA(m_dlgProc.m_ctrlProgress.m_hWnd, PBM_SETPOS, 0, 0);
    }

    if (pFrame && pFrame->m_nRunState == 0) OnPauseResume();

    // The view keeps the worker's thread object after the worker returns, so
    // that it can always ask whether the worker still runs; and the worker
    // is named as the run's worker before it takes its first step.
    m_csFrame.Lock();
    RetireWorker();
    CWinThread* pThread =
        AfxBeginThread(ProcessThreadProc, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED, NULL);
    if (pThread) {
        pThread->m_bAutoDelete = FALSE;
        m_pWorker = pThread;
        m_dwRunWorkerId = pThread->m_nThreadID;
        pThread->ResumeThread();
    }
    m_csFrame.Unlock();
    ReleaseEndedWorkers(FALSE);

    if (!pThread) {
        OnStop();  // releases the reader and the writer, hides the progress
        AfxMessageBox("The run could not be started: no thread could be created.", MB_OK);
    }
}

void CQelView::OnPauseResume() {
    CMainFrame* pFrame = GetMainFrame();
    if (!pFrame) return;
    pFrame->m_nRunState += 1;
    if (pFrame->m_nRunState > 1) pFrame->m_nRunState = 0;

    if (pFrame->m_nRunState == 0) {
        pFrame->m_wndToolBar.SetButtonInfo(pFrame->m_nPauseButtonIndex, pFrame->m_nPauseButtonID,
                                           pFrame->m_nPauseButtonStyle, pFrame->m_nPlayImage);
        if (!m_bPauseHeld) {
            m_csFrame.Lock();
            m_bPauseHeld = TRUE;
        }
    } else {
        pFrame->m_wndToolBar.SetButtonInfo(pFrame->m_nPauseButtonIndex, pFrame->m_nPauseButtonID,
                                           pFrame->m_nPauseButtonStyle, pFrame->m_nPauseImage);
        if (m_bPauseHeld) {
            m_bPauseHeld = FALSE;
            m_csFrame.Unlock();
        }
    }
}

void CQelView::OnStop() {
    m_csFrame.Lock();
    m_camCapture.Release();
    m_aviWriter.Release();
    EndWorker();
    HideProgress(FALSE);
    m_bRunning = 0;
    m_csFrame.Unlock();
    ReleaseEndedWorkers(FALSE);
}

UINT ProcessThreadProc(LPVOID pParam) {
    CQelView* pView = (CQelView*)pParam;
    const LONG self = (LONG)::GetCurrentThreadId();

    pView->m_csRun.Lock();
    ::InterlockedExchange(&pView->m_nRunLockOwner, self);

    pView->m_csFrame.Lock();
    BOOL bCurrent = pView->IsCurrentWorker();
    if (bCurrent) pView->m_bRunning = 1;
    pView->m_csFrame.Unlock();
    // A message for the window thread, so that its idle time enables the
    // run commands now rather than at the user's next mouse move.
    if (bCurrent) ::PostMessageA(pView->m_hWnd, WM_NULL, 0, 0);

    if (bCurrent) {
        pView->ProcessVideo();
        pView->m_csFrame.Lock();
        BOOL bEnded = pView->IsCurrentWorker();
        if (bEnded) pView->m_bRunning = 0;
        pView->m_csFrame.Unlock();
        // A run that read no frame shows the placeholders again, and the run
        // commands grey at once.
        if (bEnded) {
            ::InvalidateRect(pView->m_hWnd, NULL, FALSE);
            ::PostMessageA(pView->m_hWnd, WM_NULL, 0, 0);
        }
    }

    // Free the run lock unless the window thread has freed it for us.
    if (::InterlockedCompareExchange(&pView->m_nRunLockOwner, 0, self) == self) pView->m_csRun.Unlock();
    return 0;
}

void CQelView::ProcessVideo() {
    HWND hView = m_hWnd;
    DWORD t0 = ::GetTickCount();

    m_csFrame.Lock();
    if (!IsCurrentWorker()) {
        m_csFrame.Unlock();
        return;
    }
    m_nFramesDone = 0;
    ReleaseFrameImages();
    m_csFrame.Unlock();
    ::InvalidateRect(hView, NULL, TRUE);

    while (m_bRunning) {
        m_csFrame.Lock();
        if (!IsCurrentWorker()) {
            m_csFrame.Unlock();
            return;
        }
        if (!m_camCapture.m_pCapture) {
            // No video open: wait until the run is ended.
            m_csFrame.Unlock();
            ::Sleep(1);
            continue;
        }
        IplImage* pFrame = (IplImage*)m_camCapture.GetFrameAsIplImage();
        m_csFrame.Unlock();
        if (!pFrame) break;

        m_csFrame.Lock();
        if (!IsCurrentWorker()) {
            m_csFrame.Unlock();
            return;
        }
        // Only frames of the size and layout the engine was set up for go
        // on; any other frame ends the run as an unreadable one does.
        FrameImageInfo frame;
        if (!GetFrameImageInfo(pFrame, &frame) || frame.width != m_nInputWidth ||
            frame.height != m_nInputHeight || frame.nChannels != 3 || frame.depth != 8) {
            m_csFrame.Unlock();
            break;
        }
        if (!m_pInputImage) {
            m_pInputImage = CreateFrameImage(frame.width, frame.height);
            m_pOutputImage = CreateFrameImage(m_nOutputWidth, m_nOutputHeight);
            m_pWriterImage = CreateFrameImage(m_nOutputWidth / 4 * 4, m_nOutputHeight);
            if (!m_pInputImage || !m_pOutputImage || !m_pWriterImage) {
                // No memory for the frames: end the run with nothing shown.
                ReleaseFrameImages();
                m_csFrame.Unlock();
                break;
            }
        }
        CopyFrameImage(pFrame, m_pInputImage);
        FrameImageInfo input, output;
        GetFrameImageInfo(m_pInputImage, &input);
        GetFrameImageInfo(m_pOutputImage, &output);
        ProcessSRVideoFrame(m_pEngine, input.imageData, output.imageData, m_nMode);
        if (m_nOutputMode == 1) {
            CopyFrameImageLeft(m_pOutputImage, m_pWriterImage);
            m_aviWriter.WriteFrameAsIplImage(m_pWriterImage);
        } else if (m_nOutputMode == 2) {
            char name[kPartSize];
            int n = std::snprintf(name, sizeof(name), "%s%s%s%s%05d%s", m_szDrive, m_szDir, m_szFname, "_output",
                                  (int)m_nFramesDone, ".bmp");
            if (n > 0 && (size_t)n < sizeof(name)) SaveFrameImage(name, m_pOutputImage);
        }
        // Counted in the same hold as the write, so that a run ended from the
        // window thread has counted exactly the frames it wrote, and a late
        // count of an ended worker never reaches the next run.
        LONG nDone = ::InterlockedIncrement(&m_nFramesDone);
        m_csFrame.Unlock();

        if (nDone % 5 == 0) {
            DWORD now = ::GetTickCount();
            int elapsed = (int)(now - t0);
            t0 = ::GetTickCount();
            // Five frames within one tick keep the last rate.
            if (elapsed > 0) m_dFps = 5000.0 / elapsed;
        }
        ::InvalidateRect(hView, NULL, FALSE);
    }

    // The end of the video: release the reader and the writer (which
    // finishes the AVI file) and hide the progress dialog; the last frames
    // stay on screen.
    m_csFrame.Lock();
    if (IsCurrentWorker()) {
        m_camCapture.Release();
        m_aviWriter.Release();
        HideProgress(TRUE);
    }
    m_csFrame.Unlock();
}
