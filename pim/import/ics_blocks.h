// The component structure of an iCalendar text, checked line by line before
// libical sees a component: BEGIN/END pairs match, every line is
// "name[;params]:value", nothing stands outside a VCALENDAR but bare items
// (VEVENT, VTODO, VTIMEZONE), which are read as one more calendar. Each
// item is handed on as soon as its END is read, with its lines and line
// numbers, so a later problem can name the line it comes from and an import
// holds one item at a time.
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

// Receives the items of a calendar file in order.
class IcsItemHandler {
public:
    virtual ~IcsItemHandler() = default;
    // A component directly inside a VCALENDAR, or a bare one outside.
    virtual void OnItem(IcsBlock&& item) = 0;
    // A VCALENDAR closed (bare items: at the end of the file).
    virtual void OnCalendarEnd() = 0;
};

class IcsStructure {
public:
    IcsStructure(const std::string& file, std::vector<ImportDiagnostic>& errors, IcsItemHandler& handler)
        : file_(file), errors_(errors), handler_(handler), errorsBefore_(errors.size()) {}

    // False once the structure is broken past reading on (an END that
    // closes the wrong BEGIN); every problem goes to the errors.
    bool Feed(ContentLine&& line);
    // After the last line: blocks left open, a file with no calendar.
    void Finish();

private:
    void Fail(int line, std::string message) { errors_.push_back({file_, line, std::move(message)}); }
    void Close(const ContentLine& line);

    const std::string& file_;
    std::vector<ImportDiagnostic>& errors_;
    IcsItemHandler& handler_;
    std::size_t errorsBefore_;
    std::vector<IcsBlock> open_;  // the stack of unfinished blocks
    bool sawItems_ = false;
    bool sawLoose_ = false;
    bool broken_ = false;
};

}  // namespace pim
