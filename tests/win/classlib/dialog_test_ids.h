// Ids of the dialog templates and controls of the dialog tests.
#pragma once

#define IDD_TEST_SETTINGS 200
#define IDD_TEST_PROGRESS 201
#define IDD_TEST_NUMBERS  202
#define IDD_TEST_PANEL    203

#define IDC_T_RADIO_A     1006
#define IDC_T_RADIO_B     1007
#define IDC_T_PATH        1008
#define IDC_T_BROWSE      1009
#define IDC_T_SLIDER      1002
#define IDC_T_CHECK_FAST  1014
#define IDC_T_CHECK_SAVE  1020
#define IDC_T_PROGRESS    1016
#define IDC_T_FIRST       1030
#define IDC_T_SECOND      1031
#define IDC_T_PING        1032
#define IDC_T_TRISTATE    1033

#define IDS_T_GREETING    300
