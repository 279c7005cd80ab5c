// Command targets and message maps.
//
// A class that handles messages or commands declares DECLARE_MESSAGE_MAP()
// and lists its handlers between BEGIN_MESSAGE_MAP(Class, Base) and
// END_MESSAGE_MAP(); a map that has no entry for a message falls back to
// its base class's map. Entries:
//   ON_COMMAND(id, fn)                  void fn()
//   ON_COMMAND_EX(id, fn)               BOOL fn(UINT id)   FALSE: keep routing
//   ON_COMMAND_RANGE(id1, id2, fn)      void fn(UINT id)
//   ON_COMMAND_EX_RANGE(id1, id2, fn)   BOOL fn(UINT id)
//   ON_UPDATE_COMMAND_UI(id, fn)        void fn(CCmdUI*)
//   ON_UPDATE_COMMAND_UI_RANGE(id1, id2, fn)
//   ON_CONTROL(code, id, fn), ON_BN_CLICKED(id, fn), ... void fn()
//   ON_NOTIFY(code, id, fn)             void fn(NMHDR*, LRESULT*)
//   ON_NOTIFY_EX(_RANGE)(code, id(s), fn) BOOL fn(UINT id, NMHDR*, LRESULT*)
//   ON_MESSAGE(msg, fn)                 LRESULT fn(WPARAM, LPARAM)
//   ON_WM_xxx()                         the handler CWnd::Onxxx's signature
//
// Commands (menu items, accelerators, toolbar buttons) are routed by
// OnCmdMsg: in a single-document frame to the active view, the view's
// document, the document's template, the frame and the application.
// CCmdUI carries the enabled/checked/text state of one command's user
// interface item (menu item, toolbar button, status pane, dialog control)
// to the ON_UPDATE_COMMAND_UI handler that decides it.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "cl_object.h"

class CCmdTarget;
class CCmdUI;
class CWnd;
class CMenu;
class CDC;
class CScrollBar;

#ifndef AFX_MSG_CALL
#define AFX_MSG_CALL
#endif

typedef void (AFX_MSG_CALL CCmdTarget::*AFX_PMSG)();
typedef void (AFX_MSG_CALL CWnd::*AFX_PMSGW)();

