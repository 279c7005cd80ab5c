// The view: shows the input frame of a run beside its enlargement, owns
// everything a run uses (reader, writer, frame images, workers, locks,
// settings and progress dialogs) and carries the run commands File > Open,
// pause/resume and Stop (RunControl.cpp).
//
// Threads and locks. The window thread runs the commands and painting; one
// worker per run sets its engine up, then reads, enlarges and writes the
// frames. The window thread never waits for the engine.
// - Each run owns its engine and the two frame buffers the engine works on
//   (CRunWork): File > Open hands them to the worker, which alone touches
//   them and releases them when it returns, also after its run was ended.
//   The engine's set-up and every engine call run outside every lock of the
//   view. (The engine serialises its transform planning: the set-up of one
//   run and the release of an ended run's engine may overlap.)
// - After its set-up the worker posts WM_VIEW_SETUP_DONE and waits, holding
//   no lock, for the window thread's go (m_dwGoWorkerId): the window thread
//   makes the run's output, with its messages, before the first frame.
// - The run lock m_csRun is held by a worker for its whole run and taken by
//   nothing else. The window thread frees it from the hold of a worker it
//   ends (m_nRunLockOwner records whose hold it is). Lock order: run lock
//   before frame lock.
// - The frame lock m_csFrame (FrameLock.h) covers what the two threads
//   share: the shown frame images, the reader, the writer and the run's
//   state. The worker takes it around each read (with the copy into its own
//   buffer) and around each showing and writing of an enlarged frame, never
//   around an engine call; the window thread for painting, Stop, File >
//   Open, the end of a run and the view's destruction, each take scoped and
//   short. The one take that is not scoped is a pause's: the window thread
//   holds the lock from pause until resume, or until the run is ended
//   (EndWorker lets it go, so that an ended worker is never kept waiting).
//   A window-thread take announces itself and the worker lets it go first,
//   so the window thread waits at most for one read or one write.
// - After each frame the worker asks for a repaint and, while the view can
//   be seen, waits (holding no lock but its run lock, which the window
//   thread never waits for) until the view has painted the frame, at most
//   kPaintWaitMs, so that the window thread's queue runs dry between frames.
// - A run is ended from the window thread by marking it while holding the
//   frame lock: the worker checks the mark at every take and returns
//   without another read, engine call or write; an engine call in progress
//   runs to its end and its frame is dropped. The worker never waits for
//   the window thread while holding the frame lock: it posts messages (a
//   run started; its set-up is done; a run ended, and whether it failed)
//   and hides the progress dialog asynchronously. It takes the view's
//   window handle once, when File > Open starts it.
// - Values shared by the two threads outside the frame lock are
//   std::atomic; sequentially consistent unless a use says otherwise.
#pragma once

#include "classlib.h"
#include "resource.h"

#include <atomic>
#include <vector>

#include "app/dialogs/DialogProc.h"
#include "app/dialogs/DialogSetting.h"
#include "app/video/AVIWriter.h"
#include "app/video/CamCapture.h"
#include "app/video/FrameImage.h"
#include "app/view/FrameLock.h"
#include "app/view/ViewMessages.h"
#include "engine/driver/SRVideoEngineBridge.h"

class CMainFrame;
class CQelView;

// What one run's worker owns: the engine it sets up and drives, the frame
// buffers the engine reads and writes outside the frame lock, and the
// run's facts as File > Open fixed them. Made by File > Open, freed by the
// worker when it returns.
struct CRunWork {
    CQelView* pView = nullptr;
    HWND hView = nullptr;  // the view's window
    SRVideoEngineHandle engine = nullptr;
    int nWidth = 0;  // frame size the engine is set up for
    int nHeight = 0;
    int nMagnification = 2;
    int nMode = 1;         // 1 normal, 2 speed first
    int nOutputWidth = 0;  // size of the enlarged frame
    int nOutputHeight = 0;
    IplImage* pInput = nullptr;   // the frame being enlarged
    IplImage* pOutput = nullptr;  // its enlargement
};

