// The drawing record behind StartGdiRecording (screen.h). Drawing calls ask
// ShouldRecord first, so building a record costs nothing while it is off.
#pragma once

#include "gdi/dc.h"
#include "platform/screen.h"

namespace gdi {

bool ShouldRecord(HDC dc);
// A record of `call` on `dc` with the DC's colours, pen, brush and font.
GdiRecord MakeRecord(const char* call, const DcObject& dc);
// Sets rect and its device form.
void SetRecordRect(GdiRecord& record, const DcObject& dc, const RECT& logical);
void AddRecord(GdiRecord record);
// Records a call that paints `logical` with a brush (CLR_INVALID for the null brush).
void RecordBrushCall(HDC handle, const DcObject& dc, const char* call, const RECT& logical, COLORREF brushColor);
// Records a call that takes a list of points.
void RecordPointsCall(HDC handle, const DcObject& dc, const char* call, const POINT* points, int count);

}  // namespace gdi
