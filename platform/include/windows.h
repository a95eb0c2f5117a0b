// The platform layer's Windows interface: the subset of USER, GDI, KERNEL and
// the serial functions that a Windows 2 program calls, with the names, types
// and numeric values it expects.  The RC compiler includes this file too, so
// everything but the constants is hidden behind RC_INVOKED.
#pragma once

// ---------------------------------------------------------------------------
// Constants (visible to the resource compiler as well)
// ---------------------------------------------------------------------------

#define TRUE 1
// BOOL is a plain int, so test a result against FALSE or directly in an if. A result of 2 counts
// as true but does not equal TRUE.
#define FALSE 0

// Window styles
#define WS_OVERLAPPED 0x00000000L
// This is the sign bit once the style sits in a LONG, as in CREATESTRUCT, so test it with & and
// not with a comparison against zero. WS_OVERLAPPED is 0 and can only be recognised by the absence
// of WS_POPUP and WS_CHILD.
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// Equal to WS_BORDER | WS_DLGFRAME. A test for a caption must compare (style & WS_CAPTION) with
// WS_CAPTION, since a window with just a border also gives a nonzero result.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
// The two box styles reuse the bits of WS_GROUP and WS_TABSTOP. On a control in a dialog the bits
// mean grouping and tab order; on a window with a caption they mean the boxes.
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
// Adds up to 0x00CF0000.
#define WS_OVERLAPPEDWINDOW                                                   \
  (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | \
   WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW WS_CHILD

// Class styles
#define CS_VREDRAW 0x0001
// Class styles combine with | and have to fit the 16-bit style member of WNDCLASS.
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_GLOBALCLASS 0x4000

// Dialog styles
#define DS_ABSALIGN 0x01L
// The low 16 bits of a window style belong to the window's class, so the DS_, BS_, SS_ and ES_
// groups reuse the same values. 0x02, for example, is DS_SYSMODAL, BS_CHECKBOX, SS_RIGHT or
// ES_RIGHT depending on the class.
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L

// Button styles
#define BS_PUSHBUTTON 0x00L
// The button kinds are consecutive numbers, not flags: BS_AUTOCHECKBOX (3) has the bits of both
// BS_DEFPUSHBUTTON and BS_CHECKBOX. Mask off the low four bits and compare for equality;
// BS_LEFTTEXT lies outside them and is a real flag.
#define BS_DEFPUSHBUTTON 0x01L
#define BS_CHECKBOX 0x02L
#define BS_AUTOCHECKBOX 0x03L
#define BS_RADIOBUTTON 0x04L
#define BS_3STATE 0x05L
#define BS_AUTO3STATE 0x06L
#define BS_GROUPBOX 0x07L
#define BS_USERBUTTON 0x08L
#define BS_AUTORADIOBUTTON 0x09L
#define BS_LEFTTEXT 0x20L

// Static styles
#define SS_LEFT 0x00L
// Numbered kinds again, to be compared and not bit-tested; SS_NOPREFIX is the separate flag that
// keeps an ampersand in the text from marking a shortcut letter.
#define SS_CENTER 0x01L
#define SS_RIGHT 0x02L
#define SS_ICON 0x03L
#define SS_BLACKRECT 0x04L
#define SS_GRAYRECT 0x05L
#define SS_WHITERECT 0x06L
#define SS_BLACKFRAME 0x07L
#define SS_GRAYFRAME 0x08L
#define SS_WHITEFRAME 0x09L
#define SS_SIMPLE 0x0BL
#define SS_LEFTNOWORDWRAP 0x0CL
#define SS_NOPREFIX 0x80L

// Edit styles
#define ES_LEFT 0x0000L
// From here on the edit styles are single bits that may be combined. ES_LEFT is 0, so left
// alignment is the absence of ES_CENTER and ES_RIGHT.
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_READONLY 0x0800L

// Menu flags
#define MF_INSERT 0x0000
// The operation codes for ChangeMenu share values with item flags: 0x0080 is MF_CHANGE, MF_HILITE
// or MF_END, and 0x0100 is MF_APPEND or MF_OWNERDRAW. The place where a value is used decides
// which one is meant.
#define MF_CHANGE 0x0080
#define MF_APPEND 0x0100
#define MF_DELETE 0x0200
#define MF_REMOVE 0x1000
#define MF_BYCOMMAND 0x0000
// MF_BYCOMMAND is 0, so an item number is taken as a command id unless this bit is given.
#define MF_BYPOSITION 0x0400
#define MF_SEPARATOR 0x0800
#define MF_ENABLED 0x0000
// MF_ENABLED is 0; an item is enabled when both this bit and MF_DISABLED are clear.
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_STRING 0x0000
#define MF_BITMAP 0x0004
#define MF_POPUP 0x0010
#define MF_MENUBARBREAK 0x0020
#define MF_MENUBREAK 0x0040
#define MF_HILITE 0x0080
#define MF_OWNERDRAW 0x0100
// Used in menu templates, where it marks the last item of a menu level.
#define MF_END 0x0080

// Dialog box command ids
#define IDOK 1
// These ids serve both as the result of MessageBox and as command ids of dialog buttons. By the
// Windows convention the Esc key in a dialog arrives as IDCANCEL, even if no button has that id.
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// Resource types
#define RT_CURSOR 1
// Plain integers, unlike the IDC_ and IDI_ names below, which are already wrapped in
// MAKEINTRESOURCE.
#define RT_BITMAP 2
#define RT_ICON 3
#define RT_MENU 4
#define RT_DIALOG 5
#define RT_STRING 6
#define RT_GROUP_ICON 14

#ifndef RC_INVOKED

#include <stdint.h>

// ---------------------------------------------------------------------------
// Types of the 16-bit interface
// ---------------------------------------------------------------------------

#define FAR
#define NEAR
#define PASCAL
#define CALLBACK
#define WINAPI
#define EXPORT
#ifndef NULL
// A bare 0 converts both to pointers and to the integer handles below; a pointer-typed null would
// not convert to a WORD handle. A NULL that a standard header has already defined is kept.
#define NULL 0
#endif
#define VOID void

typedef int BOOL;
typedef unsigned char BYTE;
// Fixed-width types keep the 16-bit and 32-bit sizes of the interface. The native long would not
// do for LONG, as it has 64 bits on 64-bit Linux.
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef unsigned int UINT;
// wParam has 16 bits here: -1 passed in it arrives as 65535, and larger values lose their upper
// half.
typedef WORD WPARAM;
typedef LONG LPARAM;
typedef LONG LRESULT;
typedef char* PSTR;
typedef char* NPSTR;
typedef char* LPSTR;
typedef const char* LPCSTR;
// These are native pointers, so on a 64-bit host they do not fit in a LONG or an LPARAM.
typedef void* LPVOID;
typedef BYTE* LPBYTE;
typedef int* LPINT;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef DWORD COLORREF;

// Handles are small integers from the layer's handle tables: a stale handle
// is detected rather than followed, and a handle prints with %d.
typedef WORD HANDLE;
// The handle types are all the same WORD to the compiler. It gives no warning when an HDC is
// passed for an HWND, and functions cannot be overloaded on them.
typedef HANDLE HWND;
typedef HANDLE HDC;
typedef HANDLE HMENU;
typedef HANDLE HICON;
typedef HANDLE HCURSOR;
typedef HANDLE HBRUSH;
typedef HANDLE HPEN;
typedef HANDLE HFONT;
typedef HANDLE HBITMAP;
typedef HANDLE HGDIOBJ;
typedef HANDLE HRGN;
typedef HANDLE GLOBALHANDLE;
typedef HANDLE LOCALHANDLE;
typedef HANDLE HINSTANCE;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;

typedef LONG (*WNDPROC)(HWND, unsigned, WORD, LONG);
// Dialog procedures are the only procedures this program makes instances of,
// so a procedure instance has the dialog procedure's type.
typedef BOOL (*DLGPROC)(HWND, unsigned, WORD, LONG);
typedef DLGPROC FARPROC;
// Differs from WNDPROC in its void result and in its last argument, which is a DWORD time and not
// an lParam.
typedef void (*TIMERPROC)(HWND, unsigned, WORD, DWORD);

// lParam is 32 bits, as in the 16-bit interface, where a pointer in it was a
// 32-bit far pointer.  Pointers travel in lParam the same way: MAKEFARPTR
// turns a pointer into its 32-bit far form and FARPTR turns it back.  The
// far form stays valid while the message that carries it is handled.
LONG MAKEFARPTR(const void* p);
// Convert lParam inside the handler and copy what must outlive the message; do not store the LONG.
// The same goes for posted messages, which are handled after PostMessage has returned, when a
// local variable of the sender may be gone.
LPVOID FARPTR(LONG l);

// The WORD casts cut both halves to 16 bits, so a negative low half cannot spill into the high
// one: MAKELONG(-1, 0) is 0x0000FFFF and MAKELONG(0x5678, 0x1234) is 0x12345678. Shifting as DWORD
// avoids overflowing a signed int.
#define MAKELONG(lo, hi) ((LONG)(((WORD)(lo)) | (((DWORD)((WORD)(hi))) << 16)))
// The result is unsigned. A coordinate of -5 packed in a message reads back as 65531 unless it is
// cast to short, which MAKEPOINT does.
#define LOWORD(l) ((WORD)(DWORD)(l))
#define HIWORD(l) ((WORD)(((DWORD)(l) >> 16) & 0xFFFF))
#define LOBYTE(w) ((BYTE)(w))
#define HIBYTE(w) ((BYTE)(((WORD)(w) >> 8) & 0xFF))
// Puts a 16-bit number where a name is expected. The result is not the address of a string and
// must not be dereferenced; code that receives such a name has to tell small values from real
// pointers first.
#define MAKEINTRESOURCE(i) ((LPSTR)(uintptr_t)((WORD)(i)))
// Red is in the lowest byte: RGB(255, 128, 0) is 0x000080FF. Arguments are cut to a byte, so
// RGB(256, 0, 0) is black.
#define RGB(r, g, b)                                   \
  ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | \
              (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) ((BYTE)(rgb))
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))

