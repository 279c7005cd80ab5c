// The class library's standard identifiers: command ids, string ids,
// window ids of bars and panes, control-bar styles, layout-mode flags and
// the library's private window messages. Resource scripts include this
// header too, so it holds preprocessor definitions only.
#pragma once

// ---- Commands -----------------------------------------------------------
#define ID_SEPARATOR                 0

// Commands come in blocks of 16: file commands at 0xE100, MRU files at 0xE110, edit at 0xE120,
// window at 0xE130, application and help at 0xE140, and pane switching at 0xE150.
#define ID_FILE_NEW                  0xE100  // 57600
#define ID_FILE_OPEN                 0xE101
#define ID_FILE_CLOSE                0xE102
#define ID_FILE_SAVE                 0xE103
#define ID_FILE_SAVE_AS              0xE104
#define ID_FILE_PAGE_SETUP           0xE105
#define ID_FILE_PRINT_SETUP          0xE106
#define ID_FILE_PRINT                0xE107
#define ID_FILE_PRINT_DIRECT         0xE108
#define ID_FILE_PRINT_PREVIEW        0xE109
#define ID_FILE_UPDATE               0xE10A
#define ID_FILE_SAVE_COPY_AS         0xE10B
#define ID_FILE_SEND_MAIL            0xE10C
#define ID_FILE_NEW_FRAME            0xE10D

// The sixteen MRU ids run consecutively from ID_FILE_MRU_FIRST to ID_FILE_MRU_LAST, so an entry's
// zero-based index is id - ID_FILE_MRU_FIRST; ID_FILE_MRU_FILE3 (0xE112) is index 2. Adding an
// entry means moving ID_FILE_MRU_LAST with it.
#define ID_FILE_MRU_FIRST            0xE110
#define ID_FILE_MRU_FILE1            0xE110  // 57616
#define ID_FILE_MRU_FILE2            0xE111
#define ID_FILE_MRU_FILE3            0xE112
#define ID_FILE_MRU_FILE4            0xE113
#define ID_FILE_MRU_FILE5            0xE114
#define ID_FILE_MRU_FILE6            0xE115
#define ID_FILE_MRU_FILE7            0xE116
#define ID_FILE_MRU_FILE8            0xE117
#define ID_FILE_MRU_FILE9            0xE118
#define ID_FILE_MRU_FILE10           0xE119
#define ID_FILE_MRU_FILE11           0xE11A
#define ID_FILE_MRU_FILE12           0xE11B
#define ID_FILE_MRU_FILE13           0xE11C
#define ID_FILE_MRU_FILE14           0xE11D
#define ID_FILE_MRU_FILE15           0xE11E
#define ID_FILE_MRU_FILE16           0xE11F
#define ID_FILE_MRU_LAST             0xE11F

#define ID_EDIT_CLEAR                0xE120
#define ID_EDIT_CLEAR_ALL            0xE121
#define ID_EDIT_COPY                 0xE122
#define ID_EDIT_CUT                  0xE123
#define ID_EDIT_FIND                 0xE124
#define ID_EDIT_PASTE                0xE125
#define ID_EDIT_PASTE_LINK           0xE126
#define ID_EDIT_PASTE_SPECIAL        0xE127
#define ID_EDIT_REPEAT               0xE128
#define ID_EDIT_REPLACE              0xE129
#define ID_EDIT_SELECT_ALL           0xE12A
#define ID_EDIT_UNDO                 0xE12B
#define ID_EDIT_REDO                 0xE12C

#define ID_WINDOW_NEW                0xE130
#define ID_WINDOW_ARRANGE            0xE131
#define ID_WINDOW_CASCADE            0xE132
#define ID_WINDOW_TILE_HORZ          0xE133
#define ID_WINDOW_TILE_VERT          0xE134
#define ID_WINDOW_SPLIT              0xE135

#define ID_APP_ABOUT                 0xE140  // 57664
#define ID_APP_EXIT                  0xE141
#define ID_HELP_INDEX                0xE142
#define ID_HELP_FINDER               0xE143
#define ID_HELP_USING                0xE144
#define ID_CONTEXT_HELP              0xE145
#define ID_HELP                      0xE146
#define ID_DEFAULT_HELP              0xE147

