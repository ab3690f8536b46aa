// The item's images: the header strip, the scroll arrows, the status icons
// (plain, white, or recoloured to a line's colour) and the more-items mark.
// The header images and the plain and white lists live from window
// initialisation to destruction; the coloured lists are rebuilt from the
// current colours on every layout pass. Every Draw call tolerates absent
// lists (it draws nothing). Window thread only.
#pragma once

#include "platform/types.h"

// Status icons: indexes into the 13-icon strips.
enum StatusIcon : int {
    kIconStartsArrow = 0,
    kIconWholeDayArrow = 1,
    kIconEndsArrow = 2,
    kIconAllDay = 3,
    kIconRecurring = 4,
    kIconHighImportance = 5,
    kIconLowImportance = 6,
    kIconHouse = 7,
    kIconHead = 8,
    kIconPrivate = 9,
    kIconPage = 10,
    kIconReminder = 11,
    kIconOverdue = 12,
    kStatusIconCount = 13,
};

// Icon styles: which line colour a recoloured icon takes.
enum IconStyle : int {
    kStyleAppointment = 0,   // colour 12
    kStyleAllDay = 1,        // colour 13
    kStyleDatedTask = 2,     // colour 14
    kStyleUndatedTask = 3,   // colour 16
    kStyleOverdueTask = 4,   // colour 23
    kIconStyleCount = 5,
};

// Header strip images.
enum HeaderImage : int {
    kHeaderLogo = 0,
    kHeaderNewAppointment = 1,
    kHeaderNewTask = 2,
    kHeaderToday = 3,
    kHeaderPreviousDay = 4,
    kHeaderNextDay = 5,
    kHeaderFilterOff = 14,
    kHeaderFilterOn = 15,
};

inline constexpr int kStatusIconWidth = 9;
inline constexpr int kStatusIconHeight = 12;
inline constexpr int kMoreItemsSize = 8;
inline constexpr int kScrollArrowSize = 16;

// Header strip (bitmap 138) and the two pairs of scroll arrow icons.
void LoadHeaderImages();
void FreeHeaderImages();
// Null when not loaded.
HIMAGELIST HeaderImageList();

enum class ScrollArrow { UpEnabled, UpDisabled, DownEnabled, DownDisabled };
// Null when not loaded.
HICON ScrollArrowIcon(ScrollArrow arrow);

// Plain and white status strips and the white more-items mark; a second call
// frees and re-creates them.
void CreateStatusIconLists();
void FreeStatusIconLists();

// The five coloured status lists and the coloured more-items list, from the
// current colours; a layout pass remakes them when the colours changed.
void RebuildColouredIconLists(HDC compatibleDc);
void FreeColouredIconLists();

// Draws status icon `icon` (0..12) in icon style `style` (0..4) at (x, y);
// returns the horizontal advance in pixels (also while the lists are absent),
// 0 for an icon or style outside the tables.
int DrawStatusIcon(int icon, int style, HDC dc, int x, int y);
// Day type 0 today, 1 weekend, 2 weekday.
void DrawMoreItemsIcon(int dayType, HDC dc, int x, int y);