typedef struct tagPOINT {
  int x;
  int y;
} POINT, *LPPOINT;

typedef struct tagRECT {
  int left;
  int top;
  // By GDI convention right and bottom lie just outside the rectangle, so the width is right -
  // left and a rectangle with right equal to left is empty.
  int right;
  int bottom;
} RECT, *LPRECT;

// The short casts restore the sign: 0xFFFB000A gives x = 10 and y = -5. The braced POINT makes
// this usable in C++ but not in C.
#define MAKEPOINT(l) (POINT{(short)LOWORD(l), (short)HIWORD(l)})

typedef struct tagMSG {
  HWND hwnd;
  unsigned message;
  WORD wParam;
  LONG lParam;
  DWORD time;
  // Where the pointer was when the message was made, in screen coordinates, while lParam of the
  // client mouse messages uses client coordinates.
  POINT pt;
} MSG, *LPMSG;

typedef struct tagPAINTSTRUCT {
  HDC hdc;
  // Nonzero tells the program that the background still has to be erased, which is the case when
  // WM_ERASEBKGND was answered with 0.
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[16];
} PAINTSTRUCT, *LPPAINTSTRUCT;

typedef struct tagWNDCLASS {
  WORD style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  // Extra bytes kept per window, reached with GetWindowWord and GetWindowLong at offsets from 0
  // up; the built-in values have negative indices, so the two cannot collide.
  int cbWndExtra;
  HANDLE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  // Either a brush handle or a COLOR_ index plus 1. The 1 is needed because COLOR_SCROLLBAR is 0,
  // which would read as no brush.
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
} WNDCLASS, *LPWNDCLASS;

