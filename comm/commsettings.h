// The port settings: the settings string, the broken-down form that the
// Comm Options dialog works on, and applying them to the port.
#pragma once

#include <windows.h>

// A settings string has at most 39 characters.
constexpr int cchCommSettings = 40;
// The speed text has at most 5 digits, as many as the dialog keeps.
constexpr int cchSpeed = 6;

extern char szCommSettings[cchCommSettings];
extern WORD idPortButton;    // IDD_COM1 or IDD_COM2
extern WORD idParityButton;  // IDD_EVEN7 (7 bits, even) or IDD_NONE8
extern char szSpeed[cchSpeed];
extern DCB dcbComm;

// Upper-cases szSettings in place and breaks it down into the port and
// parity button ids and the speed text.  Returns the failure message, or
// NULL on success; what was stored before a failure stays stored.
const char* ParseCommSettings(char* szSettings, WORD* pidPort, WORD* pidParity,
                              char (&szSpeedOut)[cchSpeed]);

// Builds "COM1:2400,e,7" or "COM2:2400,n,8" from the broken-down form.
void FormatCommSettings(WORD idPort, WORD idParity, const char* szSpeedIn,
                        char (&szOut)[cchCommSettings]);

// Builds dcbComm from the string and applies it; on failure says so in a
// message box and keeps the port as it was.  Returns BuildCommDCB's value.
int ApplyCommSettings(const char* szSettings);

// Start-up: the default settings, the port opened and set.
void InitCommPort();