#define ID_NEXT_PANE                 0xE150  // 57680
#define ID_PREV_PANE                 0xE151

#define ID_OLE_INSERT_NEW            0xE200

// ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR and ID_VIEW_REBAR carry the same numbers as AFX_IDW_TOOLBAR,
// AFX_IDW_STATUS_BAR and AFX_IDW_REBAR. Changing one member of a pair breaks that equality.
#define ID_VIEW_TOOLBAR              0xE800  // 59392
#define ID_VIEW_STATUS_BAR           0xE801
#define ID_VIEW_REBAR                0xE804
#define ID_VIEW_AUTOARRANGE          0xE805

// Indicator ids run consecutively from 0xE700 to 0xE706.
#define ID_INDICATOR_EXT             0xE700  // 59136
#define ID_INDICATOR_CAPS            0xE701
#define ID_INDICATOR_NUM             0xE702
#define ID_INDICATOR_SCRL            0xE703
#define ID_INDICATOR_OVR             0xE704
#define ID_INDICATOR_REC             0xE705
#define ID_INDICATOR_KANA            0xE706

// Window-menu commands as status-bar prompt ids: SC_xxx mapped into the
// library's range (0xEF00 + (SC_xxx - 0xF000) / 16).
#define AFX_IDS_SCFIRST              0xEF00  // 61184
#define AFX_IDS_SCSIZE               0xEF00
#define AFX_IDS_SCMOVE               0xEF01
#define AFX_IDS_SCMINIMIZE           0xEF02
#define AFX_IDS_SCMAXIMIZE           0xEF03
#define AFX_IDS_SCNEXTWINDOW         0xEF04
#define AFX_IDS_SCPREVWINDOW         0xEF05
#define AFX_IDS_SCCLOSE              0xEF06
// SC_RESTORE is 0xF120, so the mapping gives (0x120 >> 4) + 0xEF00 = 0xEF12. That is why this id
// does not follow on from 0xEF06.
#define AFX_IDS_SCRESTORE            0xEF12
#define AFX_IDS_SCTASKLIST           0xEF13
// Shifting right by four drops the low four bits of the system command. SC_CLOSE (0xF060) gives
// (0x060 >> 4) + 0xEF00 = 0xEF06, which is AFX_IDS_SCCLOSE. Values that differ only in those low
// bits map to the same id.
#define ID_COMMAND_FROM_SC(sc)       (((sc - 0xF000) >> 4) + AFX_IDS_SCFIRST)

// ---- Strings --------------------------------------------------------------
#define AFX_IDS_APP_TITLE            0xE000  // 57344
#define AFX_IDS_IDLEMESSAGE          0xE001  // 57345, "Ready"
#define AFX_IDS_HELPMODEMESSAGE      0xE002
#define AFX_IDS_APP_TITLE_EMBEDDING  0xE003
#define AFX_IDS_COMPANY_NAME         0xE004
#define AFX_IDS_OBJ_TITLE_INPLACE    0xE005
#define AFX_IDS_UNTITLED             0xF000
#define AFX_IDS_MDICHILD             0xF005  // 61445
// The AFX_IDP_ prompt ids lie between 0xF100 and 0xF185 and are listed out of numeric order, so
// check the whole list for a clash before adding one.
#define AFX_IDP_FAILED_TO_OPEN_DOC   0xF104
#define AFX_IDP_FAILED_TO_CREATE_DOC 0xF109
#define AFX_IDP_INVALID_FILENAME     0xF100
#define AFX_IDP_FAILED_INVALID_PATH  0xF11A
#define AFX_IDP_NO_ERROR_AVAILABLE   0xF132
#define AFX_IDP_PARSE_INT_RANGE      0xF185
#define AFX_IDP_PARSE_INT            0xF183
#define AFX_IDP_ASK_TO_SAVE          0xF102