typedef struct tagCREATESTRUCT {
  LPVOID lpCreateParams;
  HANDLE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  // The members up to lpszClass run in the reverse order of CreateWindow's arguments, so cy
  // precedes cx and y precedes x. Fill them by name: a positional list in the usual order would
  // compile and swap them.
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
} CREATESTRUCT, *LPCREATESTRUCT;

typedef struct tagTEXTMETRIC {
  int tmHeight;
  // Ascent and descent add up to tmHeight. Lines of text are tmHeight + tmExternalLeading apart:
  // 16 and 2 give a step of 18 pixels.
  int tmAscent;
  int tmDescent;
  int tmInternalLeading;
  int tmExternalLeading;
  int tmAveCharWidth;
  int tmMaxCharWidth;
  int tmWeight;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  // The lowest bit is set for a font of variable pitch, the opposite of what its traditional name,
  // fixed pitch, suggests.
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
  int tmOverhang;
  int tmDigitizedAspectX;
  int tmDigitizedAspectY;
} TEXTMETRIC, *LPTEXTMETRIC;

typedef struct tagBITMAP {
  int bmType;
  int bmWidth;
  int bmHeight;
  // Rows of a Windows bitmap are padded to 16 bits: a monochrome row of 17 pixels takes 4 bytes,
  // not 3.
  int bmWidthBytes;
  BYTE bmPlanes;
  BYTE bmBitsPixel;
  LPSTR bmBits;
} BITMAP, *LPBITMAP;

typedef struct tagLOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  int lbHatch;
} LOGBRUSH, *LPLOGBRUSH;

typedef struct tagLOGPEN {
  UINT lopnStyle;
  // The pen width is in x; y is not used.
  POINT lopnWidth;
  COLORREF lopnColor;
} LOGPEN, *LPLOGPEN;

#define LF_FACESIZE 32
typedef struct tagLOGFONT {
  // In Windows a positive height is that of the character cell, a negative one that of the
  // characters without internal leading, and 0 asks for a default.
  int lfHeight;
  int lfWidth;
  int lfEscapement;
  int lfOrientation;
  int lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  // The size includes the terminating NUL, which leaves 31 characters for the name.
  char lfFaceName[LF_FACESIZE];
} LOGFONT, *LPLOGFONT;

#define OFS_MAXPATHNAME 128
typedef struct tagOFSTRUCT {
  BYTE cBytes;
  BYTE fFixedDisk;
  WORD nErrCode;
  BYTE reserved[4];
  char szPathName[OFS_MAXPATHNAME];
} OFSTRUCT, *LPOFSTRUCT;

// Device control block of the serial functions.  Id names the device the
// block was built for, so SetCommState needs no separate device id.
typedef struct tagDCB {
  BYTE Id;
  // 57600 fits in 16 bits, but 115200 would be cut to 49664, so such a speed goes in dwBaudRate
  // with 0 here. Code that reads a DCB must check for that 0 first.
  WORD BaudRate;
  BYTE ByteSize;
  BYTE Parity;
  // Holds one of the STOPBITS codes and not a count: one stop bit is 0, and 1 means one and a
  // half.
  BYTE StopBits;
  WORD RlsTimeout;
  WORD CtsTimeout;
  WORD DsrTimeout;
  // The bit-fields up to fDummy2 add up to 16 bits. Note that fRtsDisable and fDtrDisable are
  // negative: 0 leaves the line in use.
  unsigned fBinary : 1;
  unsigned fRtsDisable : 1;
  unsigned fParity : 1;
  unsigned fOutxCtsFlow : 1;
  unsigned fOutxDsrFlow : 1;
  unsigned fDummy : 2;
  unsigned fDtrDisable : 1;
  unsigned fOutX : 1;
  unsigned fInX : 1;
  unsigned fPeChar : 1;
  unsigned fNull : 1;
  unsigned fChEvt : 1;
  unsigned fDtrflow : 1;
  unsigned fRtsflow : 1;
  unsigned fDummy2 : 1;
  char XonChar;
  char XoffChar;
  WORD XonLim;
  WORD XoffLim;
  char PeChar;
  char EofChar;
  char EvtChar;
  WORD TxDelay;
  // Speeds above 65535 do not fit BaudRate; the full value is kept here,
  // and BaudRate 0 means the speed is this one.
  DWORD dwBaudRate;
} DCB, *LPDCB;

typedef struct tagCOMSTAT {
  BYTE status;
  WORD cbInQue;
  WORD cbOutQue;
} COMSTAT, *LPCOMSTAT;

// ---------------------------------------------------------------------------
// More constants
// ---------------------------------------------------------------------------

#define CW_USEDEFAULT ((int)0x8000)

