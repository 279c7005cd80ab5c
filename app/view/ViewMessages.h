// Messages of the view's own: the worker posts the first two to the view,
// the main frame sends the last one as it closes.
#pragma once

#include <windows.h>

enum {
    WM_VIEW_RUN_ENDED = WM_APP + 1,  // a run's worker has finished its run
    WM_VIEW_RUN_FAILED,              // a run ended on an error: m_strRunFailure says which
    WM_VIEW_END_RUN,                 // end a run that goes on (the main window closes)
};
