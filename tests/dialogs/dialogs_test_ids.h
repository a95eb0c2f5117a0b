// Control ids of the test dialogs.
#pragma once

#define ID_COM1 300
#define ID_COM2 301
#define ID_EVEN7 302
#define ID_NONE8 303
#define ID_SPEED 304

#define ID_RED 400
#define ID_GREEN 401
#define ID_BLUE 402
#define ID_SMALL 410
#define ID_LARGE 411
#define ID_BOLD 420
#define ID_PLAIN 421
#define ID_COUNT 430
#define ID_DONE 440
