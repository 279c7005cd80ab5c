// Messages of the view's own: the worker posts the first and the last to
// the view, the main frame sends the second as it closes.
#pragma once

#include <windows.h>

enum {
    WM_VIEW_RUN_ENDED = WM_APP + 1,  // a run's worker has finished its run (wParam: it failed, and
                                     // m_strRunFailure says why)
    WM_VIEW_END_RUN,                 // end a run that goes on (the main window closes)
    WM_VIEW_SETUP_DONE,              // a run's engine is set up (wParam: the worker's thread id); the
                                     // window thread makes the output and gives the worker its go
};
