// The ical library's table, handed to the store when it loads the library.
#include "pim/store/ical_side.h"

extern "C" const pim::IcalSide* daybrite_pim_ical_side() {
    using namespace pim::ical;
    static const pim::IcalSide side{ExpandOccurrences, SeriesLastEnd,  IsValidRrule,      ImportFiles,
                                    ExportCalendar,    ExportContacts, SyncFolders,       WatchAndSync,
                                    DefinedZoneOffset, FoldCase,       CollatesBefore};
    return &side;
}
