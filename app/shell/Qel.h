// The application object of Zarn: start-up of the single-document program
// and the About command.
#pragma once

#include "classlib.h"
#include "resource.h"

class CQelApp : public CWinApp {
public:
    CQelApp();
    ~CQelApp() override;

    BOOL InitInstance() override;

    afx_msg void OnAppAbout();

    DECLARE_MESSAGE_MAP()
};

extern CQelApp theApp;
