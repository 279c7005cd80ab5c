// The view: shows the input frame of a run beside its enlargement, owns
// everything a run uses (reader, writer, frame images, engine, worker,
// locks, settings and progress dialogs) and carries the run commands
// File > Open, pause/resume and Stop (RunControl.cpp).
#pragma once

#include "classlib.h"
#include "resource.h"

#include <vector>

#include "app/dialogs/DialogProc.h"
#include "app/dialogs/DialogSetting.h"
#include "app/video/AVIWriter.h"
#include "app/video/CamCapture.h"
#include "app/video/FrameImage.h"
#include "engine/driver/SRVideoEngineBridge.h"

class CMainFrame;

// The worker of one run; its parameter is the view.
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
    volatile LONG m_bRunning;
    // The run lock: held by the worker for its whole run. A binary
    // semaphore, so that the window thread can free it from the hold of a
    // worker that it ends.
    CSemaphore m_csRun;
    // The frame lock (recursive): guards the reader's reads, the frame
    // images, the engine call and the output writes; held by the window
    // thread while a run is paused.
    CCriticalSection m_csFrame;
    CCamCapture m_camCapture;
    CAVIWriter m_aviWriter;
    IplImage* m_pInputImage;    // copy of the current input frame
    IplImage* m_pOutputImage;   // the enlarged frame
    IplImage* m_pWriterImage;   // its left part, width cut to a multiple of 4
    std::vector<IplImage*> m_vecMiddleImages;   // drawn between the two; entries owned
    CString m_strInputPath;
    volatile double m_dFps;     // frames per second over the last 5 frames
    CWnd* m_pStatusBar;         // the status bar as painting last found it
    CWinThread* m_pWorker;      // the worker of the current or last run
    int m_nOutputMode;          // 0 nothing, 1 AVI file, 2 BMP series
    int m_nFrameCount;
    volatile LONG m_nFramesDone;
    int m_nOutputWidth;
    int m_nOutputHeight;
    double m_dMagnification;    // 2.0 or 4.0
    int m_nMode;                // 1 normal, 2 speed first
    CDialogSetting m_dlgSetting;
    CDialogProc m_dlgProc;
    char m_szDrive[256];
    char m_szDir[256];
    char m_szFname[256];
    char m_szExt[256];
    SRVideoEngineHandle m_pEngine;

    // The frame size the engine is set up for; a frame of another size or
    // layout ends the run instead of reaching the engine.
    int m_nInputWidth;
    int m_nInputHeight;
    // Thread id of the worker that owns the current run; 0 once the run has
    // been ended from the window thread. Written under the frame lock; the
    // worker checks it each time it takes the frame lock and does nothing
    // more for the run once it no longer names it.
    volatile DWORD m_dwRunWorkerId;
    // Thread id of the worker whose hold the run lock is; 0 when nobody's
    // hold is recorded. Whoever clears it (the worker itself, or the window
    // thread ending that worker) frees the run lock.
    volatile LONG m_nRunLockOwner;
    // The window thread holds the frame lock for a pause.
    BOOL m_bPauseHeld;
    // Thread objects of ended workers that may still be finishing; the view
    // waits for them before it frees what they could touch.
    std::vector<CWinThread*> m_vecEndedWorkers;
    // The first initial update has made the progress dialog and the engine.
    BOOL m_bFirstUpdateDone;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    // Draws one image with its top-left corner at (x, y); the number of scan
    // lines drawn.
    int DrawIplImage(HDC hDC, IplImage* pImage, int x, int y);

    // The frame loop of a run, on the worker thread.
    void ProcessVideo();

    // Ends the worker of the current run if it is still running: the run is
    // marked as ended, its hold of the run lock freed, and its thread object
    // kept until it has returned. Called with the frame lock held (directly
    // or through a pause). TRUE when a running worker was ended.
    BOOL EndWorker();

    // Helpers of the run control.
    CMainFrame* GetMainFrame() const;
    BOOL IsCurrentWorker() const { return m_dwRunWorkerId == ::GetCurrentThreadId(); }
    void ReleaseFrameImages();
    void ReleaseEndedWorkers(BOOL bWait);
    // Moves the current worker's thread object to the ended ones, which the
    // view deletes once they have returned.
    void RetireWorker();
    void HideProgress(BOOL bFromWorker);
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
    DECLARE_MESSAGE_MAP()
};
