// The view: shows the input frame of a run beside its enlargement, owns
// everything a run uses (reader, writer, frame images, workers, locks,
// settings and progress dialogs) and carries the run commands File > Open,
// pause/resume and Stop (RunControl.cpp).
//
// Threads and locks. The window thread runs the commands and painting; one
// worker per run sets its engine up, then reads, enlarges and writes the
// frames. The window thread never waits for the engine, nor for a worker.
// - Each run owns its engine and the two frame buffers the engine works on
//   (CRunWork): File > Open hands them to the worker, which alone touches
//   them and releases them when it returns, also after its run was ended.
//   The engine's set-up and every engine call run outside every lock of the
//   view. Ending a run sets the run's stop flag, which the engine looks at
//   between its steps: an ended set-up gives its memory back within the
//   transform plan in progress, an ended frame within one luma iteration.
//   A new run's set-up waits until the engines of ended runs are released,
//   so that it never counts their memory or shares the planner with them.
// - The locks, events and counters that a worker touches after its run was
//   ended live in CRunShared (RunShared.h), which the view and each worker
//   hold: the view's destruction waits for no worker, and an ended worker
//   still in the engine touches nothing of the view.
// - After its set-up the worker posts WM_VIEW_SETUP_DONE and waits, holding
//   no lock, for the window thread's go (m_dwGoWorkerId): the window thread
//   makes the run's output, with its messages, before the first frame.
// - The run lock m_csRun is held by a worker for its whole run and taken by
//   nothing else. The window thread frees it from the hold of a worker it
//   ends (CRunShared::nRunLockOwner records whose hold it is). Lock order:
//   run lock before frame lock.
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
//   stops at its next step and its frame is dropped. The worker never waits
//   for the window thread while holding the frame lock: it posts messages
//   (a run started; its set-up is done; a run ended, and whether it failed)
//   and hides the progress dialog asynchronously. It takes the view's
//   window handle once, when File > Open starts it.
// - Values shared by the two threads outside the frame lock are
//   std::atomic; sequentially consistent unless a use says otherwise.
#pragma once

#include "classlib.h"
#include "resource.h"

#include <atomic>
#include <memory>
#include <vector>

#include "app/dialogs/DialogProc.h"
#include "app/dialogs/DialogSetting.h"
#include "app/video/AVIWriter.h"
#include "app/video/CamCapture.h"
#include "app/video/FrameImage.h"
#include "app/view/FrameLock.h"
#include "app/view/RunShared.h"
#include "app/view/ViewMessages.h"
#include "engine/driver/SRVideoEngineBridge.h"

class CMainFrame;
class CQelView;

// What one run's worker owns: the engine it sets up and drives, the frame
// buffers the engine reads and writes outside the frame lock, and the
// run's facts as File > Open fixed them. Made by File > Open and held by
// the worker and, while the run is current, by the view (which sets the
// stop flag when it ends the run); the worker releases the engine and the
// buffers when it returns.
struct CRunWork {
    ~CRunWork();
    std::shared_ptr<CRunShared> shared;  // the locks and counters shared with the view
    CQelView* pView = nullptr;           // touched only while the run is current
    HWND hView = nullptr;                // the view's window
    SRVideoEngineHandle engine = nullptr;
    // Set by the window thread when it ends the run; the engine looks at it
    // between the steps of its set-up and of each frame.
    std::atomic<bool> bEnded{false};
    // The engine counts among the process's run engines (RunControl.cpp).
    bool bEngineCounted = false;
    int nWidth = 0;  // frame size the engine is set up for
    int nHeight = 0;
    int nMagnification = 2;
    int nMode = 1;         // 1 normal, 2 speed first
    int nOutputWidth = 0;  // size of the enlarged frame
    int nOutputHeight = 0;
    IplImage* pInput = nullptr;   // the frame being enlarged
    IplImage* pOutput = nullptr;  // its enlargement