// Handler signatures of message-map entries; the dispatcher casts the
// stored member pointer back to the type its signature names.
enum AfxSig : UINT_PTR {
    AfxSig_end = 0,
    // commands and notifications
    AfxSigCmd_v,         // void ()
    AfxSigCmd_b,         // BOOL (UINT)   ON_COMMAND_EX
    AfxSigCmd_RANGE,     // void (UINT)
    AfxSigCmd_EX,        // BOOL (UINT)   ON_COMMAND_EX_RANGE
    AfxSigCmdUI,         // void (CCmdUI*)
    AfxSigNotify_v,      // void (NMHDR*, LRESULT*)
    AfxSigNotify_RANGE,  // void (UINT, NMHDR*, LRESULT*)
    AfxSigNotify_EX,     // BOOL (UINT, NMHDR*, LRESULT*)
    // window messages
    AfxSig_l_w_l,         // LRESULT (WPARAM, LPARAM)           ON_MESSAGE
    AfxSig_v_w_l,         // void (WPARAM, LPARAM)              ON_THREAD_MESSAGE
    AfxSig_v_v,           // void ()
    AfxSig_b_v,           // BOOL ()
    AfxSig_u_v,           // UINT ()
    AfxSig_h_v,           // HCURSOR ()
    AfxSig_i_CREATE,      // int (LPCREATESTRUCT)
    AfxSig_b_CREATE,      // BOOL (LPCREATESTRUCT)
    AfxSig_b_D,           // BOOL (CDC*)
    AfxSig_v_u_i_i,       // void (UINT, int, int)              WM_SIZE
    AfxSig_v_i_i,         // void (int, int)                    WM_MOVE
    AfxSig_v_W,           // void (CWnd*)                       WM_SETFOCUS, WM_KILLFOCUS, WM_CAPTURECHANGED
    AfxSig_v_up,          // void (UINT_PTR)                    WM_TIMER
    AfxSig_v_u_u_Scroll,  // void (UINT, UINT, CScrollBar*)     WM_HSCROLL, WM_VSCROLL
    AfxSig_v_u_p,         // void (UINT, CPoint)                mouse and non-client mouse
    AfxSig_l_p,           // LRESULT (CPoint)                   WM_NCHITTEST
    AfxSig_v_b_NCCALC,    // void (BOOL, NCCALCSIZE_PARAMS*)
    AfxSig_b_W_u_u,       // BOOL (CWnd*, UINT, UINT)           WM_SETCURSOR
    AfxSig_i_W_u_u,       // int (CWnd*, UINT, UINT)            WM_MOUSEACTIVATE
    AfxSig_v_POS,         // void (WINDOWPOS*)
    AfxSig_v_b_u,         // void (BOOL, UINT)                  WM_SHOWWINDOW
    AfxSig_v_u_W_b,       // void (UINT, CWnd*, BOOL)           WM_ACTIVATE
    AfxSig_b_b,           // BOOL (BOOL)                        WM_NCACTIVATE
    AfxSig_v_b,           // void (BOOL)                        WM_ENABLE, WM_ENDSESSION
    AfxSig_v_b_dw,        // void (BOOL, DWORD)                 WM_ACTIVATEAPP
    AfxSig_v_MINMAX,      // void (MINMAXINFO*)
    AfxSig_v_u_l,         // void (UINT, LPARAM)                WM_SYSCOMMAND, WM_PARENTNOTIFY
    AfxSig_v_M_u_b,       // void (CMenu*, UINT, BOOL)          WM_INITMENUPOPUP
    AfxSig_v_M,           // void (CMenu*)                      WM_INITMENU
    AfxSig_v_u_u_hm,      // void (UINT, UINT, HMENU)           WM_MENUSELECT
    AfxSig_v_u_W,         // void (UINT, CWnd*)                 WM_ENTERIDLE
    AfxSig_v_u_u_u,       // void (UINT, UINT, UINT)            keys
    AfxSig_hbr_D_W_u,     // HBRUSH (CDC*, CWnd*, UINT)         WM_CTLCOLORxxx
    AfxSig_v_W_p,         // void (CWnd*, CPoint)               WM_CONTEXTMENU
    AfxSig_v_i_DRAW,      // void (int, LPDRAWITEMSTRUCT)
    AfxSig_v_i_MEASURE,   // void (int, LPMEASUREITEMSTRUCT)
    AfxSig_v_u_s,         // void (UINT, LPCTSTR)               WM_SETTINGCHANGE
    AfxSig_v_DROP,        // void (HDROP)
    AfxSig_b_u_s_p,       // BOOL (UINT, short, CPoint)         WM_MOUSEWHEEL
    AfxSig_v_u_R,         // void (UINT, LPRECT)                WM_SIZING, WM_MOVING
    AfxSig_v_i_STYLE,     // void (int, LPSTYLESTRUCT)          WM_STYLECHANGED/ING
    AfxSig_b_HELPINFO,    // BOOL (HELPINFO*)
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // window message
    UINT nCode;     // control code, notification code or CN_ code
    UINT nID;       // control or command id (0 for window messages)
    UINT nLastID;   // last id of a range
    UINT_PTR nSig;  // AfxSig
    AFX_PMSG pfn;   // handler
};

struct AFX_MSGMAP {
    const AFX_MSGMAP*(PASCAL* pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Filled by OnCmdMsg when only the existence of a handler is asked for.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    AFX_PMSG pmf;
};

// The notification record that OnNotify passes as pExtra to OnCmdMsg.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

#define DECLARE_MESSAGE_MAP()                            \
protected:                                               \
    static const AFX_MSGMAP* PASCAL GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* PASCAL theClass::GetThisMessageMap() {                          \
        typedef theClass ThisClass;                                                   \
        typedef baseClass TheBaseClass;                                               \
        (void)sizeof(ThisClass);                                                      \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                         \
    { 0, 0, 0, 0, AfxSig_end, (AFX_PMSG)0 }                                                       \
    }                                                                                             \
    ;                                                                                             \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                                           \
    }

