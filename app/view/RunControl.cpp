// The run control: File > Open, pause/resume, Stop, and the worker that
// reads, enlarges, shows and writes the frames of a run. The locks and what
// each thread may wait for are described in QelView.h.
#include "app/view/QelView.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include "app/shell/MainFrm.h"
#include "app/video/HostPath.h"
#include "app/view/OutputPlace.h"

namespace {

const char kFailLoad[] = "Fail to load AVI file.";
const char kFailAviWriter[] = "Fail to create AVI file because MPEG4 codec is needed. Save image sequences instead.";

// Each part of a split path, and each image name, lives in 256 characters:
// 255 and the terminating zero.
const size_t kPartSize = sizeof(CQelView::m_szDrive);
const int kPartChars = (int)kPartSize - 1;

// The frame rate is measured over this many frames.
const int kRateFrames = 5;

// The part of an output name between the input's name and its extension
// or frame number.
const char kOutputSuffix[] = "_output";

const char kNoFrameMemory[] = "The run was stopped: there is not enough memory for its frames.";

// How long the worker waits for the view to paint a frame before it goes on
// with the next one.
const DWORD kPaintWaitMs = 250;

// The BMP series' names up to their number: the video's drive, folder and
// name, "_output".
CString ImageStem(const CQelView& view) {
    return CString(view.m_szDrive) + view.m_szDir + view.m_szFname + kOutputSuffix;
}

// The name of frame nFrame's image (from 0) in the BMP series: the stem, the
// number in at least five digits, ".bmp". The run writes only names
// shorter than kPartSize.
CString ImageName(const CQelView& view, int nFrame) { return SeriesImageName(ImageStem(view), nFrame); }

// Why a run ended at a frame (counted from 1): "The run was stopped at
// frame N: <why>. The frames before it were kept."
template <class... Args>
CString StoppedAtFrame(int nFrame, const char* pszWhy, Args&&... args) {
    CString text;
    text.Format("The run was stopped at frame %d: ", nFrame);
    text.AppendFormat(pszWhy, std::forward<Args>(args)...);
    text += ". The frames before it were kept.";
    return text;
}

// The facts of the run's output, for judging its place.
OutputRequest OutputRequestOf(const CQelView& view) {
    OutputRequest request;
    request.strAviPath = view.m_dlgSetting.m_strOutputFile;
    request.strImageFolder = CString(view.m_szDrive) + view.m_szDir;
    request.strImageStem = ImageStem(view);
    request.nFrameCount = view.m_nFrameCount;
    request.nAviWidth = view.m_nOutputWidth / 4 * 4;
    request.nAviHeight = view.m_nOutputHeight;
    request.nImageWidth = view.m_nOutputWidth;
    request.nImageHeight = view.m_nOutputHeight;
    return request;
}

// What a run that stopped after nDone frames kept: "The 3 images written
// before it were kept.", "No image was written."
CString KeptText(int nDone, const char* pszWhat) {
    CString text;
    if (nDone == 0)
        text.Format("No %s was written.", pszWhat);
    else if (nDone == 1)
        text.Format("The 1 %s written before it was kept.", pszWhat);
    else
        text.Format("The %d %ss written before it were kept.", nDone, pszWhat);
    return text;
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

// The video library decodes no frame of (w + 128) x (h + 128) pixels or
// more than 2^31 / 8 of them.
bool BeyondDecoderLimit(int width, int height) {
    return (double)(width + 128) * (double)(height + 128) >= 2147483647.0 / 8;
}

// The progress bar's marquee style and the milliseconds between its steps.
const LONG kProgressMarqueeStyle = 0x08;  // PBS_MARQUEE
const int kMarqueeStepMs = 40;

// Engines of runs that are being set up, set up or still in a frame, and not
// yet released, in the whole process. A new run's set-up waits until none
// is left: an ended run's engine lets go within one transform plan or one
// luma iteration, and the new run's memory check and plans then count
// nothing of it.
std::atomic<int> g_nRunEngines{0};

// How often a new run looks whether ended runs' engines have let go.
const DWORD kEngineWaitStepMs = 10;

// Uncompressed frames (no compression code, or one that names plain
// pixels) of a pixel size the video library has no form for.
bool UndecodablePixels(const CCamCapture::StatedFormat& format) {
    const unsigned kRgb = 0x20424752, kDib = 0x20424944, kRaw = 0x20574152;  // "RGB ", "DIB ", "RAW "
    const bool plain = format.compression == 0 || format.compression == 3 || format.compression == kRgb ||
                       format.compression == kDib || format.compression == kRaw;
    const int b = format.bitCount;
    return plain && b != 0 && b != 1 && b != 2 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32;
}

// Why a video that the reader did not open, or opened without a frame
// size, cannot be used.
CString UnreadableVideoText(const CString& strPath, BOOL bOpened) {
    CString text;
    CCamCapture::StatedFormat format;
    const BOOL bAvi = CCamCapture::GetStatedFormat((LPCSTR)strPath, format);
    if (bAvi && format.statesSize && (format.width <= 0 || format.height <= 0)) {
        text.Format("The video declares frames of %d x %d pixels, which is not a valid size: it cannot be read.",
                    format.width, format.height);
        return text;
    }
    const int nWidth = format.declaredWidth, nHeight = format.declaredHeight;
    const bool bDeclared = bAvi && nWidth > 0 && nHeight > 0;
    if (bDeclared && (bOpened || BeyondDecoderLimit(nWidth, nHeight))) {
        text.Format("The video declares frames of %d x %d pixels and cannot be read at that size.", nWidth, nHeight);
    } else if (bOpened) {
        text = "The video cannot be read: the size of its frames is not known.";
    } else if (bAvi && UndecodablePixels(format)) {
        text.Format(
            "%s Its frames are uncompressed pixels of %d bits each, a pixel form that cannot be decoded: "
            "uncompressed frames can be read with 1, 2, 4, 8, 16, 24 or 32 bits a pixel.",
            kFailLoad, format.bitCount);
    } else {
        text = kFailLoad;
    }
    return text;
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

void CQelView::ReleaseWriter() {
    if (!m_aviWriter.Discard()) m_aviWriter.Release();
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
    if (pFrame && pFrame->m_nRunState == 0) OnPauseResume();
    // The worker sets the engine up; the output is made once it has.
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
        CString strText;
        strText.Format(
            "The video's path is too long: it has more than %d characters. Choose a video with a "
            "shorter path; nothing has changed.",
            MAX_PATH - 1);
        AfxMessageBox(strText, MB_OK);
        return FALSE;
    }
    // The dialog hands names over in the Windows code page: a character
    // outside it comes as '?', and no file has that name.
    if (NameLostCharacters(strPath)) {
        CString strText;
        strText.Format(
            "The video's name \"%s\" holds characters that this program cannot take in a file name (each '?' "
            "stands for one): only those of the Windows code page 1252 are taken. The video itself may be "
            "fine: give it a name of such characters, or copy it to one, and open it again; nothing has "
            "changed.",
            (LPCSTR)strPath);
        AfxMessageBox(strText, MB_OK);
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
        ReleaseWriter();
        if (EndWorker()) m_bRunning = 0;
    }
    ReleaseEndedWorkers();
    SettleAfterRun();
}

// Opens the chosen video, names the main window after it and presets the
// output name; FALSE (after a message) when it cannot be used.
BOOL CQelView::OpenInput(const CString& strPath) {
    const BOOL bOpened = m_camCapture.Init((LPCSTR)strPath);
    if (!bOpened || m_camCapture.GetFrameWidth() <= 0 || m_camCapture.GetFrameHeight() <= 0) {
        // Not opened, or opened without a frame size: the file's header
        // tells why, where it can.
        m_camCapture.Release();
        AfxMessageBox(UnreadableVideoText(strPath, bOpened), MB_OK);
        return FALSE;
    }
    m_strInputPath = strPath;
    CFrameWnd* pParentFrame = GetParentFrame();
    if (pParentFrame) pParentFrame->SetWindowText(m_strInputPath);
    m_nFrameCount = m_camCapture.GetFrameCount();

    if (!SplitPath((LPCSTR)m_strInputPath, m_szDrive, m_szDir, m_szFname, m_szExt)) {
        m_camCapture.Release();
        CString strText;
        strText.Format("The video's path is too long: its folder, name or extension has more than %d characters.",
                       kPartChars);
        AfxMessageBox(strText, MB_OK);
        return FALSE;
    }
    m_dlgSetting.m_strOutputFile = CString(m_szDrive) + m_szDir + m_szFname + kOutputSuffix + m_szExt;
    return TRUE;
}

// The settings dialog; on OK its values become the run's magnification,
// mode and enlarged size, and the output's place is judged (OutputPlace.h):
// when the user chooses again, the dialog shows again. FALSE when it was
// not confirmed, or when the output would overwrite the input.
BOOL CQelView::AskSettings() {
    for (;;) {
        if (m_dlgSetting.DoModal() != IDOK) return FALSE;

        if (m_dlgSetting.m_nMagnification == 0)
            m_dMagnification = 2.0;
        else if (m_dlgSetting.m_nMagnification == 1)
            m_dMagnification = 4.0;
        m_nMode = m_dlgSetting.m_bSpeedFirst ? 2 : 1;

        m_nOutputWidth = (int)(m_camCapture.GetFrameWidth() * m_dMagnification + 0.99);
        m_nOutputHeight = (int)(m_camCapture.GetFrameHeight() * m_dMagnification + 0.99);

        m_nPlannedOutput = kOutputNothing;
        if (!m_dlgSetting.m_bSaveOutput) return TRUE;
        // Writing over the video being read would destroy it.
        if (IsSameFile(m_dlgSetting.m_strOutputFile, m_strInputPath)) {
            AfxMessageBox("The output file is the input video itself. Choose another output file.", MB_OK);
            return FALSE;
        }
        const int nPlanned = DecideOutputPlace(OutputRequestOf(*this));
        if (nPlanned != kOutputChooseAgain) {
            m_nPlannedOutput = nPlanned;
            return TRUE;
        }
    }
}

// The progress dialog, centred, with its bar at 0, shown before the run's
// worker starts: the engine's set-up takes seconds, during which the bar
// moves as a marquee; the first frame turns it to the frame count.
void CQelView::ShowProgressForSetup() {
    if (m_dlgProc.m_hWnd) {
        m_dlgProc.CenterWindow();
        m_dlgProc.ShowWindow(SW_SHOW);
        m_dlgProc.m_bShown = 1;
        if (m_dlgProc.m_ctrlProgress.m_hWnd) ::SendMessageA(m_dlgProc.m_ctrlProgress.m_hWnd, PBM_SETPOS, 0, 0);
        SetProgressMarquee(TRUE);
    }
}

void CQelView::SetProgressMarquee(BOOL bOn) {
    HWND hBar = m_dlgProc.m_ctrlProgress.m_hWnd;
    if (!hBar || m_bProgressMarquee == bOn) return;
    m_bProgressMarquee = bOn;
    LONG style = ::GetWindowLongA(hBar, GWL_STYLE);
    ::SetWindowLongA(hBar, GWL_STYLE, bOn ? (style | kProgressMarqueeStyle) : (style & ~kProgressMarqueeStyle));
    ::SendMessageA(hBar, PBM_SETMARQUEE, (WPARAM)bOn, bOn ? kMarqueeStepMs : 0);
    if (!bOn) ::SendMessageA(hBar, PBM_SETPOS, 0, 0);
    ::InvalidateRect(hBar, nullptr, TRUE);
}

// Chooses the output mode and creates the AVI writer; FALSE, with the
// message in strRefusal, when no output the user asked for can be written.
BOOL CQelView::OpenOutput(CString& strRefusal) {
    if (!m_dlgSetting.m_bSaveOutput || m_nPlannedOutput == kOutputNothing) {
        m_nOutputMode = 0;
        return TRUE;
    }
    // The images were chosen, and their place judged, at the settings' OK.
    if (m_nPlannedOutput == kOutputImages) {
        m_nOutputMode = 2;
        return TRUE;
    }
    std::string strReason;
    AVIWriterResult result =
        m_aviWriter.Open((LPCSTR)m_dlgSetting.m_strOutputFile, m_nOutputWidth / 4 * 4, m_nOutputHeight, &strReason);
    if (result == kAVIWriterOpened) {
        m_nOutputMode = 1;
        return TRUE;
    }
    // The file cannot be made at that place: the user is told where and
    // why, and where the images go instead.
    CString strPlace;
    if (result == kAVIWriterPathRefused)
        strPlace.Format("The AVI file \"%s\" cannot be made: %s.", (LPCSTR)m_dlgSetting.m_strOutputFile,
                        strReason.empty() ? "the system refuses it" : strReason.c_str());

    // The longest image name the run makes must fit in its buffer.
    if (ImageName(*this, m_nFrameCount > 0 ? m_nFrameCount - 1 : 0).GetLength() >= (int)kPartSize) {
        if (strPlace.IsEmpty())
            strRefusal.Format(
                "Fail to create AVI file, and the image sequence cannot be saved instead: "
                "the names of its images would be longer than %d characters.",
                kPartChars);
        else
            strRefusal.Format(
                "%s The image sequence cannot be saved instead either: the names of its images would be "
                "longer than %d characters. The run cannot start.",
                (LPCSTR)strPlace, kPartChars);
        return FALSE;
    }
    if (strPlace.IsEmpty()) {
        AfxMessageBox(kFailAviWriter, MB_OK);
    } else {
        CString strFolder = CString(m_szDrive) + m_szDir;
        if (!CanWriteInFolder(strFolder)) {
            strRefusal.Format(
                "%s The image sequence cannot be saved instead either: the video's folder \"%s\" cannot "
                "be written. The run cannot start.",
                (LPCSTR)strPlace, (LPCSTR)strFolder);
            return FALSE;
        }
        CString strFirst = ImageName(*this, 0);
        CString strText;
        strText.Format("%s The enlarged frames are saved as images instead, in the video's folder \"%s\": %s and on.",
                       (LPCSTR)strPlace, (LPCSTR)strFolder, (LPCSTR)strFirst + strFolder.GetLength());
        AfxMessageBox(strText, MB_OK);
    }
    // Found out only now (no encoder, or the place changed since the
    // settings' OK): images of an earlier run are still replaced only when
    // the user says so.
    if (!AskReplaceImages(OutputRequestOf(*this))) {
        strRefusal =
            "The run was stopped before its first frame: the images already there were not replaced. "
            "Choose another output file with File > Open.";
        return FALSE;
    }
    m_nOutputMode = 2;
    return TRUE;
}

// Starts the run's worker with the engine and the facts of the run. The
// view keeps the worker's thread object after the worker returns, so that
// it can always ask whether the worker still runs; and the worker is named
// as the run's worker before its first step.
void CQelView::StartWorker() {
    std::shared_ptr<CRunWork> pWork;
    try {
        pWork = std::make_shared<CRunWork>();
    } catch (const std::bad_alloc&) {
    }
    std::shared_ptr<CRunWork>* pParam = pWork ? new (std::nothrow) std::shared_ptr<CRunWork>(pWork) : nullptr;
    CWinThread* pThread = nullptr;
    if (pParam) {
        pWork->shared = m_pShared;
        pWork->pView = this;
        pWork->hView = m_hWnd;
        pWork->engine = m_pEngine ? m_pEngine : CreateSRVideoEngine();
        m_pEngine = nullptr;
        SetSRVideoEngineStop(pWork->engine, &pWork->bEnded);
        pWork->nWidth = m_camCapture.GetFrameWidth();
        pWork->nHeight = m_camCapture.GetFrameHeight();
        pWork->nMagnification = (int)m_dMagnification;
        pWork->nMode = m_nMode;
        pWork->nOutputWidth = m_nOutputWidth;
        pWork->nOutputHeight = m_nOutputHeight;

        CFrameHold hold(m_csFrame);
        RetireWorker();
        // No go is given yet (a thread id may come again), and no frame of
        // the new run is counted (the set-up's marquee lasts until one is).
        m_dwGoWorkerId = 0;
        m_nFramesDone = 0;
        pThread = AfxBeginThread(ProcessThreadProc, pParam, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED, nullptr);
        if (pThread) {
            pThread->m_bAutoDelete = FALSE;
            m_pWorker = pThread;
            m_dwRunWorkerId = pThread->m_nThreadID;
            m_pRunWork = pWork;
            pThread->ResumeThread();
        }
    }
    ReleaseEndedWorkers();

    if (!pThread) {
        if (pParam) {
            SetSRVideoEngineStop(pWork->engine, nullptr);
            m_pEngine = pWork->engine;  // never set up: the next run takes it
            pWork->engine = nullptr;
            delete pParam;
        }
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

void CQelView::SettleAfterRun() {
    SetProgressMarquee(FALSE);
    SetRunHeartbeat(FALSE);
}

// ---- Pause, Stop, the end of a run ---------------------------------------

void CQelView::OnPauseResume() {
    CMainFrame* pFrame = GetMainFrame();
    if (!pFrame) return;
    pFrame->m_nRunState += 1;
    if (pFrame->m_nRunState > 1) pFrame->m_nRunState = 0;

    pFrame->ShowRunState();
    if (pFrame->m_nRunState == 0) {
        // The pause's hold outlives this command: it is the one take of the
        // frame lock that is not scoped, released by resume or when the run
        // is ended.
        if (!m_bPauseHeld) {
            m_csFrame.Lock();
            m_bPauseHeld = TRUE;
        }
    } else if (m_bPauseHeld) {
        m_bPauseHeld = FALSE;
        m_csFrame.Unlock();
    }
}

void CQelView::OnStop() {
    {
        CFrameHold hold(m_csFrame);
        m_camCapture.Release();
        ReleaseWriter();
        EndWorker();
        HideProgress(FALSE);
        m_bRunning = 0;
    }
    ReleaseEndedWorkers();
    SettleAfterRun();
}

// The worker has set its engine up and waits: the output is made here, on
// the window thread, with its messages, and the worker gets its go; or the
// run ends when no output the user asked for can be written.
LRESULT CQelView::OnSetupDone(WPARAM wWorkerId, LPARAM) {
    const DWORD id = (DWORD)wWorkerId;
    if (m_dwRunWorkerId != id) return 0;  // ended meanwhile
    CString strRefusal;
    BOOL bOutput = OpenOutput(strRefusal);
    if (m_dwRunWorkerId != id) {
        // Stopped while a message was shown: the run makes nothing more.
        CFrameHold hold(m_csFrame);
        ReleaseWriter();
        return 0;
    }
    if (!bOutput) {
        OnStop();  // hides the progress dialog before the message
        AfxMessageBox(strRefusal, MB_OK);
        return 0;
    }
    m_dwGoWorkerId = id;
    ::SetEvent(m_pShared->hRunGo);
    return 0;
}

LRESULT CQelView::OnRunEnded(WPARAM bFailed, LPARAM) {
    // Unless a new run has started since.
    if (!m_bRunning) SettleAfterRun();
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

CRunWork::~CRunWork() { ReleaseEngineAndBuffers(); }

void CRunWork::ReleaseEngineAndBuffers() {
    if (engine) {
        ReleaseSRVideoEngine(engine);
        engine = nullptr;
    }
    if (bEngineCounted) {
        bEngineCounted = false;
        g_nRunEngines.fetch_sub(1);
    }
    ReleaseFrameImage(&pInput);
    ReleaseFrameImage(&pOutput);
}

UINT ProcessThreadProc(LPVOID pParam) {
    std::shared_ptr<CRunWork> pWork = std::move(*(std::shared_ptr<CRunWork>*)pParam);
    delete (std::shared_ptr<CRunWork>*)pParam;
    // The shared state stays while this worker runs, whatever becomes of
    // the view.
    std::shared_ptr<CRunShared> shared = pWork->shared;
    const LONG self = (LONG)::GetCurrentThreadId();

    shared->csRun.Lock();
    shared->nRunLockOwner = self;
    CQelView::RunWorker(pWork.get());
    // Free the run lock unless the window thread has freed it for us.
    shared->FreeRunLockOf(self);

    // The engine and the buffers are the run's own: nobody else touches
    // them, also when the run was ended while the engine was working.
    pWork->ReleaseEngineAndBuffers();
    return 0;
}

void CQelView::RunWorker(CRunWork* pWork) {
    CRunShared& shared = *pWork->shared;
    {
        CFrameHold hold(shared.csFrame, CFrameHold::ByWorker);
        if (!pWork->IsCurrent()) return;
        CQelView* pView = pWork->pView;
        pView->m_bRunning = 1;
        pView->m_strRunFailure.Empty();
        pView->m_nFramesDone = 0;
        pView->ReleaseFrameImages();
    }
    // The view repaints from its background; and the window thread's idle
    // time enables the run commands now rather than at the user's next
    // mouse move.
    ::InvalidateRect(pWork->hView, nullptr, TRUE);
    ::PostMessageA(pWork->hView, WM_NULL, 0, 0);

    if (SetUpRun(pWork)) ProcessVideo(pWork);

    // The end of the video, or of a run that failed: release the reader and
    // the writer (which finishes the AVI file with the frames written so
    // far) and hide the progress dialog; the last frames stay on screen.
    BOOL bFailed = FALSE;
    {
        CFrameHold hold(shared.csFrame, CFrameHold::ByWorker);
        if (!pWork->IsCurrent()) return;
        CQelView* pView = pWork->pView;
        pView->m_camCapture.Release();
        pView->ReleaseWriter();
        pView->HideProgress(TRUE);
        pView->m_bRunning = 0;
        bFailed = !pView->m_strRunFailure.IsEmpty();
    }
    // A run that read no frame shows the placeholders again, and the run
    // commands grey at once.
    ::InvalidateRect(pWork->hView, nullptr, FALSE);
    ::PostMessageA(pWork->hView, WM_VIEW_RUN_ENDED, (WPARAM)bFailed, 0);
}

BOOL CQelView::SetUpRun(CRunWork* pWork) {
    CRunShared& shared = *pWork->shared;
    const DWORD self = ::GetCurrentThreadId();
    // Ended runs' engines let go first (within one transform plan or one
    // luma iteration each), so that this set-up's memory check and plans
    // count nothing of theirs.
    for (;;) {
        if (!pWork->IsCurrent()) return FALSE;
        int none = 0;
        if (g_nRunEngines.compare_exchange_strong(none, 1)) break;
        ::Sleep(kEngineWaitStepMs);
    }
    pWork->bEngineCounted = true;
    int result = pWork->engine ? InitSRVideoEngine(pWork->engine, pWork->nWidth, pWork->nHeight, pWork->nMagnification,
                                                   1.0, pWork->nMode)
                               : SR_ENGINE_NO_ENGINE;
    {
        CFrameHold hold(shared.csFrame, CFrameHold::ByWorker);
        if (!pWork->IsCurrent()) return FALSE;
        if (result != 0) {
            pWork->pView->m_strRunFailure =
                EngineRefusalText(result, pWork->nWidth, pWork->nHeight, pWork->nMagnification);
            return FALSE;
        }
    }
    ::PostMessageA(pWork->hView, WM_VIEW_SETUP_DONE, (WPARAM)self, 0);
    // The window thread makes the output and answers; or ends the run.
    while (shared.dwGoWorkerId.load() != self) {
        if (!pWork->IsCurrent()) return FALSE;
        ::WaitForSingleObject(shared.hRunGo, 100);
    }
    return TRUE;
}

void CQelView::ProcessVideo(CRunWork* pWork) {
    CRunShared& shared = *pWork->shared;
    DWORD t0 = ::GetTickCount();
    for (;;) {
        {
            CFrameHold hold(shared.csFrame, CFrameHold::ByWorker);
            if (!pWork->IsCurrent()) return;
            CQelView* pView = pWork->pView;
            if (!pView->m_camCapture.m_pCapture) {
                // No video open: wait until the run is ended.
                hold.Release();
                ::Sleep(1);
                continue;
            }
            IplImage* pFrame = (IplImage*)pView->m_camCapture.GetFrameAsIplImage();
            if (!pFrame) {
                pView->NoteEndOfFrames();
                break;
            }
            if (!pView->TakeFrame(pWork, pFrame)) break;
        }

        int nEngineResult = EnlargeFrame(pWork);

        {
            CFrameHold hold(shared.csFrame, CFrameHold::ByWorker);
            // A run ended during the engine call drops its frame.
            if (!pWork->IsCurrent()) return;
            CQelView* pView = pWork->pView;
            if (!pView->ShowAndWriteFrame(pWork, nEngineResult)) break;
            // Counted in the same hold as the write, so that a run ended from
            // the window thread has counted exactly the frames it wrote, and a
            // late count of an ended worker never reaches the next run.
            LONG nDone = ++pView->m_nFramesDone;
            if (nDone % kRateFrames == 0) {
                DWORD now = ::GetTickCount();
                int elapsed = (int)(now - t0);
                t0 = ::GetTickCount();
                // Five frames within one tick keep the last rate.
                if (elapsed > 0) pView->m_dFps = kRateFrames * 1000.0 / elapsed;
            }
        }
        WaitForPaint(pWork);
    }
}

void CQelView::NoteEndOfFrames() {
    if (m_nFramesDone == 0) {
        m_strRunFailure.Format(
            "No frame of the video \"%s\" could be read: it holds no frame, or its frames are damaged or "
            "in a form that cannot be decoded. Nothing was written.",
            (LPCSTR)m_strInputPath);
    } else if (m_camCapture.LastReadFailed()) {
        m_strRunFailure = StoppedAtFrame(m_camCapture.GetFailedFrame(),
                                         "it could not be read (the video is cut short or damaged there)");
    }
}

BOOL CQelView::TakeFrame(CRunWork* pWork, IplImage* pFrame) {
    // Only frames of the size and layout the engine was set up for go on;
    // any other frame ends the run.
    FrameImageInfo frame;
    const int nFrame = (int)m_nFramesDone + 1;
    if (!GetFrameImageInfo(pFrame, &frame) || frame.nChannels != 3 || frame.depth != 8) {
        m_strRunFailure = StoppedAtFrame(nFrame,
                                         "the video's frames change their layout there, to %d channels of %d bits; "
                                         "only colour frames of 3 channels of 8 bits can be enlarged",
                                         frame.nChannels, frame.depth);
        return FALSE;
    }
    if (frame.width != pWork->nWidth || frame.height != pWork->nHeight) {
        m_strRunFailure = StoppedAtFrame(nFrame, "the video's frames change size there, from %d x %d to %d x %d pixels",
                                         pWork->nWidth, pWork->nHeight, frame.width, frame.height);
        return FALSE;
    }
    if (!pWork->pInput) pWork->pInput = CreateFrameImage(frame.width, frame.height);
    if (!pWork->pInput) {
        m_strRunFailure = kNoFrameMemory;
        return FALSE;
    }
    CopyFrameImage(pFrame, pWork->pInput);
    return TRUE;
}

int CQelView::EnlargeFrame(CRunWork* pWork) {
    if (!pWork->pOutput) pWork->pOutput = CreateFrameImage(pWork->nOutputWidth, pWork->nOutputHeight);
    if (!pWork->pOutput) return SR_ENGINE_FRAME_NO_MEMORY;
    FrameImageInfo input, output;
    GetFrameImageInfo(pWork->pInput, &input);
    GetFrameImageInfo(pWork->pOutput, &output);
    return ProcessSRVideoFrame(pWork->engine, input.imageData, output.imageData, pWork->nMode);
}

BOOL CQelView::ShowAndWriteFrame(CRunWork* pWork, int nEngineResult) {
    if (nEngineResult != 0) {
        // Nothing of this frame is shown, written or counted.
        const int nFrame = (int)m_nFramesDone + 1;
        m_strRunFailure = nEngineResult == SR_ENGINE_FRAME_NO_MEMORY
                              ? StoppedAtFrame(nFrame, "there is not enough memory to enlarge it")
                              : StoppedAtFrame(nFrame, "the engine could not enlarge it (error %d)", nEngineResult);
        return FALSE;
    }
    if (!m_pWriterImage) {
        m_pWriterImage = CreateFrameImage(pWork->nOutputWidth / 4 * 4, pWork->nOutputHeight);
        if (!m_pWriterImage) {
            m_strRunFailure = kNoFrameMemory;
            return FALSE;
        }
    }
    // The new frames are shown; the images shown until now (none at the
    // run's first frame) become the worker's buffers for the next frame.
    std::swap(m_pInputImage, pWork->pInput);
    std::swap(m_pOutputImage, pWork->pOutput);
    return WriteOutputFrame();
}

BOOL CQelView::WriteOutputFrame() {
    CString strReason;
    if (m_nOutputMode == 1) {
        CopyFrameImageLeft(m_pOutputImage, m_pWriterImage);
        if (m_aviWriter.WriteFrameAsIplImage(m_pWriterImage)) return TRUE;
        // The writer refuses a frame when the disk could not take it and the
        // file's index; the file is then finished with the frames before it.
        // A file that got no frame is removed when the writer is released.
        strReason.Format(
            "The run was stopped: frame %d could not be written to the AVI file \"%s\" "
            "because the disk is full. %s",
            (int)m_nFramesDone + 1, (LPCSTR)m_dlgSetting.m_strOutputFile,
            m_nFramesDone == 0 ? "No frame was written, and the file was removed."
                               : (LPCSTR)KeptText(m_nFramesDone, "frame"));
    } else if (m_nOutputMode == 2) {
        CString name = ImageName(*this, (int)m_nFramesDone);
        if (name.GetLength() >= (int)kPartSize) {
            strReason.Format("The run was stopped: the name of image %d would be longer than %d characters. %s",
                             (int)m_nFramesDone, kPartChars, (LPCSTR)KeptText(m_nFramesDone, "image"));
        } else if (SaveFrameImage(name, m_pOutputImage)) {
            return TRUE;
        } else {
            strReason.Format(
                "The run was stopped: the image \"%s\" could not be written (the folder cannot "
                "be written or the disk is full). %s",
                (LPCSTR)name, (LPCSTR)KeptText(m_nFramesDone, "image"));
        }
    } else {
        return TRUE;
    }
    m_strRunFailure = strReason;
    return FALSE;
}

void CQelView::WaitForPaint(CRunWork* pWork) {
    CRunShared& shared = *pWork->shared;
    const HWND hView = pWork->hView;
    LONG nAsked = ++shared.nPaintsAsked;
    ::InvalidateRect(hView, nullptr, FALSE);
    // A hidden or minimized view does not paint: then nothing is waited for.
    HWND hTop = ::GetAncestor(hView, GA_ROOT);
    if (!::IsWindowVisible(hView) || (hTop && ::IsIconic(hTop))) return;
    // A paint that had begun before the request does not answer it: its
    // update region did not hold the new frame, and a repaint is still due.
    DWORD start = ::GetTickCount();
    while (shared.nPaintsDone.load() < nAsked && pWork->IsCurrent()) {
        DWORD waited = ::GetTickCount() - start;
        if (waited >= kPaintWaitMs) break;
        ::WaitForSingleObject(shared.hFramePainted, kPaintWaitMs - waited);
    }
}
