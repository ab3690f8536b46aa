// The component structure of an iCalendar text, checked before libical sees
// it: BEGIN/END pairs match, every line is "name[;params]:value", nothing
// stands outside a VCALENDAR but bare items (VEVENT, VTODO, VTIMEZONE), which
// are read as one more calendar. Each block keeps its lines and line numbers, so
// a later problem can name the line it comes from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pim/import/content_lines.h"
#include "pim/importer.h"

namespace pim {

struct IcsBlock {
    std::string name;  // "VEVENT", upper case
    int beginLine = 0;
    std::vector<ContentLine> lines;  // own properties, in order
    std::vector<IcsBlock> children;

    // The block as iCalendar text, children included.
    std::string Text() const;
    // The first own line of that property, or nullptr.
    const ContentLine* Find(std::string_view propertyName) const;
    // The line of `propertyName` in this block or its children; beginLine when absent.
    int LineOf(std::string_view propertyName) const;
};

// The top-level VCALENDAR blocks; problems go to `errors`.
std::vector<IcsBlock> ReadIcsBlocks(std::string_view text, const std::string& file,
                                    std::vector<ImportDiagnostic>& errors);

}  // namespace pim
