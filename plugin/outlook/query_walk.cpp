/*
 * Shared steps of the folder walks. RestrictedView sorts the folder's full collection and turns on
 * recurrence expansion before restricting it, then sorts the restricted result as well. The first
 * collection is released when its ComPtr leaves scope. The pause reads the shared loader delay,
 * and the stop test reads the shared loader flags.
 */
#include "plugin/outlook/query_walk.h"

#include "platform/kernel.h"
#include "plugin/outlook/loader_control.h"

ComPtr<IPOutlookItemCollection> RestrictedView(IFolder* folder, const WCHAR* sortProperty,
                                               const WCHAR* restriction) {
    ComPtr<IPOutlookItemCollection> all;
    if (!folder || FAILED(folder->get_Items(all.Out())) || !all) return {};
    if (FAILED(all->Sort(sortProperty, VARIANT_FALSE)) || FAILED(all->put_IncludeRecurrences(VARIANT_TRUE)))
        return {};
    ComPtr<IPOutlookItemCollection> restricted;
    if (FAILED(all->Restrict(restriction, restricted.Out())) || !restricted) return {};
    if (FAILED(restricted->Sort(sortProperty, VARIANT_FALSE))) return {};
    return restricted;
}

bool DateToSystemTime(DATE date, SYSTEMTIME* out) {
    UDATE converted = {};
    // On failure `out` is left unwritten.
    if (FAILED(VarUdateFromDate(date, 0, &converted))) return false;
    *out = converted.st;
    return true;
}

void PauseBetweenItems() { PauseUnlessStopping(LoaderDelay()); }

bool LoadShouldStop() { return loaderFlags.loadAbort.load() || loaderFlags.shutdownRequested.load(); }