// Member-pointer conversions used by the entries: the static_cast checks
// the handler's signature against the one its entry dispatches with; the
// dispatcher converts the stored pointer back to that same type before the
// call. (A plain copy of the representation: member pointers of one class
// tree with single inheritance all have the same layout.)
template <class To, class From>
inline To AfxMemberPointerCast(From from) {
    static_assert(sizeof(To) == sizeof(From), "member pointers of one layout");
    To to;
    __builtin_memcpy(&to, &from, sizeof(to));
    return to;
}
#define AFX_MSGFN(type, fn) AfxMemberPointerCast<AFX_PMSG>(static_cast<type>(fn))

// ---- Commands ----------------------------------------------------------------
#define ON_COMMAND(id, memberFxn)         \
    {WM_COMMAND, CN_COMMAND,  (WORD)(id), \
     (WORD)(id), AfxSigCmd_v, AFX_MSGFN(void(AFX_MSG_CALL CCmdTarget::*)(), &ThisClass::memberFxn)},
#define ON_COMMAND_EX(id, memberFxn)      \
    {WM_COMMAND, CN_COMMAND,  (WORD)(id), \
     (WORD)(id), AfxSigCmd_b, AFX_MSGFN(BOOL(AFX_MSG_CALL CCmdTarget::*)(UINT), &ThisClass::memberFxn)},
#define ON_COMMAND_RANGE(id, idLast, memberFxn)   \
    {WM_COMMAND,     CN_COMMAND,      (WORD)(id), \
     (WORD)(idLast), AfxSigCmd_RANGE, AFX_MSGFN(void(AFX_MSG_CALL CCmdTarget::*)(UINT), &ThisClass::memberFxn)},
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND,     CN_COMMAND,   (WORD)(id),     \
     (WORD)(idLast), AfxSigCmd_EX, AFX_MSGFN(BOOL(AFX_MSG_CALL CCmdTarget::*)(UINT), &ThisClass::memberFxn)},
#define ON_UPDATE_COMMAND_UI(id, memberFxn)        \
    {WM_COMMAND, CN_UPDATE_COMMAND_UI, (WORD)(id), \
     (WORD)(id), AfxSigCmdUI,          AFX_MSGFN(void(AFX_MSG_CALL CCmdTarget::*)(CCmdUI*), &ThisClass::memberFxn)},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
    {                                                     \
        WM_COMMAND,  CN_UPDATE_COMMAND_UI,                \
        (WORD)(id),  (WORD)(idLast),                      \
        AfxSigCmdUI, AFX_MSGFN(void(AFX_MSG_CALL CCmdTarget::*)(CCmdUI*), &ThisClass::memberFxn)},

// Control notifications sent through WM_COMMAND.
#define ON_CONTROL(wNotifyCode, id, memberFxn)    \
    {WM_COMMAND, (WORD)(wNotifyCode), (WORD)(id), \
     (WORD)(id), AfxSigCmd_v,         AFX_MSGFN(void(AFX_MSG_CALL CCmdTarget::*)(), &ThisClass::memberFxn)},
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn) \
    {WM_COMMAND,     (WORD)(wNotifyCode), (WORD)(id),        \
     (WORD)(idLast), AfxSigCmd_RANGE,     AFX_MSGFN(void(AFX_MSG_CALL CCmdTarget::*)(UINT), &ThisClass::memberFxn)},
#define ON_BN_CLICKED(id, memberFxn)       ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn)      ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn)     ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn)        ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn)        ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn)      ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn)     ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn)    ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn)       ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn)    ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn)   ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn)     ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn)      ON_CONTROL(STN_CLICKED, id, memberFxn)