    // The worker's thread owns the current run.
    bool IsCurrent() const { return shared->dwRunWorkerId.load() == ::GetCurrentThreadId(); }
    // Gives the engine and the buffers back (the worker, as it returns).
    void ReleaseEngineAndBuffers();
};

// The worker of one run; its parameter is a new std::shared_ptr<CRunWork>
// to the run's CRunWork, which the worker takes over.
UINT ProcessThreadProc(LPVOID pParam);

class CQelView : public CScrollView {
protected:
    CQelView();
    DECLARE_DYNCREATE(CQelView)

public:
    ~CQelView() override;

    // The locks, events and counters shared with the workers (RunShared.h);
    // the members below that name them refer to it.
    std::shared_ptr<CRunShared> m_pShared;

    // A run's worker is active: set by the worker when its run starts,
    // cleared when the run ends, by Stop and by File > Open when it ends a
    // worker. Shared with the worker, read and written whole.
    std::atomic<LONG> m_bRunning;
    // The run lock: held by the worker for its whole run (m_pShared's).
    CSemaphore& m_csRun;
    // The frame lock (recursive, the window thread first; m_pShared's):
    // guards the reader's reads, the frame images, the output writes and
    // the run's state; never held around an engine call. Held by the window
    // thread while a run is paused.
    CFrameLock& m_csFrame;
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
    // more for the run once it no longer names it. (m_pShared's)
    std::atomic<DWORD>& m_dwRunWorkerId;
    // Thread id of the worker whose set-up the window thread has answered:
    // the run's output is made, and the worker may read its first frame.
    // (m_pShared's)
    std::atomic<DWORD>& m_dwGoWorkerId;
    // The current run's work, while it is current: ending the run sets its
    // stop flag.
    std::shared_ptr<CRunWork> m_pRunWork;
    // The window thread holds the frame lock for a pause.
    BOOL m_bPauseHeld;
    // Thread objects of ended workers that may still be finishing; deleted
    // once their thread has returned (the thread's entry touches its object
    // after the worker returns). Nothing waits for them.
    std::vector<CWinThread*> m_vecEndedWorkers;
    // The first initial update has made the progress dialog and the engine.
    BOOL m_bFirstUpdateDone;
    // The progress bar moves as a marquee (the engine is being set up).
    BOOL m_bProgressMarquee;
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

    // A run on its worker: set-up, frame loop, end. The worker's functions
    // are static: they reach the view (pWork->pView) only under the frame
    // lock while their run is current, since the view may be gone once the
    // run was ended.
    static void RunWorker(CRunWork* pWork);
    // Sets the run's engine up, then waits for the window thread's go;
    // FALSE when the run cannot go on (the reason in m_strRunFailure, or
    // the run was ended).
    static BOOL SetUpRun(CRunWork* pWork);
    // The frame loop of a run, on the worker thread.
    static void ProcessVideo(CRunWork* pWork);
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
    static void WaitForPaint(CRunWork* pWork);

    // Steps of File > Open.
    BOOL ChooseInputFile(CString& strPath);
    BOOL OpenInput(const CString& strPath);
    BOOL AskSettings();
    void ShowProgressForSetup();
    // Turns the progress bar into a marquee (the set-up) or back to the
    // frame count at 0. Window thread.
    void SetProgressMarquee(BOOL bOn);
    BOOL OpenOutput(CString& strRefusal);
    void StartWorker();
    void SetRunHeartbeat(BOOL bOn);
    // No run goes on any more: the set-up's marquee stops and idle work
    // goes back to waiting for messages. Window thread.
    void SettleAfterRun();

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
    void ReleaseFrameImages();
    // Deletes the thread objects of ended workers that have returned.
    void ReleaseEndedWorkers();
    // Moves the current worker's thread object to the ended ones, which the
    // view deletes once they have returned.
    void RetireWorker();
    void HideProgress(BOOL bFromWorker);
    // Finishes the AVI file; a file that got no frame is removed instead.
    // Under the frame lock.
    void ReleaseWriter();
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
