/*
 * Checks the component nesting of an iCalendar text one content line at a time, keeping a stack of
 * open blocks and handing each finished top-level item to the handler as soon as its END arrives.
 * Deeper components are attached to their parent, so an item reaches the handler with its alarms
 * and sub-components. Once any error has been recorded since construction, no further item or
 * calendar end is passed on, but checking goes on so later problems are still listed. Only an END
 * that closes the wrong BEGIN stops reading altogether.
 */
#include "pim/import/ics_blocks.h"

namespace pim {
namespace {

// Items some folder-per-item writers store without a VCALENDAR around them.
bool MayStandAlone(const std::string& name) {
    return name == "VEVENT" || name == "VTODO" || name == "VTIMEZONE" || name == "VJOURNAL";
}

}  // namespace

// Own lines come first and children after them, each line ending in CRLF, whatever order they had
// in the file.
std::string IcsBlock::Text() const {
    std::string text = "BEGIN:" + name + "\r\n";
    for (const auto& line : lines) text += line.text + "\r\n";
    for (const auto& child : children) text += child.Text();
    text += "END:" + name + "\r\n";
    return text;
}

const ContentLine* IcsBlock::Find(std::string_view propertyName) const {
    for (const auto& line : lines)
        if (line.name == propertyName) return &line;
    return nullptr;
}

// A property found only in a child reports that child's line, such as a TRIGGER inside a VALARM.
// Children are searched in order, and only after the block's own lines.
int IcsBlock::LineOf(std::string_view propertyName) const {
    if (const ContentLine* line = Find(propertyName)) return line->line;
    for (const auto& child : children)
        if (child.Find(propertyName)) return child.LineOf(propertyName);
    return beginLine;
}

bool IcsStructure::Feed(ContentLine&& line) {
    if (broken_) return false;
    if (auto problem = ParseContentLine(line)) {
        Fail(line.line, *problem);
        return true;
    }
    if (line.bytes > kMaxPropertyBytes) {
        Fail(line.line, OverLimitMessage(line.name, line.bytes));
        return true;
    }
    if (line.name == "BEGIN") {
        std::string name = ToUpper(line.value);
        // The block is pushed even after this error, so its END still matches and the nesting
        // stays in step.
        if (open_.empty() && name != "VCALENDAR" && !MayStandAlone(name))
            Fail(line.line, "BEGIN:" + line.value + " outside a VCALENDAR");
        IcsBlock block;
        block.name = name;
        block.beginLine = line.line;
        open_.push_back(std::move(block));
    } else if (line.name == "END") {
        Close(line);
    } else if (open_.empty()) {
        Fail(line.line, line.name + " outside a VCALENDAR");
    } else if (open_.size() > 1 || open_.back().name != "VCALENDAR") {
        // Lines of the VCALENDAR itself are discarded, while every deeper block keeps its own.
        open_.back().lines.push_back(std::move(line));  // a calendar's own properties are not needed
    }
    return !broken_;
}

void IcsStructure::Close(const ContentLine& line) {
    std::string name = ToUpper(line.value);
    // This records an error but does not set broken_, so reading goes on.
    if (open_.empty()) return Fail(line.line, "END:" + line.value + " without a BEGIN");
    if (open_.back().name != name) {
        Fail(line.line, "END:" + line.value + " does not close BEGIN:" + open_.back().name + " of line " +
                            std::to_string(open_.back().beginLine));
        broken_ = true;
        return;
    }
    IcsBlock done = std::move(open_.back());
    open_.pop_back();
    // Any error since construction, not only one inside this block, keeps the block from the
    // handler.
    bool clean = errors_.size() == errorsBefore_;
    if (open_.empty() && done.name == "VCALENDAR") {
        sawItems_ = true;
        if (clean) handler_.OnCalendarEnd();
    } else if (open_.empty() || (open_.size() == 1 && open_.back().name == "VCALENDAR")) {
        sawItems_ = true;
        // Bare items outside a VCALENDAR form an implicit calendar, whose end Finish signals.
        sawLoose_ = sawLoose_ || open_.empty();
        if (clean) handler_.OnItem(std::move(done));
    } else {
        open_.back().children.push_back(std::move(done));
    }
}

void IcsStructure::Finish() {
    if (!broken_)
        for (const auto& block : open_) Fail(block.beginLine, "BEGIN:" + block.name + " is never closed");
    // When errors exist, neither the implicit calendar end nor the missing-calendar error is
    // reported.
    if (errors_.size() != errorsBefore_) return;
    if (sawLoose_) handler_.OnCalendarEnd();
    if (!sawItems_) Fail(0, "no VCALENDAR in the file");
}

}  // namespace pim