// Messages
#define WM_NULL 0x0000
// Sent from within CreateWindow, before it returns, so a handler cannot rely on a variable that
// will receive the new window's handle.
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
// Made when the window has an invalid area and no other message waits. The handler has to validate
// that area, normally through BeginPaint, or the message comes again without end.
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
// Ends the message loop by making GetMessage return 0, so it does not reach a window procedure
// through DispatchMessage.
#define WM_QUIT 0x0012
#define WM_QUERYOPEN 0x0013
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_ENDSESSION 0x0016
#define WM_SHOWWINDOW 0x0018
#define WM_ACTIVATEAPP 0x001C
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_GETMINMAXINFO 0x0024
#define WM_NEXTDLGCTL 0x0028
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_NCCREATE 0x0081
// The last message a window gets, after WM_DESTROY, which makes it the place to release data tied
// to the window.
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
// The non-client mouse messages lie 0x0160 below their client counterparts: WM_LBUTTONDOWN 0x0201
// less 0x0160 is 0x00A1. Their wParam is a hit-test code, and their position is in screen
// coordinates.
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
#define WM_NCRBUTTONDBLCLK 0x00A6
#define WM_NCMBUTTONDOWN 0x00A7
#define WM_NCMBUTTONUP 0x00A8
#define WM_NCMBUTTONDBLCLK 0x00A9
#define WM_KEYFIRST 0x0100
// Shares its value with WM_KEYFIRST, which together with WM_KEYLAST forms a range for the filter
// arguments of GetMessage and PeekMessage.
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
// The system forms, sent for keys pressed with Alt, are the plain forms plus 4.
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_KEYLAST 0x0108
#define WM_INITDIALOG 0x0110
// In the 16-bit packing wParam is the item or control id, the low word of lParam the control's
// handle and the high word its notification code. A command from a menu has 0 in lParam's low
// word.
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_MENUCHAR 0x0120
#define WM_ENTERIDLE 0x0121
// Numerically this belongs with the 0x00xx group above; the handler returns a brush for the
// control's background.
#define WM_CTLCOLOR 0x0019
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSELAST 0x0209
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_DESTROYCLIPBOARD 0x0307
// Control classes count their own messages from here, so WM_USER + 0 is DM_GETDEFID, BM_GETCHECK
// or EM_GETSEL depending on the receiver. Sending one to a window of another class asks for
// something quite different.
#define WM_USER 0x0400

// WM_SIZE wParam
#define SIZENORMAL 0
#define SIZEICONIC 1
#define SIZEFULLSCREEN 2

// WM_ACTIVATE wParam
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// System commands
#define SC_SIZE 0xF000
// The low four bits of a WM_SYSCOMMAND wParam are used by the system. Mask with 0xFFF0 before
// comparing: 0xF012 then matches SC_MOVE.
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_ICON SC_MINIMIZE
#define SC_MAXIMIZE 0xF030
#define SC_ZOOM SC_MAXIMIZE
#define SC_NEXTWINDOW 0xF040
#define SC_PREVWINDOW 0xF050
#define SC_CLOSE 0xF060
#define SC_VSCROLL 0xF070
#define SC_HSCROLL 0xF080
#define SC_MOUSEMENU 0xF090
#define SC_KEYMENU 0xF100
#define SC_RESTORE 0xF120
#define SC_TASKLIST 0xF130

// WM_NCHITTEST results
#define HTERROR (-2)
// The negative codes turn into large numbers in a 16-bit wParam: HTERROR becomes 65534.
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTSIZE 4
#define HTMENU 5
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTREDUCE 8
#define HTZOOM 9
// The eight sizing edges and corners run without a gap from 10 to 17, so a range test finds them.
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18

// ShowWindow
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
// Same value as SW_SHOWNORMAL, as SW_MAXIMIZE is that of SW_SHOWMAXIMIZED; a switch cannot have a
// case for both names of a pair.
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9

// PeekMessage
#define PM_NOREMOVE 0x0000
// PM_NOREMOVE is 0, so peeking without this bit leaves the message in the queue and the next call
// can find it again.
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

// Mouse key state in wParam
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010

// GetSystemMetrics
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYKANJIWINDOW 18
#define SM_MOUSEPRESENT 19
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_DEBUG 22
#define SM_SWAPBUTTON 23
// The numbers are part of the interface and jump from 23 to 28; a table indexed by them needs 36
// entries with a hole at 24 to 27.
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXMINTRACK 34
#define SM_CYMINTRACK 35

// Virtual keys
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_CANCEL 0x03
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_CLEAR 0x0C
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
// The Alt key.
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SELECT 0x29
#define VK_PRINT 0x2A
#define VK_EXECUTE 0x2B
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_HELP 0x2F
#define VK_NUMPAD0 0x60
// The digits between follow in order: VK_NUMPAD0 + 5 is the 5 on the keypad. Letter and digit keys
// of the main block have no names here, as their codes are the ASCII codes of 'A' to 'Z' and '0'
// to '9'.
#define VK_NUMPAD9 0x69
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SEPARATOR 0x6C
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_F2 0x71
#define VK_F3 0x72
#define VK_F4 0x73
#define VK_F5 0x74
#define VK_F6 0x75
#define VK_F7 0x76
#define VK_F8 0x77
#define VK_F9 0x78
// Arrives as WM_SYSKEYDOWN even without Alt, because it activates the menu bar.
#define VK_F10 0x79
#define VK_F11 0x7A
#define VK_F12 0x7B
#define VK_NUMLOCK 0x90

// Cursors and icons
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_UPARROW MAKEINTRESOURCE(32516)
#define IDC_SIZE MAKEINTRESOURCE(32640)
#define IDC_ICON MAKEINTRESOURCE(32641)
// Same number as IDC_ARROW. Icons and cursors are separate resource types, so LoadIcon or
// LoadCursor settles which is meant; both take a null instance for these predefined ones.
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)

// Stock objects
#define WHITE_BRUSH 0
// Brushes, pens and fonts share one numbering for GetStockObject. Stock objects belong to the
// system and need no DeleteObject.
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define SYSTEM_FIXED_FONT 16