// Notifications sent through WM_NOTIFY.
#define ON_NOTIFY(wNotifyCode, id, memberFxn)  \
    {WM_NOTIFY,      (WORD)(int)(wNotifyCode), \
     (WORD)(id),     (WORD)(id),               \
     AfxSigNotify_v, AFX_MSGFN(void(AFX_MSG_CALL CCmdTarget::*)(NMHDR*, LRESULT*), &ThisClass::memberFxn)},
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn) \
    {WM_NOTIFY,          (WORD)(int)(wNotifyCode),          \
     (WORD)(id),         (WORD)(idLast),                    \
     AfxSigNotify_RANGE, AFX_MSGFN(void(AFX_MSG_CALL CCmdTarget::*)(UINT, NMHDR*, LRESULT*), &ThisClass::memberFxn)},
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn) \
    {WM_NOTIFY,       (WORD)(int)(wNotifyCode),  \
     (WORD)(id),      (WORD)(id),                \
     AfxSigNotify_EX, AFX_MSGFN(BOOL(AFX_MSG_CALL CCmdTarget::*)(UINT, NMHDR*, LRESULT*), &ThisClass::memberFxn)},
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn) \
    {WM_NOTIFY,       (WORD)(int)(wNotifyCode),                \
     (WORD)(id),      (WORD)(idLast),                          \
     AfxSigNotify_EX, AFX_MSGFN(BOOL(AFX_MSG_CALL CCmdTarget::*)(UINT, NMHDR*, LRESULT*), &ThisClass::memberFxn)},

// ---- Window messages -----------------------------------------------------------
#define ON_MESSAGE(message, memberFxn) \
    {message, 0, 0, 0, AfxSig_l_w_l, AFX_MSGFN(LRESULT(AFX_MSG_CALL CWnd::*)(WPARAM, LPARAM), &ThisClass::memberFxn)},
#define ON_THREAD_MESSAGE(message, memberFxn) \
    {message,                                 \
     0,                                       \
     0,                                       \
     0,                                       \
     AfxSig_v_w_l,                            \
     AFX_MSGFN(void(AFX_MSG_CALL CCmdTarget::*)(WPARAM, LPARAM), &ThisClass::memberFxn)},

#define AFX_ON_WM(msg, sig, type, fn) {msg, 0, 0, 0, sig, AFX_MSGFN(type, &ThisClass::fn)},

#define ON_WM_CREATE()                AFX_ON_WM(WM_CREATE, AfxSig_i_CREATE, int (AFX_MSG_CALL CWnd::*)(LPCREATESTRUCT), OnCreate)
#define ON_WM_NCCREATE() \
    AFX_ON_WM(WM_NCCREATE, AfxSig_b_CREATE, BOOL (AFX_MSG_CALL CWnd::*)(LPCREATESTRUCT), OnNcCreate)
#define ON_WM_DESTROY()    AFX_ON_WM(WM_DESTROY, AfxSig_v_v, void (AFX_MSG_CALL CWnd::*)(), OnDestroy)
#define ON_WM_NCDESTROY()  AFX_ON_WM(WM_NCDESTROY, AfxSig_v_v, void (AFX_MSG_CALL CWnd::*)(), OnNcDestroy)
#define ON_WM_CLOSE()      AFX_ON_WM(WM_CLOSE, AfxSig_v_v, void (AFX_MSG_CALL CWnd::*)(), OnClose)
#define ON_WM_PAINT()      AFX_ON_WM(WM_PAINT, AfxSig_v_v, void (AFX_MSG_CALL CWnd::*)(), OnPaint)
#define ON_WM_NCPAINT()    AFX_ON_WM(WM_NCPAINT, AfxSig_v_v, void (AFX_MSG_CALL CWnd::*)(), OnNcPaint)
#define ON_WM_ERASEBKGND() AFX_ON_WM(WM_ERASEBKGND, AfxSig_b_D, BOOL (AFX_MSG_CALL CWnd::*)(CDC*), OnEraseBkgnd)
#define ON_WM_SIZE()       AFX_ON_WM(WM_SIZE, AfxSig_v_u_i_i, void (AFX_MSG_CALL CWnd::*)(UINT, int, int), OnSize)
#define ON_WM_MOVE()       AFX_ON_WM(WM_MOVE, AfxSig_v_i_i, void (AFX_MSG_CALL CWnd::*)(int, int), OnMove)
#define ON_WM_SETFOCUS()   AFX_ON_WM(WM_SETFOCUS, AfxSig_v_W, void (AFX_MSG_CALL CWnd::*)(CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS()  AFX_ON_WM(WM_KILLFOCUS, AfxSig_v_W, void (AFX_MSG_CALL CWnd::*)(CWnd*), OnKillFocus)
#define ON_WM_CAPTURECHANGED() \
    AFX_ON_WM(WM_CAPTURECHANGED, AfxSig_v_W, void (AFX_MSG_CALL CWnd::*)(CWnd*), OnCaptureChanged)
