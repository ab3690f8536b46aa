/*
 * Keeps a single process-wide drawing record: an on flag, an optional DC filter and a growing list
 * of GdiRecord. StartGdiRecording clears the list, sets the filter and turns the flag on; a
 * drawing call checks ShouldRecord, builds its entry with MakeRecord (plus SetRecordRect or
 * points), then appends it with AddRecord. StopGdiRecording turns the flag off and hands the list
 * to the caller, and PeekGdiRecording returns a copy while recording goes on. Start, Stop and Peek
 * take the GDI lock; AddRecord takes none of its own, and DrawIconEx calls it with that lock held.
 */
#include "gdi/record.h"

#include <atomic>

#include "gdi/gdi_lock.h"
#include "gdi/rect_math.h"

namespace gdi {
namespace {

struct Recorder {
    // The flag is atomic so ShouldRecord and IsGdiRecording can read it without taking the GDI
    // lock.
    std::atomic<bool> on{false};
    HDC onlyDc = nullptr;
    std::vector<GdiRecord> records;
};

Recorder& State() {
    // Created once with new and never deleted, so the recorder still exists while static objects
    // are being destroyed.
    static auto* recorder = new Recorder;
    return *recorder;
}

}  // namespace

bool ShouldRecord(HDC dc) {
    Recorder& recorder = State();
    if (!recorder.on.load(std::memory_order_relaxed)) return false;
    // A null filter records every DC; otherwise only calls on that one DC are recorded.
    return !recorder.onlyDc || recorder.onlyDc == dc;
}

GdiRecord MakeRecord(const char* call, const DcObject& dc) {
    GdiRecord record;
    record.call = call;
    record.dc = dc.self;
    record.window = dc.window;
    // Only memory DCs have a selected bitmap worth recording.
    if (dc.kind == DcKind::Memory) record.bitmap = dc.state.bitmap;
    const DcState& state = dc.state;
    // A missing or null pen or brush leaves that colour field at its default.
    if (state.penObject && !state.penObject->IsNull()) record.penColor = state.penObject->color;
    if (state.brushObject && !state.brushObject->IsNull()) record.brushColor = state.brushObject->color;
    record.textColor = state.textColor;
    record.bkColor = state.bkColor;
    record.bkMode = state.bkMode;
    if (state.fontObject) {
        const LOGFONTW& lf = state.fontObject->logFont();
        record.font.face = state.fontObject->requestedFace();
        record.font.resolvedFace = state.fontObject->family();
        record.font.height = lf.lfHeight;
        record.font.weight = lf.lfWeight;
        record.font.italic = lf.lfItalic != 0;
        record.font.underline = lf.lfUnderline != 0;
        record.font.strikeOut = lf.lfStrikeOut != 0;
    }
    return record;
}

void SetRecordRect(GdiRecord& record, const DcObject& dc, const RECT& logical) {
    const POINT origin = dc.Origin();
    record.rect = logical;
    // The device rectangle is the logical one shifted by the DC origin, the same mapping
    // Canvas::ToDevice uses.
    record.deviceRect = Offset(logical, origin.x, origin.y);
}

void AddRecord(GdiRecord record) { State().records.push_back(std::move(record)); }

void RecordBrushCall(HDC handle, const DcObject& dc, const char* call, const RECT& logical, COLORREF brushColor) {
    if (!ShouldRecord(handle)) return;
    GdiRecord record = MakeRecord(call, dc);
    SetRecordRect(record, dc, logical);
    record.brushColor = brushColor;
    AddRecord(std::move(record));
}

void RecordPointsCall(HDC handle, const DcObject& dc, const char* call, const POINT* points, int count) {
    if (!ShouldRecord(handle)) return;
    GdiRecord record = MakeRecord(call, dc);
    record.points.assign(points, points + count);
    AddRecord(std::move(record));
}

}  // namespace gdi

using namespace gdi;

void StartGdiRecording(HDC onlyDc) {
    GdiGuard guard(GdiMutex());
    Recorder& recorder = State();
    // Clearing first means a new recording holds only calls made after this start.
    recorder.records.clear();
    recorder.onlyDc = onlyDc;
    recorder.on = true;
}

std::vector<GdiRecord> StopGdiRecording() {
    GdiGuard guard(GdiMutex());
    Recorder& recorder = State();
    recorder.on = false;
    recorder.onlyDc = nullptr;
    // The list is moved out and then cleared, so the recorder is left with an empty list ready for
    // the next start.
    std::vector<GdiRecord> records = std::move(recorder.records);
    recorder.records.clear();
    return records;
}

std::vector<GdiRecord> PeekGdiRecording() {
    GdiGuard guard(GdiMutex());
    // A copy is returned, so the caller's list does not change as recording continues.
    return State().records;
}

bool IsGdiRecording() { return State().on.load(std::memory_order_relaxed); }
