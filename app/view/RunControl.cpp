// The run control: File > Open, pause/resume, Stop, and the worker that
// reads, enlarges, shows and writes the frames of a run. The locks and what
// each thread may wait for are described in QelView.h.
#include "app/view/QelView.h"

#include <cstdio>
#include <cstring>

#include "app/shell/MainFrm.h"
#include "app/video/HostPath.h"

namespace {

const char kFailLoad[] = "Fail to load AVI file.";
const char kFailAviWriter[] = "Fail to create AVI file because MPEG4 codec is needed. Save image sequences instead.";

// Each part of a split path, and each image name, lives in 256 characters.
const size_t kPartSize = 256;

// The part of an output name between the input's name and its extension
// or frame number.
const char kOutputSuffix[] = "_output";

// Frame numbers of BMP names have at least this many digits.
const int kMinFrameDigits = 5;

// How long the worker waits for the view to paint a frame before it goes on
// with the next one.
const DWORD kPaintWaitMs = 250;

// Digits of the largest frame number a run of nFrames frames writes.
int FrameNumberDigits(int nFrames) {
    int digits = 1;
    for (int n = nFrames > 0 ? nFrames - 1 : 0; n >= 10; n /= 10) ++digits;
    return digits < kMinFrameDigits ? kMinFrameDigits : digits;
}

// Why the engine refused a video, for the message box.
CString EngineRefusalText(int result, int width, int height, int magnification) {
    char text[512];
    int side = SRVideoEngineSmallestSide(magnification);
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
    const char* lastSep = nullptr;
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

// TRUE when both paths name the same file: the same file of the host
// (whatever drive letter, case, link or ".." names it), or the same full
// long path without regard to case (a short 8.3 name of an existing file).
BOOL CQelView::IsSameFile(const char* a, const char* b) {
    if (IsSameHostFile(a, b)) return TRUE;
    char fullA[MAX_PATH * 4], fullB[MAX_PATH * 4];
    DWORD na = ::GetFullPathNameA(a, sizeof(fullA), fullA, nullptr);
    DWORD nb = ::GetFullPathNameA(b, sizeof(fullB), fullB, nullptr);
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
            ::ShowWindowAsync(m_dlgProc.m_hWnd, SW_HIDE);  // the worker never waits for the window thread
        else
            m_dlgProc.ShowWindow(SW_HIDE);
    }
    m_dlgProc.m_bShown = 0;
}

BOOL CQelView::FreeRunLockOf(LONG nThreadId) {
    LONG expected = nThreadId;
    if (!m_nRunLockOwner.compare_exchange_strong(expected, 0)) return FALSE;
    m_csRun.Unlock();
    return TRUE;
}

// ---- File > Open ---------------------------------------------------------------

void CQelView::OnFileOpen() {
    CMainFrame* pFrame = GetMainFrame();
    if (m_bRunning && (!pFrame || pFrame->m_nRunState == 1)) return;

    CString strPath;
    if (!ChooseInputFile(strPath)) return;
    EndRun();
    if (!OpenInput(strPath)) return;
    if (!AskSettings()) return;
    ShowProgressForSetup();
    if (!SetUpEngine() || !OpenOutput()) return;
    if (pFrame && pFrame->m_nRunState == 0) OnPauseResume();
    StartWorker();
}

// The open dialog; FALSE when it was not closed with OK.
BOOL CQelView::ChooseInputFile(CString& strPath) {
    CFileDialog dlgOpen(TRUE, "avi", nullptr, OFN_FILEMUSTEXIST, "AVI files(*.avi)|*.avi|", this);
    if (dlgOpen.DoModal() != IDOK) return FALSE;
    strPath = dlgOpen.GetPathName();
    // The dialog's buffer takes long paths; the rest of the program (the
    // path's parts, the output and image names) takes the system's limit.
    if (strPath.GetLength() >= MAX_PATH) {
        AfxMessageBox(
            "The video's path is too long: it has more than 259 characters. Choose a video with a "
            "shorter path; nothing has changed.",
            MB_OK);
        return FALSE;
    }
    return TRUE;
}

// The frame lock keeps this release apart from a worker's own release at
// the end of its run.
void CQelView::EndRun() {
    {
        CFrameHold hold(m_csFrame);
        m_camCapture.Release();
        m_aviWriter.Release();
        if (EndWorker()) m_bRunning = 0;
    }
    ReleaseEndedWorkers(FALSE);
}

// Opens the chosen video, names the main window after it and presets the
// output name; FALSE (after a message) when it cannot be used.
BOOL CQelView::OpenInput(const CString& strPath) {
    if (!m_camCapture.Init((LPCSTR)strPath)) {
        AfxMessageBox(kFailLoad, MB_OK);
        return FALSE;
    }
    m_strInputPath = strPath;
    CFrameWnd* pParentFrame = GetParentFrame();
    if (pParentFrame) pParentFrame->SetWindowText(m_strInputPath);
    m_nFrameCount = m_camCapture.GetFrameCount();

    if (!SplitPath((LPCSTR)m_strInputPath, m_szDrive, m_szDir, m_szFname, m_szExt)) {
        m_camCapture.Release();
        AfxMessageBox(
            "The video's path is too long: its folder, name or extension has more than "
            "255 characters.",
            MB_OK);
        return FALSE;
    }
    m_dlgSetting.m_strOutputFile = CString(m_szDrive) + m_szDir + m_szFname + kOutputSuffix + m_szExt;
    return TRUE;
}

// The settings dialog; on OK its values become the run's magnification,
// mode and enlarged size. FALSE when it was not confirmed, or when the
// output would overwrite the input.
BOOL CQelView::AskSettings() {
    if (m_dlgSetting.DoModal() != IDOK) return FALSE;

    if (m_dlgSetting.m_nMagnification == 0)
        m_dMagnification = 2.0;
    else if (m_dlgSetting.m_nMagnification == 1)
        m_dMagnification = 4.0;
    m_nMode = m_dlgSetting.m_bSpeedFirst ? 2 : 1;

    m_nOutputWidth = (int)(m_camCapture.GetFrameWidth() * m_dMagnification + 0.99);
    m_nOutputHeight = (int)(m_camCapture.GetFrameHeight() * m_dMagnification + 0.99);

    // Writing over the video being read would destroy it.
    if (m_dlgSetting.m_bSaveOutput && IsSameFile(m_dlgSetting.m_strOutputFile, m_strInputPath)) {
        AfxMessageBox("The output file is the input video itself. Choose another output file.", MB_OK);
        return FALSE;
    }
    return TRUE;
}

// The engine's set-up takes seconds on this thread: first the settings
// dialog's place is repainted and the progress dialog shows its bar at 0,
// so the window shows what goes on (the set-up shows the wait cursor).
void CQelView::ShowProgressForSetup() {
    CWnd* pMain = AfxGetMainWnd();
    if (pMain && pMain->GetSafeHwnd())
        ::RedrawWindow(pMain->GetSafeHwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (m_dlgProc.m_hWnd) {
        m_dlgProc.CenterWindow();
        m_dlgProc.ShowWindow(SW_SHOW);
        m_dlgProc.m_bShown = 1;
        if (m_dlgProc.m_ctrlProgress.m_hWnd) ::SendMessageA(m_dlgProc.m_ctrlProgress.m_hWnd, PBM_SETPOS, 0, 0);
        m_dlgProc.UpdateWindow();
    }
}

// Sets the engine up for the video; FALSE (after a message naming the
// reason) when it refuses. It comes before any output file is made, so
// that a refused video leaves nothing behind.
BOOL CQelView::SetUpEngine() {
    int nWidth = m_camCapture.GetFrameWidth();
    int nHeight = m_camCapture.GetFrameHeight();
    int nMagnification = (int)m_dMagnification;
    BeginWaitCursor();
    int nEngineResult = InitSRVideoEngine(m_pEngine, nWidth, nHeight, nMagnification, 1.0, m_nMode);
    EndWaitCursor();
    if (nEngineResult != 0) {
        HideProgress(FALSE);
        AfxMessageBox(EngineRefusalText(nEngineResult, nWidth, nHeight, nMagnification), MB_OK);
        return FALSE;
    }
    m_nInputWidth = nWidth;
    m_nInputHeight = nHeight;
    return TRUE;
}

// Chooses the output mode and creates the AVI writer; FALSE (after a
// message) when no output the user asked for can be written.
BOOL CQelView::OpenOutput() {
    if (!m_dlgSetting.m_bSaveOutput) {
        m_nOutputMode = 0;
        return TRUE;
    }
    if (m_aviWriter.Init((LPCSTR)m_dlgSetting.m_strOutputFile, m_nOutputWidth / 4 * 4, m_nOutputHeight)) {
        m_nOutputMode = 1;
        return TRUE;
    }
    // The longest image name the run makes must fit in 255 characters.
    size_t nameLen = std::strlen(m_szDrive) + std::strlen(m_szDir) + std::strlen(m_szFname) +
                     std::strlen(kOutputSuffix) + (size_t)FrameNumberDigits(m_nFrameCount) + std::strlen(".bmp");
    if (nameLen >= kPartSize) {
        HideProgress(FALSE);
        AfxMessageBox(
            "Fail to create AVI file, and the image sequence cannot be saved instead: "
            "the names of its images would be longer than 255 characters.",
            MB_OK);
        return FALSE;
    }
    AfxMessageBox(kFailAviWriter, MB_OK);
    m_nOutputMode = 2;
    return TRUE;
}

// Starts the run's worker. The view keeps the worker's thread object after
// the worker returns, so that it can always ask whether the worker still
// runs; and the worker is named as the run's worker before its first step.
void CQelView::StartWorker() {
    CWinThread* pThread = nullptr;
    {
        CFrameHold hold(m_csFrame);
        RetireWorker();
        pThread = AfxBeginThread(ProcessThreadProc, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED, nullptr);
        if (pThread) {
            pThread->m_bAutoDelete = FALSE;
            m_pWorker = pThread;
            m_dwRunWorkerId = pThread->m_nThreadID;
            pThread->ResumeThread();
        }
    }
    ReleaseEndedWorkers(FALSE);

    if (!pThread) {
        OnStop();  // releases the reader and the writer, hides the progress
        AfxMessageBox("The run could not be started: no thread could be created.", MB_OK);
        return;
    }
    SetRunHeartbeat(TRUE);
}

// While a run goes on, idle work (the run commands' state) also happens
// when the queue never empties; an idle program does not wake for it.
void CQelView::SetRunHeartbeat(BOOL bOn) {
    CWinThread* pThread = AfxGetThread();
    if (pThread) pThread->SetIdleHeartbeat(bOn);
}

// ---- Pause, Stop, the end of a run ---------------------------------------

void CQelView::OnPauseResume() {
    CMainFrame* pFrame = GetMainFrame();
    if (!pFrame) return;
    pFrame->m_nRunState += 1;
    if (pFrame->m_nRunState > 1) pFrame->m_nRunState = 0;

    if (pFrame->m_nRunState == 0) {
        pFrame->m_wndToolBar.SetButtonInfo(pFrame->m_nPauseButtonIndex, pFrame->m_nPauseButtonID,
                                           pFrame->m_nPauseButtonStyle, pFrame->m_nPlayImage);
        // The pause's hold outlives this command: it is the one take of the
        // frame lock that is not scoped, released by resume (or by the
        // view's destruction).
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
    {
        CFrameHold hold(m_csFrame);
        m_camCapture.Release();
        m_aviWriter.Release();
        EndWorker();
        HideProgress(FALSE);
        m_bRunning = 0;
    }
    ReleaseEndedWorkers(FALSE);
    SetRunHeartbeat(FALSE);
}

LRESULT CQelView::OnRunEnded(WPARAM bFailed, LPARAM) {
    // Unless a new run has started since, idle work goes back to waiting
    // for messages.
    if (!m_bRunning) SetRunHeartbeat(FALSE);
    if (!bFailed) return 0;
    CString strReason;
    {
        CFrameHold hold(m_csFrame);
        strReason = m_strRunFailure;
        m_strRunFailure.Empty();
    }
    if (!strReason.IsEmpty()) AfxMessageBox(strReason, MB_OK);
    return 0;
}

LRESULT CQelView::OnEndRun(WPARAM, LPARAM) {
    EndRun();
    return 0;
}

// ---- The worker ------------------------------------------------------------

UINT ProcessThreadProc(LPVOID pParam) {
    CQelView* pView = (CQelView*)pParam;
    const LONG self = (LONG)::GetCurrentThreadId();

    pView->m_csRun.Lock();
    pView->m_nRunLockOwner = self;

    BOOL bCurrent;
    {
        CFrameHold hold(pView->m_csFrame, CFrameHold::ByWorker);
        bCurrent = pView->IsCurrentWorker();
        if (bCurrent) pView->m_bRunning = 1;
    }
    // A message for the window thread, so that its idle time enables the
    // run commands now rather than at the user's next mouse move.
    if (bCurrent) ::PostMessageA(pView->m_hWnd, WM_NULL, 0, 0);

    if (bCurrent) {
        pView->ProcessVideo();
        BOOL bEnded, bFailed = FALSE;
        {
            CFrameHold hold(pView->m_csFrame, CFrameHold::ByWorker);
            bEnded = pView->IsCurrentWorker();
            if (bEnded) {
                pView->m_bRunning = 0;
                bFailed = !pView->m_strRunFailure.IsEmpty();
            }
        }
        // A run that read no frame shows the placeholders again, and the run
        // commands grey at once.
        if (bEnded) {
            ::InvalidateRect(pView->m_hWnd, nullptr, FALSE);
            ::PostMessageA(pView->m_hWnd, WM_VIEW_RUN_ENDED, (WPARAM)bFailed, 0);
        }
    }

    // Free the run lock unless the window thread has freed it for us.
    pView->FreeRunLockOf(self);
    return 0;
}

void CQelView::ProcessVideo() {
    HWND hView = m_hWnd;
    DWORD t0 = ::GetTickCount();

    {
        CFrameHold hold(m_csFrame, CFrameHold::ByWorker);
        if (!IsCurrentWorker()) return;
        m_nFramesDone = 0;
        m_strRunFailure.Empty();
        ReleaseFrameImages();
    }
    ::InvalidateRect(hView, nullptr, TRUE);

    while (m_bRunning) {
        IplImage* pFrame;
        {
            CFrameHold hold(m_csFrame, CFrameHold::ByWorker);
            if (!IsCurrentWorker()) return;
            if (!m_camCapture.m_pCapture) {
                // No video open: wait until the run is ended.
                hold.Release();
                ::Sleep(1);
                continue;
            }
            pFrame = (IplImage*)m_camCapture.GetFrameAsIplImage();
        }
        if (!pFrame) break;

        LONG nDone;
        {
            CFrameHold hold(m_csFrame, CFrameHold::ByWorker);
            if (!IsCurrentWorker()) return;
            if (!ProcessFrame(pFrame)) break;
            // Counted in the same hold as the write, so that a run ended from
            // the window thread has counted exactly the frames it wrote, and a
            // late count of an ended worker never reaches the next run.
            nDone = ++m_nFramesDone;
        }

        if (nDone % 5 == 0) {
            DWORD now = ::GetTickCount();
            int elapsed = (int)(now - t0);
            t0 = ::GetTickCount();
            // Five frames within one tick keep the last rate.
            if (elapsed > 0) m_dFps = 5000.0 / elapsed;
        }
        WaitForPaint();
    }

    // The end of the video, or of a run that failed: release the reader and
    // the writer (which finishes the AVI file with the frames written so
    // far) and hide the progress dialog; the last frames stay on screen.
    CFrameHold hold(m_csFrame, CFrameHold::ByWorker);
    if (IsCurrentWorker()) {
        m_camCapture.Release();
        m_aviWriter.Release();
        HideProgress(TRUE);
    }
}

BOOL CQelView::ProcessFrame(IplImage* pFrame) {
    // Only frames of the size and layout the engine was set up for go on;
    // any other frame ends the run.
    FrameImageInfo frame;
    if (!GetFrameImageInfo(pFrame, &frame) || frame.nChannels != 3 || frame.depth != 8) return FALSE;
    if (frame.width != m_nInputWidth || frame.height != m_nInputHeight) {
        CString strReason;
        strReason.Format(
            "The run was stopped at frame %d: the video's frames change size there, from %d x %d "
            "to %d x %d pixels. The frames before it were kept.",
            (int)m_nFramesDone + 1, m_nInputWidth, m_nInputHeight, frame.width, frame.height);
        m_strRunFailure = strReason;
        return FALSE;
    }
    if (!m_pInputImage) {
        m_pInputImage = CreateFrameImage(frame.width, frame.height);
        m_pOutputImage = CreateFrameImage(m_nOutputWidth, m_nOutputHeight);
        m_pWriterImage = CreateFrameImage(m_nOutputWidth / 4 * 4, m_nOutputHeight);
        if (!m_pInputImage || !m_pOutputImage || !m_pWriterImage) {
            // No memory for the frames: end the run with nothing shown.
            ReleaseFrameImages();
            m_strRunFailure = "The run was stopped: there is not enough memory for its frames.";
            return FALSE;
        }
    }
    CopyFrameImage(pFrame, m_pInputImage);
    FrameImageInfo input, output;
    GetFrameImageInfo(m_pInputImage, &input);
    GetFrameImageInfo(m_pOutputImage, &output);
    ProcessSRVideoFrame(m_pEngine, input.imageData, output.imageData, m_nMode);
    return WriteOutputFrame();
}

BOOL CQelView::WriteOutputFrame() {
    CString strReason;
    if (m_nOutputMode == 1) {
        CopyFrameImageLeft(m_pOutputImage, m_pWriterImage);
        if (m_aviWriter.WriteFrameAsIplImage(m_pWriterImage)) return TRUE;
        // The writer refuses a frame when the disk could not take it and the
        // file's index; the file is then finished with the frames before it.
        strReason.Format(
            "The run was stopped: frame %d could not be written to the AVI file \"%s\" "
            "because the disk is full. The frames written before it were kept.",
            (int)m_nFramesDone + 1, (LPCSTR)m_dlgSetting.m_strOutputFile);
    } else if (m_nOutputMode == 2) {
        char name[kPartSize];
        int n = std::snprintf(name, sizeof(name), "%s%s%s%s%05d%s", m_szDrive, m_szDir, m_szFname, kOutputSuffix,
                              (int)m_nFramesDone, ".bmp");
        if (n <= 0 || (size_t)n >= sizeof(name)) {
            strReason.Format(
                "The run was stopped: the name of image %d would be longer than 255 characters. "
                "The images written before it were kept.",
                (int)m_nFramesDone);
        } else if (SaveFrameImage(name, m_pOutputImage)) {
            return TRUE;
        } else {
            strReason.Format(
                "The run was stopped: the image \"%s\" could not be written (the folder cannot "
                "be written or the disk is full). The images written before it were kept.",
                name);
        }
    } else {
        return TRUE;
    }
    m_strRunFailure = strReason;
    return FALSE;
}

void CQelView::WaitForPaint() {
    HWND hView = m_hWnd;
    LONG nAsked = ++m_nPaintsAsked;
    ::InvalidateRect(hView, nullptr, FALSE);
    // A hidden or minimized view does not paint: then nothing is waited for.
    HWND hTop = ::GetAncestor(hView, GA_ROOT);
    if (!::IsWindowVisible(hView) || (hTop && ::IsIconic(hTop))) return;
    // A paint that had begun before the request does not answer it: its
    // update region did not hold the new frame, and a repaint is still due.
    DWORD start = ::GetTickCount();
    while (m_nPaintsDone.load() < nAsked && IsCurrentWorker()) {
        DWORD waited = ::GetTickCount() - start;
        if (waited >= kPaintWaitMs) break;
        ::WaitForSingleObject(m_hFramePainted, kPaintWaitMs - waited);
    }
}