// Background modes
#define TRANSPARENT 1
#define OPAQUE 2

// Raster operations
#define SRCCOPY 0x00CC0020L
// Bits 16 to 23 are the truth table of the operation, with pattern 0xF0, source 0xCC and
// destination 0xAA. SRCPAINT is 0xCC | 0xAA = 0xEE, SRCAND 0xCC & 0xAA = 0x88 and SRCINVERT 0xCC ^
// 0xAA = 0x66.
#define SRCPAINT 0x00EE0086L
#define SRCAND 0x008800C6L
#define SRCINVERT 0x00660046L
// This and the operations after it do not involve a source, which makes them suitable for PatBlt.
#define PATCOPY 0x00F00021L
#define PATINVERT 0x005A0049L
#define DSTINVERT 0x00550009L
#define BLACKNESS 0x00000042L
#define WHITENESS 0x00FF0062L

// System colours
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12

// MessageBox
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
#define MB_ICONHAND 0x0010
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
// The button sets and icons are numbers within a nibble, so mask before comparing:
// MB_ICONEXCLAMATION (0x30) contains the bits of both MB_ICONHAND and MB_ICONQUESTION.
#define MB_TYPEMASK 0x000F
#define MB_ICONMASK 0x00F0

// Dialog codes and messages
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)

// Button messages and notifications
#define BM_GETCHECK (WM_USER + 0)
#define BM_SETCHECK (WM_USER + 1)
#define BM_GETSTATE (WM_USER + 2)
#define BM_SETSTATE (WM_USER + 3)
#define BM_SETSTYLE (WM_USER + 4)
#define BN_CLICKED 0
#define BN_PAINT 1
#define BN_HILITE 2
#define BN_UNHILITE 3
#define BN_DISABLE 4
#define BN_DOUBLECLICKED 5

// Edit messages and notifications
#define EM_GETSEL (WM_USER + 0)
// The range travels in lParam, start in the low word and end in the high word; MAKELONG(0, 32767)
// selects the whole of a shorter text.
#define EM_SETSEL (WM_USER + 1)
#define EM_GETRECT (WM_USER + 2)
#define EM_SETRECT (WM_USER + 3)
#define EM_SETRECTNP (WM_USER + 4)
#define EM_SCROLL (WM_USER + 5)
#define EM_LINESCROLL (WM_USER + 6)
#define EM_GETMODIFY (WM_USER + 8)
#define EM_SETMODIFY (WM_USER + 9)
#define EM_GETLINECOUNT (WM_USER + 10)
#define EM_LINEINDEX (WM_USER + 11)
#define EM_SETHANDLE (WM_USER + 12)
#define EM_GETHANDLE (WM_USER + 13)
#define EM_GETTHUMB (WM_USER + 14)
#define EM_LINELENGTH (WM_USER + 17)
#define EM_REPLACESEL (WM_USER + 18)
#define EM_SETFONT (WM_USER + 19)
// The first WORD of the buffer must hold its size before the call, and the copied line gets no
// terminating NUL; the result is its length.
#define EM_GETLINE (WM_USER + 20)
#define EM_LIMITTEXT (WM_USER + 21)
#define EM_CANUNDO (WM_USER + 22)
#define EM_UNDO (WM_USER + 23)
#define EM_FMTLINES (WM_USER + 24)
#define EM_LINEFROMCHAR (WM_USER + 25)
#define EM_SETWORDBREAK (WM_USER + 26)
#define EM_GETFIRSTVISIBLELINE (WM_USER + 30)
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501
#define EN_HSCROLL 0x0601
#define EN_VSCROLL 0x0602

// Scroll bars
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3
// A new numbering starts here: the values above choose a bar, while these are the requests in
// wParam of WM_HSCROLL and WM_VSCROLL.
#define SB_LINEUP 0
#define SB_LINEDOWN 1
#define SB_PAGEUP 2
#define SB_PAGEDOWN 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_BOTTOM 7
#define SB_ENDSCROLL 8

// OpenFile
#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
// The sharing modes are numbers in one nibble: 0x0030 is a mode of its own and not two flags.
// Compare under the mask 0x0070.
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
#define OF_PARSE 0x0100
#define OF_DELETE 0x0200
#define OF_VERIFY 0x0400
#define OF_CANCEL 0x0800
#define OF_CREATE 0x1000
#define OF_PROMPT 0x2000
#define OF_EXIST 0x4000
#define OF_REOPEN 0x8000
#define HFILE_ERROR (-1)

// Global and local memory
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_DDESHARE 0x2000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_NOCOMPACT 0x0010
#define LMEM_NODISCARD 0x0020
#define LMEM_ZEROINIT 0x0040
#define LMEM_MODIFY 0x0080
// Not the value of GMEM_DISCARDABLE, although the other LMEM_ flags match their GMEM_ namesakes,
// so keep the two sets apart.
#define LMEM_DISCARDABLE 0x0F00
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)

// Serial
#define NOPARITY 0
#define ODDPARITY 1
#define EVENPARITY 2
#define MARKPARITY 3
#define SPACEPARITY 4
#define ONESTOPBIT 0
#define ONE5STOPBITS 1
#define TWOSTOPBITS 2
#define IE_BADID (-1)
// The IE_ codes are negative results of a call, one at a time, whereas the CE_ codes below are
// bits that may occur together.
#define IE_OPEN (-2)
#define IE_NOPEN (-3)
#define IE_MEMORY (-4)
#define IE_DEFAULT (-5)
#define IE_HARDWARE (-10)
#define IE_BYTESIZE (-11)
#define IE_BAUDRATE (-12)
#define CE_RXOVER 0x0001
#define CE_OVERRUN 0x0002
#define CE_RXPARITY 0x0004
#define CE_FRAME 0x0008
#define CE_BREAK 0x0010
#define CE_TXFULL 0x0100
#define CE_MODE 0x8000

