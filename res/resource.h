// Identifiers of the program's own resources, commands and controls.
// (The framework's standard ids - ID_FILE_OPEN, AFX_IDW_TOOLBAR, ... - come
// from the class library's header.) Included by the resource script and by
// the Win32 sources.
#pragma once

#define IDD_ABOUTBOX           100
#define IDP_OLE_INIT_FAILED    100  // prompt of the OLE failure box; the string table has no entry
#define IDR_MAINFRAME          128
#define IDR_QELTYPE            129
#define IDD_DOCKING_DIALOG_BAR 133
#define IDD_CONFIG_PANEL       134
#define IDB_PAUSE              134
#define IDB_PLAY               135
#define IDD_SETTING            139
#define IDD_PROGRESS           141

#define IDC_SLIDER_SHARPNESS   1002
#define IDC_RADIO_X2           1006
#define IDC_RADIO_X4           1007
#define IDC_EDIT_OUTPUT_FILE   1008
#define IDC_BUTTON_BROWSE      1009
#define IDC_CHECK_SPEED_FIRST  1014
#define IDC_PROGRESS_BAR       1016
#define IDC_STOP               1017
#define IDC_CHECK_OUTPUT_FILE  1020

#define ID_PAUSE_RESUME        32771
#define ID_VIEW_PROGRESS       32774
