// The windowing class library: application, document/view, frame window,
// dialogs with data exchange, control bars with docking, GDI wrappers and
// threads, over the Win32 API. Win32 sources of the program include this
// header alone.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include "cl_ids.h"        // the framework's standard ids and bar styles
#include "cl_types.h"      // CString, CPoint, CSize, CRect
#include "cl_sync.h"       // CCriticalSection
#include "cl_object.h"     // CObject, CRuntimeClass, dynamic creation
#include "cl_cmdtarget.h"  // CCmdTarget, message maps, CCmdUI
#include "cl_gdi.h"        // CDC and its kinds, CGdiObject, CBrush, CBitmap
#include "cl_wnd.h"        // CWnd
#include "cl_thread.h"     // CWinThread, AfxBeginThread
#include "cl_dialog.h"     // CDialog, data exchange, CFileDialog, controls
#include "cl_frame.h"      // CFrameWnd
#include "cl_bars.h"       // CControlBar, dock bars, CDockContext, CToolBar, CStatusBar
#include "cl_docview.h"    // CDocument, CDocTemplate, CSingleDocTemplate, CView, CScrollView
#include "cl_app.h"        // CWinApp, CCommandLineInfo, Afx* helpers
