// Command and control ids shared by the resource script and the program.
#pragma once

// System menu
#define IDM_ABOUT 100

// "ConfMenu"
#define IDM_ENTERSUB 101
#define IDM_INDEX 102
#define IDM_LEAVESUB 103
#define IDM_EXIT 104
#define IDM_VIEW 110
#define IDM_APPEND 111
#define IDM_EDIT 112
#define IDM_EXCLUDE 113
#define IDM_DELETE 114
#define IDM_NEWITEM 115
#define IDM_SELECTALL 120
#define IDM_CLEARALL 121
#define IDM_VIEWNEW 122
#define IDM_VIEWFULL 123
#define IDM_SESSION 130
#define IDM_COMMOPTIONS 131

// "ViewMenu"
#define IDM_ITEMAPPEND 201
#define IDM_ITEMEDIT 202
#define IDM_ITEMFORGET 203
#define IDM_ITEMCREATE 204
#define IDM_NEXTITEM 205
#define IDM_ITEMEXIT 206

// "Zov1Comm": the radio button ids are also the stored port and parity
#define IDD_COM1 300
#define IDD_COM2 301
#define IDD_EVEN7 302
#define IDD_NONE8 303
#define IDD_SPEED 304