// ---------------------------------------------------------------------------
// Functions
// ---------------------------------------------------------------------------

// The program provides WinMain; the platform calls it.
int PASCAL WinMain(HANDLE hInstance, HANDLE hPrevInstance, LPSTR lpszCmdLine,
                   int nCmdShow);

// USER: windows and classes
BOOL RegisterClass(const WNDCLASS* lpWndClass);
BOOL UnregisterClass(LPCSTR lpClassName, HANDLE hInstance);
// CW_USEDEFAULT is 32768 here, as int has 32 bits, and not the negative number it was with 16;
// compare with the macro. For a child window hMenu carries the control id instead of a menu.
HWND CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x,
                  int y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                  HANDLE hInstance, LPVOID lpParam);
BOOL DestroyWindow(HWND hWnd);
// The result says whether the window was visible before, not whether the call succeeded.
BOOL ShowWindow(HWND hWnd, int nCmdShow);
void UpdateWindow(HWND hWnd);
void MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight,
                BOOL bRepaint);
void SetWindowText(HWND hWnd, LPCSTR lpString);
int GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount);
int GetWindowTextLength(HWND hWnd);
BOOL IsWindow(HWND hWnd);
BOOL IsWindowVisible(HWND hWnd);
BOOL IsWindowEnabled(HWND hWnd);
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL IsIconic(HWND hWnd);
BOOL IsZoomed(HWND hWnd);
BOOL IsChild(HWND hWndParent, HWND hWnd);
HWND GetParent(HWND hWnd);
void GetClientRect(HWND hWnd, LPRECT lpRect);
void GetWindowRect(HWND hWnd, LPRECT lpRect);
void ClientToScreen(HWND hWnd, LPPOINT lpPoint);
void ScreenToClient(HWND hWnd, LPPOINT lpPoint);
HWND WindowFromPoint(POINT pt);
HWND GetWindow(HWND hWnd, WORD wCmd);
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5
HWND GetDesktopWindow(void);
HWND FindWindow(LPCSTR lpClassName, LPCSTR lpWindowName);
void BringWindowToTop(HWND hWnd);
int GetClassName(HWND hWnd, LPSTR lpClassName, int nMaxCount);
WORD GetWindowWord(HWND hWnd, int nIndex);
LONG GetWindowLong(HWND hWnd, int nIndex);
LONG SetWindowLong(HWND hWnd, int nIndex, LONG dwNewLong);
// Negative, so as not to clash with offsets into the extra bytes. With 64-bit pointers a LONG
// cannot in general hold a procedure's address, so a plain cast between the two loses bits.
#define GWL_WNDPROC (-4)
#define GWW_HINSTANCE (-6)
#define GWW_HWNDPARENT (-8)
#define GWW_ID (-12)
#define GWL_STYLE (-16)
int GetSystemMetrics(int nIndex);
DWORD GetSysColor(int nIndex);
HCURSOR LoadCursor(HANDLE hInstance, LPCSTR lpCursorName);
HICON LoadIcon(HANDLE hInstance, LPCSTR lpIconName);
HCURSOR SetCursor(HCURSOR hCursor);
BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon);
void MessageBeep(WORD wType);

// USER: messages
LONG SendMessage(HWND hWnd, unsigned wMsg, WORD wParam, LONG lParam);
BOOL PostMessage(HWND hWnd, unsigned wMsg, WORD wParam, LONG lParam);
void PostQuitMessage(int nExitCode);
// Returns 0 for WM_QUIT and nonzero otherwise. In the loop TranslateMessage comes before
// DispatchMessage, since it derives WM_CHAR from the key messages.
BOOL GetMessage(LPMSG lpMsg, HWND hWnd, unsigned wMsgFilterMin,
                unsigned wMsgFilterMax);
BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, unsigned wMsgFilterMin,
                 unsigned wMsgFilterMax, WORD wRemoveMsg);
BOOL TranslateMessage(const MSG* lpMsg);
LONG DispatchMessage(const MSG* lpMsg);
LONG DefWindowProc(HWND hWnd, unsigned wMsg, WORD wParam, LONG lParam);
LONG CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, unsigned wMsg,
                    WORD wParam, LONG lParam);
DWORD GetMessageTime(void);
// Milliseconds in 32 bits wrap after about 49.7 days. Compare times by unsigned subtraction: from
// 0xFFFFFFF0 to 0x10 gives 32.
DWORD GetTickCount(void);
BOOL InSendMessage(void);

// USER: painting
void InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
void ValidateRect(HWND hWnd, const RECT* lpRect);
BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
// Pair with EndPaint, within WM_PAINT; a context from GetDC goes back through ReleaseDC instead.
HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
void EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
HDC GetDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hDC);
int FillRect(HDC hDC, const RECT* lpRect, HBRUSH hBrush);
int FrameRect(HDC hDC, const RECT* lpRect, HBRUSH hBrush);
void InvertRect(HDC hDC, const RECT* lpRect);
int DrawText(HDC hDC, LPCSTR lpString, int nCount, LPRECT lpRect, WORD wFormat);
#define DT_TOP 0x0000
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_EXPANDTABS 0x0040
#define DT_NOCLIP 0x0100
// Measures the text and adjusts the rectangle without drawing.
#define DT_CALCRECT 0x0400
#define DT_NOPREFIX 0x0800
void SetRect(LPRECT lpRect, int left, int top, int right, int bottom);
void SetRectEmpty(LPRECT lpRect);
void OffsetRect(LPRECT lpRect, int dx, int dy);
// Moves all four sides, so dx = 2 makes the rectangle 4 wider; negative values shrink it.
void InflateRect(LPRECT lpRect, int dx, int dy);
BOOL IntersectRect(LPRECT lpDest, const RECT* lpSrc1, const RECT* lpSrc2);
void UnionRect(LPRECT lpDest, const RECT* lpSrc1, const RECT* lpSrc2);
BOOL IsRectEmpty(const RECT* lpRect);
BOOL PtInRect(const RECT* lpRect, POINT pt);
void CopyRect(LPRECT lpDest, const RECT* lpSrc);
BOOL EqualRect(const RECT* lpRect1, const RECT* lpRect2);
void ScrollWindow(HWND hWnd, int dx, int dy, const RECT* lpRect,
                  const RECT* lpClipRect);