// The worker of one run; its parameter is the run's CRunWork.
UINT ProcessThreadProc(LPVOID pParam);

class CQelView : public CScrollView {
protected:
    CQelView();
    DECLARE_DYNCREATE(CQelView)

public:
    ~CQelView() override;

    // A run's worker is active: set by the worker when its run starts,
    // cleared when the run ends, by Stop and by File > Open when it ends a
    // worker. Shared with the worker, read and written whole.
    std::atomic<LONG> m_bRunning;
    // The run lock: held by the worker for its whole run. A binary
    // semaphore, so that the window thread can free it from the hold of a
    // worker that it ends.
    CSemaphore m_csRun;
    // The frame lock (recursive, the window thread first): guards the
    // reader's reads, the frame images, the engine call and the output
    // writes; held by the window thread while a run is paused.
    CFrameLock m_csFrame;
    CCamCapture m_camCapture;
    CAVIWriter m_aviWriter;
    IplImage* m_pInputImage;                   // copy of the current input frame
    IplImage* m_pOutputImage;                  // the enlarged frame
    IplImage* m_pWriterImage;                  // its left part, width cut to a multiple of 4
    std::vector<IplImage*> m_vecMiddleImages;  // drawn between the two; entries owned
    CString m_strInputPath;
    std::atomic<double> m_dFps;  // frames per second over the last few frames (kRateFrames)
    CWnd* m_pStatusBar;          // the status bar as painting last found it
    CWinThread* m_pWorker;       // the worker of the current or last run
    int m_nOutputMode;           // 0 nothing, 1 AVI file, 2 BMP series
    int m_nFrameCount;
    std::atomic<LONG> m_nFramesDone;
    int m_nOutputWidth;
    int m_nOutputHeight;
    double m_dMagnification;  // 2.0 or 4.0
    int m_nMode;              // 1 normal, 2 speed first
    CDialogSetting m_dlgSetting;
    CDialogProc m_dlgProc;
    char m_szDrive[256];
    char m_szDir[256];
    char m_szFname[256];
    char m_szExt[256];
    // The engine the next run takes (made at the first initial update; File
    // > Open makes a new one when the last was taken). Each run owns the
    // engine it took, and its worker releases it.
    SRVideoEngineHandle m_pEngine;

    // Thread id of the worker that owns the current run; 0 once the run has
    // been ended from the window thread. Written under the frame lock; the
    // worker checks it each time it takes the frame lock and does nothing
    // more for the run once it no longer names it.
    std::atomic<DWORD> m_dwRunWorkerId;
    // Thread id of the worker whose set-up the window thread has answered:
    // the run's output is made, and the worker may read its first frame.
    std::atomic<DWORD> m_dwGoWorkerId;
    // Set when the window thread gives a worker its go or ends a run
    // (auto-reset); a waiting worker then looks at m_dwGoWorkerId and
    // m_dwRunWorkerId.
    HANDLE m_hRunGo;
    // Thread id of the worker whose hold the run lock is; 0 when nobody's
    // hold is recorded. Whoever clears it (the worker itself, or the window
    // thread ending that worker) frees the run lock.
    std::atomic<LONG> m_nRunLockOwner;
    // The window thread holds the frame lock for a pause.
    BOOL m_bPauseHeld;
    // Thread objects of ended workers that may still be finishing; the view
    // waits for them before it frees what they could touch.
    std::vector<CWinThread*> m_vecEndedWorkers;
    // The first initial update has made the progress dialog and the engine.
    BOOL m_bFirstUpdateDone;
    // Set by painting once it has drawn; the worker waits for it after each
    // frame (auto-reset event).
    HANDLE m_hFramePainted;
    // Repaints the worker has asked for, and how many of them painting has
    // answered: a paint answers the requests made before it began.
    std::atomic<LONG> m_nPaintsAsked;
    std::atomic<LONG> m_nPaintsDone;
    // Why the last run ended early, for the message the window thread
    // shows; written by the worker under the frame lock.
    CString m_strRunFailure;
    // What the run writes, as the settings dialog's OK decided it before
    // the engine's set-up (an OutputKind of OutputPlace.h): File > Open's
    // output is made to it once the engine is set up.
    int m_nPlannedOutput = 0;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    // Draws one image with its top-left corner at (x, y); the number of scan
    // lines drawn.
    int DrawIplImage(HDC hDC, IplImage* pImage, int x, int y);

