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

}  // namespace gdi