// USER: timers, caret, focus, input
WORD SetTimer(HWND hWnd, int nIDEvent, WORD wElapse, TIMERPROC lpTimerFunc);
BOOL KillTimer(HWND hWnd, int nIDEvent);
// Programs share one caret, so create it on WM_SETFOCUS and destroy it on WM_KILLFOCUS. It starts
// hidden until ShowCaret.
void CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight);
void DestroyCaret(void);
void SetCaretPos(int x, int y);
void GetCaretPos(LPPOINT lpPoint);
void ShowCaret(HWND hWnd);
void HideCaret(HWND hWnd);
void SetCaretBlinkTime(WORD wMSeconds);
WORD GetCaretBlinkTime(void);
HWND SetFocus(HWND hWnd);
HWND GetFocus(void);
HWND SetActiveWindow(HWND hWnd);
HWND GetActiveWindow(void);
HWND SetCapture(HWND hWnd);
void ReleaseCapture(void);
HWND GetCapture(void);
int GetKeyState(int nVirtKey);
void GetCursorPos(LPPOINT lpPoint);
void SetCursorPos(int x, int y);

// USER: scroll bars
int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw);
int GetScrollPos(HWND hWnd, int nBar);
void SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos,
                    BOOL bRedraw);
void GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos);

// USER: the clipboard
#define CF_TEXT 1
BOOL OpenClipboard(HWND hWnd);
BOOL CloseClipboard(void);
BOOL EmptyClipboard(void);
// The clipboard takes over the memory, so the caller must not free it afterwards. The usual order
// is OpenClipboard, EmptyClipboard, this call, CloseClipboard.
HANDLE SetClipboardData(WORD wFormat, HANDLE hMem);
HANDLE GetClipboardData(WORD wFormat);
BOOL IsClipboardFormatAvailable(WORD wFormat);

// USER: menus
HMENU LoadMenu(HANDLE hInstance, LPCSTR lpMenuName);
HMENU CreateMenu(void);
HMENU CreatePopupMenu(void);
BOOL DestroyMenu(HMENU hMenu);
HMENU GetMenu(HWND hWnd);
BOOL SetMenu(HWND hWnd, HMENU hMenu);
HMENU GetSystemMenu(HWND hWnd, BOOL bRevert);
HMENU GetSubMenu(HMENU hMenu, int nPos);
BOOL ChangeMenu(HMENU hMenu, WORD wIDChangeItem, LPCSTR lpNewItem,
                WORD wIDNewItem, WORD wFlags);
BOOL AppendMenu(HMENU hMenu, WORD wFlags, WORD wIDNewItem, LPCSTR lpNewItem);
BOOL InsertMenu(HMENU hMenu, WORD nPosition, WORD wFlags, WORD wIDNewItem,
                LPCSTR lpNewItem);
BOOL DeleteMenu(HMENU hMenu, WORD nPosition, WORD wFlags);
BOOL CheckMenuItem(HMENU hMenu, WORD wIDCheckItem, WORD wCheck);
BOOL EnableMenuItem(HMENU hMenu, WORD wIDEnableItem, WORD wEnable);
WORD GetMenuState(HMENU hMenu, WORD wId, WORD wFlags);
int GetMenuString(HMENU hMenu, WORD wIDItem, LPSTR lpString, int nMaxCount,
                  WORD wFlag);
int GetMenuItemCount(HMENU hMenu);
WORD GetMenuItemID(HMENU hMenu, int nPos);
void DrawMenuBar(HWND hWnd);

// USER: dialogs and controls
FARPROC MakeProcInstance(FARPROC lpProc, HANDLE hInstance);
void FreeProcInstance(FARPROC lpProc);
int DialogBox(HANDLE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
              FARPROC lpDialogFunc);
void EndDialog(HWND hDlg, int nResult);
// When this returns nonzero the message has been dealt with and must not go through
// TranslateMessage and DispatchMessage as well.
BOOL IsDialogMessage(HWND hDlg, LPMSG lpMsg);
LONG DefDlgProc(HWND hDlg, unsigned wMsg, WORD wParam, LONG lParam);
HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
int GetDlgCtrlID(HWND hWnd);
void SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCSTR lpString);
int GetDlgItemText(HWND hDlg, int nIDDlgItem, LPSTR lpString, int nMaxCount);
void SetDlgItemInt(HWND hDlg, int nIDDlgItem, WORD wValue, BOOL bSigned);
// A 0 may be a real zero or a failure, which *lpTranslated tells apart. A signed result needs a
// cast to short: -1 comes back as 65535.
WORD GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned);
LONG SendDlgItemMessage(HWND hDlg, int nIDDlgItem, unsigned wMsg, WORD wParam,
                        LONG lParam);