    // A run on its worker: set-up, frame loop, end.
    void RunWorker(CRunWork* pWork);
    // Sets the run's engine up, then waits for the window thread's go;
    // FALSE when the run cannot go on (the reason in m_strRunFailure, or
    // the run was ended).
    BOOL SetUpRun(CRunWork* pWork);
    // The frame loop of a run, on the worker thread.
    void ProcessVideo(CRunWork* pWork);
    // Under the frame lock, when the reader yields no frame: the end of the
    // video, or (with the reason in m_strRunFailure) a run that cannot go
    // on because no frame, or the next frame, could be read.
    void NoteEndOfFrames();
    // Under the frame lock: checks the frame just read and copies it into
    // the worker's input buffer. FALSE, with the reason in m_strRunFailure,
    // when the run must end at this frame.
    BOOL TakeFrame(CRunWork* pWork, IplImage* pFrame);
    // Outside every lock: enlarges the worker's input buffer into its output
    // buffer. The engine's result.
    static int EnlargeFrame(CRunWork* pWork);
    // Under the frame lock: shows the enlarged frame (the worker's buffers
    // and the view's frame images trade places) and writes it. FALSE, with
    // the reason in m_strRunFailure, when the run must end at this frame.
    BOOL ShowAndWriteFrame(CRunWork* pWork, int nEngineResult);
    // Writes the enlarged frame in the run's output mode; FALSE, with the
    // reason in m_strRunFailure, when it cannot be written.
    BOOL WriteOutputFrame();
    // Waits until the view has painted the frame just made, while it can
    // be seen (at most kPaintWaitMs).
    void WaitForPaint(HWND hView);

    // Steps of File > Open.
    BOOL ChooseInputFile(CString& strPath);
    BOOL OpenInput(const CString& strPath);
    BOOL AskSettings();
    void ShowProgressForSetup();
    BOOL OpenOutput(CString& strRefusal);
    void StartWorker();
    void SetRunHeartbeat(BOOL bOn);

    // Ends the worker of the current run if it is still running: the run is
    // marked as ended, its hold of the run lock freed, and its thread object
    // kept until it has returned. A pause's hold of the frame lock is let go
    // (the paused look stays). Called with the frame lock held. TRUE when a
    // running worker was ended.
    BOOL EndWorker();
    // Releases the reader and the writer (which finishes an AVI file) and
    // ends the worker of a run that still goes on: File > Open, and the
    // main window's close.
    void EndRun();

    // Helpers of the run control.
    CMainFrame* GetMainFrame() const;
    BOOL IsCurrentWorker() const { return m_dwRunWorkerId == ::GetCurrentThreadId(); }
    void ReleaseFrameImages();
    void ReleaseEndedWorkers(BOOL bWait);
    // Moves the current worker's thread object to the ended ones, which the
    // view deletes once they have returned.
    void RetireWorker();
    void HideProgress(BOOL bFromWorker);
    // Finishes the AVI file; a file that got no frame is removed instead.
    // Under the frame lock.
    void ReleaseWriter();
    // Frees the run lock when it is the hold of the worker with this thread
    // id; TRUE when it was.
    BOOL FreeRunLockOf(LONG nThreadId);
    static BOOL SplitPath(const char* path, char* drive, char* dir, char* fname, char* ext);
    static BOOL IsSameFile(const char* a, const char* b);

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnFileOpen();
    afx_msg void OnPauseResume();
    afx_msg void OnUpdateRunCommands(CCmdUI* pCmdUI);
    afx_msg void OnStop();
    afx_msg void OnClose();
    afx_msg void OnViewProgress();
    afx_msg void OnUpdateViewProgress(CCmdUI* pCmdUI);
    afx_msg LRESULT OnSetupDone(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRunEnded(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnEndRun(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