// ---- Window ids of bars and panes -------------------------------------------
#define AFX_IDW_CONTROLBAR_FIRST     0xE800
// Bar window ids span 0xE800 to 0xE8FF. The dock bars sit at 0xE81B to 0xE81F, the last five ids
// that AFX_CONTROLBAR_MASK maps to a bit.
#define AFX_IDW_CONTROLBAR_LAST      0xE8FF
#define AFX_IDW_TOOLBAR              0xE800  // 59392
#define AFX_IDW_STATUS_BAR           0xE801  // 59393
#define AFX_IDW_PREVIEW_BAR          0xE802
#define AFX_IDW_RESIZE_BAR           0xE803
#define AFX_IDW_REBAR                0xE804
#define AFX_IDW_DIALOGBAR            0xE805
#define AFX_IDW_DOCKBAR_TOP          0xE81B  // 59419
#define AFX_IDW_DOCKBAR_LEFT         0xE81C  // 59420
#define AFX_IDW_DOCKBAR_RIGHT        0xE81D  // 59421
#define AFX_IDW_DOCKBAR_BOTTOM       0xE81E  // 59422
#define AFX_IDW_DOCKBAR_FLOAT        0xE81F
// Gives each bar id from FIRST to FIRST + 31 its own bit. AFX_IDW_TOOLBAR gives 1L << 0 = 1,
// AFX_IDW_STATUS_BAR gives 1L << 1 = 2, and AFX_IDW_DOCKBAR_TOP gives 1L << 27.
#define AFX_CONTROLBAR_MASK(nIDC)    (1L << (nIDC - AFX_IDW_CONTROLBAR_FIRST))
// Pane ids span 256 values, from AFX_IDW_PANE_FIRST to AFX_IDW_PANE_LAST.
#define AFX_IDW_PANE_FIRST           0xE900  // 59648, the view
#define AFX_IDW_PANE_LAST            0xE9FF
// Horizontal scroll-bar ids start at 0xEA00 and vertical ones at 0xEA10, which leaves 16 ids for
// each before the size box at 0xEA20.
#define AFX_IDW_HSCROLL_FIRST        0xEA00
#define AFX_IDW_VSCROLL_FIRST        0xEA10
#define AFX_IDW_SIZE_BOX             0xEA20
#define AFX_IDW_PANE_SAVE            0xEA21

#define AFX_IDM_FIRST_MDICHILD       0xFF00

// ---- Control-bar styles ------------------------------------------------------
#define CBRS_ALIGN_LEFT              0x1000L
// Alignment bits fill the 0xF000 nibble and border bits the 0x0F00 nibble. Each border bit is its
// alignment bit shifted right by 4: CBRS_ALIGN_LEFT 0x1000 >> 4 = CBRS_BORDER_LEFT 0x0100.
#define CBRS_ALIGN_TOP               0x2000L
#define CBRS_ALIGN_RIGHT             0x4000L
#define CBRS_ALIGN_BOTTOM            0x8000L
#define CBRS_ALIGN_ANY               0xF000L
#define CBRS_BORDER_LEFT             0x0100L
#define CBRS_BORDER_TOP              0x0200L
#define CBRS_BORDER_RIGHT            0x0400L
#define CBRS_BORDER_BOTTOM           0x0800L
#define CBRS_BORDER_ANY              0x0F00L
#define CBRS_TOOLTIPS                0x0010L
#define CBRS_FLYBY                   0x0020L
#define CBRS_FLOAT_MULTI             0x0040L
#define CBRS_BORDER_3D               0x0080L
#define CBRS_HIDE_INPLACE            0x0008L
#define CBRS_SIZE_DYNAMIC            0x0004L
#define CBRS_SIZE_FIXED              0x0002L
#define CBRS_FLOATING                0x0001L
#define CBRS_GRIPPER                 0x00400000L
// CBRS_ORIENT_HORZ is 0xA000 and CBRS_ORIENT_VERT is 0x5000; together they make 0xF000, the same
// value as CBRS_ALIGN_ANY.
#define CBRS_ORIENT_HORZ             (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)
#define CBRS_ORIENT_VERT             (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)
#define CBRS_ORIENT_ANY              (CBRS_ORIENT_HORZ | CBRS_ORIENT_VERT)
// Covers every CBRS_ flag defined above: all of the low 16 bits plus CBRS_GRIPPER (0x00400000).
#define CBRS_ALL                     0x0040FFFFL
#define CBRS_NOALIGN                 0x00000000L
// Each pairs an alignment with the border bit of the opposite side: CBRS_LEFT = 0x1000 | 0x0400 =
// 0x1400, and CBRS_TOP = 0x2000 | 0x0800 = 0x2800.
#define CBRS_LEFT                    (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_TOP                     (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_RIGHT                   (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_BOTTOM                  (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)

