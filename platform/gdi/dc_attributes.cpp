// Colours, background mode and text alignment of a DC.
#include "gdi/dc.h"
#include "gdi/gdi_lock.h"

using namespace gdi;

namespace {

// Under GdiMutex, stores value into the given DcState member and returns the old value; a bad
// handle returns failure and changes nothing.
template <class T, class Field>
T Exchange(HDC handle, Field DcState::*field, T value, T failure) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    if (!dc) return failure;
    T previous = dc->state.*field;
    dc->state.*field = value;
    return previous;
}

template <class T, class Field>
T Read(HDC handle, Field DcState::*field, T failure) {
    GdiGuard guard(GdiMutex());
    DcObject* dc = ResolveDc(handle);
    return dc ? dc->state.*field : failure;
}

}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF color) {
    // Only the low 24 bits are kept: 0x01FF0000 is stored as 0x00FF0000.
    return Exchange<COLORREF>(dc, &DcState::textColor, color & 0x00FFFFFF, CLR_INVALID);
}
COLORREF GetTextColor(HDC dc) { return Read<COLORREF>(dc, &DcState::textColor, CLR_INVALID); }
COLORREF SetBkColor(HDC dc, COLORREF color) {
    return Exchange<COLORREF>(dc, &DcState::bkColor, color & 0x00FFFFFF, CLR_INVALID);
}
COLORREF GetBkColor(HDC dc) { return Read<COLORREF>(dc, &DcState::bkColor, CLR_INVALID); }

int SetBkMode(HDC dc, int mode) {
    // A mode other than the two is rejected before the handle is looked up, so it returns 0 just
    // as a bad handle does.
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return Exchange<int>(dc, &DcState::bkMode, mode, 0);
}
int GetBkMode(HDC dc) { return Read<int>(dc, &DcState::bkMode, 0); }

// The alignment is stored as given; 0xFFFFFFFF signals a bad handle.
UINT SetTextAlign(HDC dc, UINT align) { return Exchange<UINT>(dc, &DcState::textAlign, align, 0xFFFFFFFF); }
