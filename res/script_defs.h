#pragma once
// Values the resource scripts need that the platform headers do not give them.

// Predefined control classes, which dialog templates name by ordinal.
#define CLASS_BUTTON 0x0080
#define CLASS_STATIC 0x0082
#define CLASS_LISTBOX 0x0083

// Dialog initialisation data (control settings applied when a template initialises).
#define RT_DLGINIT 240

// The framework's control-initialisation message.
#define WM_MFC_INITCTRL 0x037C

// Dialog fonts: weight and character set (the GDI header is not read by resource compilers).
#define FONT_WEIGHT_DEFAULT 0
#define FONT_WEIGHT_NORMAL 400
#define FONT_CHARSET_DEFAULT 1
#define FONT_CHARSET_SHIFTJIS 128
