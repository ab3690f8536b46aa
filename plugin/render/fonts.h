// The fonts all painting shares: eleven "Tahoma" fonts chosen by size class
// and style, created once per item window, plus the header date font that
// lives for the whole process.
#pragma once

#include "platform/types.h"

// Creates the eleven fonts; a second call without DeleteFonts does nothing.
void CreateFonts();
// Deletes the eleven fonts and allows CreateFonts again.
void DeleteFonts();

// Size class 0..5 and style 0..4; out-of-range values fall back as the table
// of the layout describes. Null before CreateFonts.
HFONT GetFont(int sizeClass, int style);

// 13 pixels, bold; created on first use, never deleted.
HFONT GetHeaderFont();