#define ON_WM_TIMER() AFX_ON_WM(WM_TIMER, AfxSig_v_up, void (AFX_MSG_CALL CWnd::*)(UINT_PTR), OnTimer)
#define ON_WM_HSCROLL() \
    AFX_ON_WM(WM_HSCROLL, AfxSig_v_u_u_Scroll, void (AFX_MSG_CALL CWnd::*)(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_VSCROLL() \
    AFX_ON_WM(WM_VSCROLL, AfxSig_v_u_u_Scroll, void (AFX_MSG_CALL CWnd::*)(UINT, UINT, CScrollBar*), OnVScroll)
#define ON_WM_MOUSEMOVE() AFX_ON_WM(WM_MOUSEMOVE, AfxSig_v_u_p, void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), OnMouseMove)
#define ON_WM_LBUTTONDOWN() \
    AFX_ON_WM(WM_LBUTTONDOWN, AfxSig_v_u_p, void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_ON_WM(WM_LBUTTONUP, AfxSig_v_u_p, void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() \
    AFX_ON_WM(WM_LBUTTONDBLCLK, AfxSig_v_u_p, void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() \
    AFX_ON_WM(WM_RBUTTONDOWN, AfxSig_v_u_p, void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_ON_WM(WM_RBUTTONUP, AfxSig_v_u_p, void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() \
    AFX_ON_WM(WM_RBUTTONDBLCLK, AfxSig_v_u_p, void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() \
    AFX_ON_WM(WM_MBUTTONDOWN, AfxSig_v_u_p, void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_ON_WM(WM_MBUTTONUP, AfxSig_v_u_p, void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), OnMButtonUp)
#define ON_WM_NCMOUSEMOVE() \
    AFX_ON_WM(WM_NCMOUSEMOVE, AfxSig_v_u_p, void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), OnNcMouseMove)
#define ON_WM_NCLBUTTONDOWN() \
    AFX_ON_WM(WM_NCLBUTTONDOWN, AfxSig_v_u_p, void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() \
    AFX_ON_WM(WM_NCLBUTTONUP, AfxSig_v_u_p, void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() \
    AFX_ON_WM(WM_NCLBUTTONDBLCLK, AfxSig_v_u_p, void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), OnNcLButtonDblClk)
#define ON_WM_NCRBUTTONDOWN() \
    AFX_ON_WM(WM_NCRBUTTONDOWN, AfxSig_v_u_p, void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), OnNcRButtonDown)
#define ON_WM_NCRBUTTONUP() \
    AFX_ON_WM(WM_NCRBUTTONUP, AfxSig_v_u_p, void (AFX_MSG_CALL CWnd::*)(UINT, CPoint), OnNcRButtonUp)
#define ON_WM_NCHITTEST() AFX_ON_WM(WM_NCHITTEST, AfxSig_l_p, LRESULT (AFX_MSG_CALL CWnd::*)(CPoint), OnNcHitTest)
#define ON_WM_NCCALCSIZE() \
    AFX_ON_WM(WM_NCCALCSIZE, AfxSig_v_b_NCCALC, void (AFX_MSG_CALL CWnd::*)(BOOL, NCCALCSIZE_PARAMS*), OnNcCalcSize)
#define ON_WM_SETCURSOR() \
    AFX_ON_WM(WM_SETCURSOR, AfxSig_b_W_u_u, BOOL (AFX_MSG_CALL CWnd::*)(CWnd*, UINT, UINT), OnSetCursor)
#define ON_WM_MOUSEACTIVATE() \
    AFX_ON_WM(WM_MOUSEACTIVATE, AfxSig_i_W_u_u, int (AFX_MSG_CALL CWnd::*)(CWnd*, UINT, UINT), OnMouseActivate)
#define ON_WM_WINDOWPOSCHANGED() \
    AFX_ON_WM(WM_WINDOWPOSCHANGED, AfxSig_v_POS, void (AFX_MSG_CALL CWnd::*)(WINDOWPOS*), OnWindowPosChanged)
#define ON_WM_WINDOWPOSCHANGING() \
    AFX_ON_WM(WM_WINDOWPOSCHANGING, AfxSig_v_POS, void (AFX_MSG_CALL CWnd::*)(WINDOWPOS*), OnWindowPosChanging)
#define ON_WM_SHOWWINDOW() AFX_ON_WM(WM_SHOWWINDOW, AfxSig_v_b_u, void (AFX_MSG_CALL CWnd::*)(BOOL, UINT), OnShowWindow)
#define ON_WM_ACTIVATE() \
    AFX_ON_WM(WM_ACTIVATE, AfxSig_v_u_W_b, void (AFX_MSG_CALL CWnd::*)(UINT, CWnd*, BOOL), OnActivate)
#define ON_WM_NCACTIVATE() AFX_ON_WM(WM_NCACTIVATE, AfxSig_b_b, BOOL (AFX_MSG_CALL CWnd::*)(BOOL), OnNcActivate)
#define ON_WM_ACTIVATEAPP() \
    AFX_ON_WM(WM_ACTIVATEAPP, AfxSig_v_b_dw, void (AFX_MSG_CALL CWnd::*)(BOOL, DWORD), OnActivateApp)
#define ON_WM_ENABLE() AFX_ON_WM(WM_ENABLE, AfxSig_v_b, void (AFX_MSG_CALL CWnd::*)(BOOL), OnEnable)
#define ON_WM_GETMINMAXINFO() \
    AFX_ON_WM(WM_GETMINMAXINFO, AfxSig_v_MINMAX, void (AFX_MSG_CALL CWnd::*)(MINMAXINFO*), OnGetMinMaxInfo)
#define ON_WM_SYSCOMMAND() \
    AFX_ON_WM(WM_SYSCOMMAND, AfxSig_v_u_l, void (AFX_MSG_CALL CWnd::*)(UINT, LPARAM), OnSysCommand)
#define ON_WM_PARENTNOTIFY() \
    AFX_ON_WM(WM_PARENTNOTIFY, AfxSig_v_u_l, void (AFX_MSG_CALL CWnd::*)(UINT, LPARAM), OnParentNotify)
#define ON_WM_INITMENU() AFX_ON_WM(WM_INITMENU, AfxSig_v_M, void (AFX_MSG_CALL CWnd::*)(CMenu*), OnInitMenu)
#define ON_WM_INITMENUPOPUP() \
    AFX_ON_WM(WM_INITMENUPOPUP, AfxSig_v_M_u_b, void (AFX_MSG_CALL CWnd::*)(CMenu*, UINT, BOOL), OnInitMenuPopup)
#define ON_WM_MENUSELECT() \
    AFX_ON_WM(WM_MENUSELECT, AfxSig_v_u_u_hm, void (AFX_MSG_CALL CWnd::*)(UINT, UINT, HMENU), OnMenuSelect)
#define ON_WM_ENTERIDLE() AFX_ON_WM(WM_ENTERIDLE, AfxSig_v_u_W, void (AFX_MSG_CALL CWnd::*)(UINT, CWnd*), OnEnterIdle)
#define ON_WM_KEYDOWN()   AFX_ON_WM(WM_KEYDOWN, AfxSig_v_u_u_u, void (AFX_MSG_CALL CWnd::*)(UINT, UINT, UINT), OnKeyDown)
#define ON_WM_KEYUP()     AFX_ON_WM(WM_KEYUP, AfxSig_v_u_u_u, void (AFX_MSG_CALL CWnd::*)(UINT, UINT, UINT), OnKeyUp)
#define ON_WM_SYSKEYDOWN() \
    AFX_ON_WM(WM_SYSKEYDOWN, AfxSig_v_u_u_u, void (AFX_MSG_CALL CWnd::*)(UINT, UINT, UINT), OnSysKeyDown)
#define ON_WM_SYSKEYUP() \
    AFX_ON_WM(WM_SYSKEYUP, AfxSig_v_u_u_u, void (AFX_MSG_CALL CWnd::*)(UINT, UINT, UINT), OnSysKeyUp)
#define ON_WM_CHAR() AFX_ON_WM(WM_CHAR, AfxSig_v_u_u_u, void (AFX_MSG_CALL CWnd::*)(UINT, UINT, UINT), OnChar)
#define ON_WM_CTLCOLOR() \
    AFX_ON_WM(WM_CTLCOLOR, AfxSig_hbr_D_W_u, HBRUSH (AFX_MSG_CALL CWnd::*)(CDC*, CWnd*, UINT), OnCtlColor)
#define ON_WM_CONTEXTMENU() \
    AFX_ON_WM(WM_CONTEXTMENU, AfxSig_v_W_p, void (AFX_MSG_CALL CWnd::*)(CWnd*, CPoint), OnContextMenu)
#define ON_WM_DRAWITEM() \
    AFX_ON_WM(WM_DRAWITEM, AfxSig_v_i_DRAW, void (AFX_MSG_CALL CWnd::*)(int, LPDRAWITEMSTRUCT), OnDrawItem)
#define ON_WM_MEASUREITEM() \
    AFX_ON_WM(WM_MEASUREITEM, AfxSig_v_i_MEASURE, void (AFX_MSG_CALL CWnd::*)(int, LPMEASUREITEMSTRUCT), OnMeasureItem)
#define ON_WM_SYSCOLORCHANGE() AFX_ON_WM(WM_SYSCOLORCHANGE, AfxSig_v_v, void (AFX_MSG_CALL CWnd::*)(), OnSysColorChange)
#define ON_WM_SETTINGCHANGE() \
    AFX_ON_WM(WM_SETTINGCHANGE, AfxSig_v_u_s, void (AFX_MSG_CALL CWnd::*)(UINT, LPCSTR), OnSettingChange)
#define ON_WM_CANCELMODE() AFX_ON_WM(WM_CANCELMODE, AfxSig_v_v, void (AFX_MSG_CALL CWnd::*)(), OnCancelMode)
#define ON_WM_QUERYENDSESSION() \
    AFX_ON_WM(WM_QUERYENDSESSION, AfxSig_b_v, BOOL (AFX_MSG_CALL CWnd::*)(), OnQueryEndSession)
#define ON_WM_ENDSESSION() AFX_ON_WM(WM_ENDSESSION, AfxSig_v_b, void (AFX_MSG_CALL CWnd::*)(BOOL), OnEndSession)
#define ON_WM_DROPFILES()  AFX_ON_WM(WM_DROPFILES, AfxSig_v_DROP, void (AFX_MSG_CALL CWnd::*)(HDROP), OnDropFiles)
#define ON_WM_MOUSEWHEEL() \
    AFX_ON_WM(WM_MOUSEWHEEL, AfxSig_b_u_s_p, BOOL (AFX_MSG_CALL CWnd::*)(UINT, short, CPoint), OnMouseWheel)
#define ON_WM_SIZING() AFX_ON_WM(WM_SIZING, AfxSig_v_u_R, void (AFX_MSG_CALL CWnd::*)(UINT, LPRECT), OnSizing)
#define ON_WM_MOVING() AFX_ON_WM(WM_MOVING, AfxSig_v_u_R, void (AFX_MSG_CALL CWnd::*)(UINT, LPRECT), OnMoving)
#define ON_WM_STYLECHANGED() \
    AFX_ON_WM(WM_STYLECHANGED, AfxSig_v_i_STYLE, void (AFX_MSG_CALL CWnd::*)(int, LPSTYLESTRUCT), OnStyleChanged)
#define ON_WM_STYLECHANGING() \
    AFX_ON_WM(WM_STYLECHANGING, AfxSig_v_i_STYLE, void (AFX_MSG_CALL CWnd::*)(int, LPSTYLESTRUCT), OnStyleChanging)
#define ON_WM_GETDLGCODE()    AFX_ON_WM(WM_GETDLGCODE, AfxSig_u_v, UINT (AFX_MSG_CALL CWnd::*)(), OnGetDlgCode)
#define ON_WM_QUERYDRAGICON() AFX_ON_WM(WM_QUERYDRAGICON, AfxSig_h_v, HCURSOR (AFX_MSG_CALL CWnd::*)(), OnQueryDragIcon)
#define ON_WM_HELPINFO()      AFX_ON_WM(WM_HELPINFO, AfxSig_b_HELPINFO, BOOL (AFX_MSG_CALL CWnd::*)(HELPINFO*), OnHelpInfo)

// The message id of ON_WM_CTLCOLOR: it catches every WM_CTLCOLORxxx.
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019
#endif

// ---- Command targets -----------------------------------------------------------
class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() {}
    ~CCmdTarget() override {}

    // Routes a command (nCode CN_COMMAND), a command-state update
    // (CN_UPDATE_COMMAND_UI, pExtra = CCmdUI*), a control notification
    // (nCode = notification code) or a WM_NOTIFY (nCode =
    // MAKELONG(code, WM_NOTIFY), pExtra = AFX_NOTIFY*) through this
    // object's message map. TRUE when a handler took it. With
    // pHandlerInfo the handler is only looked up, not called.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    // Message-map lookup helpers shared by command and window dispatch.
    static const AFX_MSGMAP_ENTRY* PASCAL FindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode,
                                                           UINT nID);
    static BOOL PASCAL DispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, AFX_PMSG pfn, void* pExtra,
                                      UINT_PTR nSig, AFX_CMDHANDLERINFO* pHandlerInfo);

protected:
    static const AFX_MSGMAP* PASCAL GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

// The user-interface state of one command item, handed to update
// handlers. Menus fill m_pMenu/m_nIndex; controls and bars fill m_pOther
// (bars override Enable/SetCheck/SetText for their buttons and panes).
class CCmdUI {
public:
    CCmdUI();
    virtual ~CCmdUI() {}

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);  // 0 off, 1 on, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCSTR lpszText);
    // Called by an update handler that wants the item routed further.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks pTarget's route for this item's state; when nothing set the
    // enabled state and bDisableIfNoHndler is TRUE, the item is disabled
    // unless some target has a command handler for it.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    UINT m_nID;
    UINT m_nIndex;         // menu item or button/pane index
    CMenu* m_pMenu;        // not nullptr for menu items
    CMenu* m_pSubMenu;     // the item's popup, when it has one
    CMenu* m_pParentMenu;  // the menu that holds m_pMenu's popup
    CWnd* m_pOther;        // not nullptr for controls and bars
    BOOL m_bEnableChanged;
    BOOL m_bContinueRouting;
    UINT m_nIndexMax;  // number of items of m_pMenu (kept current by menu rebuilds)
};

// A CCmdUI that only records what an update handler set; the frame uses
// it to check that a command is still enabled before it runs it.
class CTestCmdUI : public CCmdUI {
public:
    CTestCmdUI() : m_bEnabled(TRUE), m_nCheck(0) {}
    void Enable(BOOL bOn = TRUE) override {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck = 1) override { m_nCheck = nCheck; }
    void SetRadio(BOOL bOn = TRUE) override { m_nCheck = bOn ? 1 : 0; }
    void SetText(LPCSTR) override {}
    BOOL m_bEnabled;
    int m_nCheck;
};