void CheckDlgButton(HWND hDlg, int nIDButton, WORD wCheck);
void CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton,
                      int nIDCheckButton);
WORD IsDlgButtonChecked(HWND hDlg, int nIDButton);
HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
void MapDialogRect(HWND hDlg, LPRECT lpRect);
int MessageBox(HWND hWndParent, LPCSTR lpText, LPCSTR lpCaption, WORD wType);

// GDI
BOOL TextOut(HDC hDC, int x, int y, LPCSTR lpString, int nCount);
// Width in the low word, height in the high: ten characters of an 8x16 font give 0x00100050.
DWORD GetTextExtent(HDC hDC, LPCSTR lpString, int nCount);
DWORD SetTextColor(HDC hDC, DWORD crColor);
DWORD SetBkColor(HDC hDC, DWORD crColor);
DWORD GetTextColor(HDC hDC);
DWORD GetBkColor(HDC hDC);
int SetBkMode(HDC hDC, int nBkMode);
int GetBkMode(HDC hDC);
BOOL GetTextMetrics(HDC hDC, LPTEXTMETRIC lpMetrics);
HBITMAP CreateBitmap(int nWidth, int nHeight, BYTE nPlanes, BYTE nBitCount,
                     const void* lpBits);
HBITMAP CreateCompatibleBitmap(HDC hDC, int nWidth, int nHeight);
LONG GetBitmapBits(HBITMAP hBitmap, LONG dwCount, LPSTR lpBits);
int GetObject(HANDLE hObject, int nCount, LPVOID lpObject);
HDC CreateCompatibleDC(HDC hDC);
BOOL DeleteDC(HDC hDC);
// Returns the object that was selected before. Keep it and select it back before deleting the new
// one, as an object must not be deleted while a context uses it.
HANDLE SelectObject(HDC hDC, HANDLE hObject);
BOOL DeleteObject(HANDLE hObject);
HANDLE GetStockObject(int nIndex);
HBRUSH CreateSolidBrush(DWORD crColor);
HPEN CreatePen(int nPenStyle, int nWidth, DWORD crColor);
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_NULL 5
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
// Not a value RGB can produce, since RGB leaves the top byte 0.
#define CLR_INVALID 0xFFFFFFFF
BOOL PatBlt(HDC hDC, int x, int y, int nWidth, int nHeight, DWORD dwRop);
BOOL BitBlt(HDC hDestDC, int x, int y, int nWidth, int nHeight, HDC hSrcDC,
            int xSrc, int ySrc, DWORD dwRop);
DWORD MoveTo(HDC hDC, int x, int y);
// Draws up to but not including the end point, which becomes the new current position.
BOOL LineTo(HDC hDC, int x, int y);
BOOL Rectangle(HDC hDC, int x1, int y1, int x2, int y2);
DWORD SetPixel(HDC hDC, int x, int y, DWORD crColor);
DWORD GetPixel(HDC hDC, int x, int y);
int SaveDC(HDC hDC);
BOOL RestoreDC(HDC hDC, int nSavedDC);

// KERNEL
int OpenFile(LPCSTR lpFileName, LPOFSTRUCT lpReOpenBuff, WORD wStyle);
int _lopen(LPCSTR lpPathName, int iReadWrite);
// The unsigned 16-bit result can never compare equal to HFILE_ERROR, which is -1 as an int.
WORD _lread(int hFile, LPSTR lpBuffer, WORD wBytes);
WORD _lwrite(int hFile, LPCSTR lpBuffer, WORD wBytes);
LONG _llseek(int hFile, LONG lOffset, int iOrigin);
int _lclose(int hFile);
HANDLE GlobalAlloc(WORD wFlags, DWORD dwBytes);
LPSTR GlobalLock(HANDLE hMem);
BOOL GlobalUnlock(HANDLE hMem);
HANDLE GlobalFree(HANDLE hMem);
DWORD GlobalSize(HANDLE hMem);
// The size is a WORD, so a request above 65535 is cut; GlobalAlloc takes 32 bits.
HANDLE LocalAlloc(WORD wFlags, WORD wBytes);
PSTR LocalLock(HANDLE hMem);
BOOL LocalUnlock(HANDLE hMem);
HANDLE LocalFree(HANDLE hMem);
WORD LocalSize(HANDLE hMem);
int lstrlen(LPCSTR lpString);
// Neither this nor lstrcat is given the size of the destination; the caller has to ensure room for
// the text and its NUL.
LPSTR lstrcpy(LPSTR lpString1, LPCSTR lpString2);
LPSTR lstrcat(LPSTR lpString1, LPCSTR lpString2);
int lstrcmp(LPCSTR lpString1, LPCSTR lpString2);
int lstrcmpi(LPCSTR lpString1, LPCSTR lpString2);

// Serial communications
int OpenComm(LPCSTR lpComName, WORD wInQueue, WORD wOutQueue);
// Fills in the block from a definition string; the line itself changes when the block is passed to
// SetCommState.
int BuildCommDCB(LPCSTR lpDef, LPDCB lpDCB);
int SetCommState(const DCB* lpDCB);
int GetCommState(int nCid, LPDCB lpDCB);
int ReadComm(int nCid, LPSTR lpBuf, int nSize);
int WriteComm(int nCid, LPCSTR lpBuf, int nSize);
// The break lasts until ClearCommBreak.
int SetCommBreak(int nCid);
int ClearCommBreak(int nCid);
int CloseComm(int nCid);
int GetCommError(int nCid, LPCOMSTAT lpStat);
// Queue 0 is the transmit queue and 1 the receive queue.
int FlushComm(int nCid, int nQueue);

#endif  // RC_INVOKED