// Layout modes of CControlBar::CalcDynamicLayout.
#define LM_STRETCH                   0x01
// These are single-bit values, so several can be combined with | into one mode argument.
#define LM_HORZ                      0x02
#define LM_MRUWIDTH                  0x04
#define LM_HORZDOCK                  0x08
#define LM_VERTDOCK                  0x10
#define LM_LENGTHY                   0x20
#define LM_COMMIT                    0x40

// Styles of the floating mini frame.
#define MFS_SYNCACTIVE               0x00000100L
#define MFS_4THICKFRAME              0x00000200L
#define MFS_THICKFRAME               0x00000400L
#define MFS_MOVEFRAME                0x00000800L
#define MFS_BLOCKSYSMENU             0x00001000L

// Frame-window styles (low word of a top-level window's style).
#define FWS_ADDTOTITLE               0x00008000L
#define FWS_PREFIXTITLE              0x00004000L
#define FWS_SNAPTOBARS               0x00002000L

// ---- The library's own window messages --------------------------------------
#define WM_QUERYAFXWNDPROC           0x0360  // answered 1 by library windows
#define WM_SIZEPARENT                0x0361  // lParam = AFX_SIZEPARENTPARAMS*
#define WM_SETMESSAGESTRING          0x0362  // wParam = string id, or lParam = text
#define WM_IDLEUPDATECMDUI           0x0363  // wParam = bDisableIfNoHandler
#define WM_INITIALUPDATE             0x0364
#define WM_COMMANDHELP               0x0365
#define WM_HELPHITTEST               0x0366
#define WM_EXITHELPMODE              0x0367
#define WM_RECALCPARENT              0x0368
#define WM_SIZECHILD                 0x0369
#define WM_KICKIDLE                  0x036A
#define WM_QUERYCENTERWND            0x036B
#define WM_DISABLEMODAL              0x036C
#define WM_FLOATSTATUS               0x036D
#define WM_ACTIVATETOPLEVEL          0x036E
#define WM_RESERVED_036F             0x036F
#define WM_RESERVED_0370             0x0370
#define WM_RESERVED_0371             0x0371
#define WM_RESERVED_0372             0x0372
#define WM_SOCKET_NOTIFY             0x0373
#define WM_SOCKET_DEAD               0x0374
#define WM_POPMESSAGESTRING          0x0375
#define WM_HELPPROMPTADDR            0x0376
#define WM_OCC_LOADFROMSTREAM        0x0377
#define WM_QUERY3DCONTROLS           0x037D

// Status-bar and floating-status flags used with WM_FLOATSTATUS.
#define FS_SHOW                      0x01
#define FS_HIDE                      0x02
#define FS_ACTIVATE                  0x04
#define FS_DEACTIVATE                0x08
#define FS_ENABLE                    0x10
#define FS_DISABLE                   0x20
#define FS_SYNCACTIVE                0x40

// Command-notification codes of OnCmdMsg.
#define CN_COMMAND                   0
// The non-zero codes are small negative numbers cast to UINT; (UINT)(-1) is 0xFFFFFFFF. They sit
// at the top of the range, far from CN_COMMAND's 0.
#define CN_UPDATE_COMMAND_UI         ((UINT)(-1))
#define CN_EVENT                     ((UINT)(-2))
#define CN_OLECOMMAND                ((UINT)(-3))
#define CN_OLE_UNREGISTER            ((UINT)(-4))

// RepositionBars modes.
#define reposDefault                 0
#define reposQuery                   1
#define reposExtra                   2
