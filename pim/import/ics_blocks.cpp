#include "pim/import/ics_blocks.h"

namespace pim {
namespace {

// Items some folder-per-item writers store without a VCALENDAR around them.
bool MayStandAlone(const std::string& name) {
    return name == "VEVENT" || name == "VTODO" || name == "VTIMEZONE" || name == "VJOURNAL";
}

}  // namespace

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

int IcsBlock::LineOf(std::string_view propertyName) const {
    if (const ContentLine* line = Find(propertyName)) return line->line;
    for (const auto& child : children)
        if (child.Find(propertyName)) return child.LineOf(propertyName);
    return beginLine;
}

std::vector<IcsBlock> ReadIcsBlocks(std::string_view text, const std::string& file,
                                    std::vector<ImportDiagnostic>& errors) {
    std::vector<IcsBlock> calendars;
    IcsBlock loose{"VCALENDAR", 1, {}, {}};  // bare items, read as one calendar
    std::vector<IcsBlock> open;  // the stack of unfinished blocks
    auto fail = [&](int line, std::string message) { errors.push_back({file, line, std::move(message)}); };
    size_t errorsBefore = errors.size();
    for (ContentLine& line : UnfoldLines(text)) {
        if (auto problem = ParseContentLine(line)) {
            fail(line.line, *problem);
            continue;
        }
        if (line.text.size() > kMaxPropertyBytes) {
            fail(line.line, OverLimitMessage(line.name, line.text.size()));
            continue;
        }
        if (line.name == "BEGIN") {
            std::string name = ToUpper(line.value);
            if (open.empty() && name != "VCALENDAR" && !MayStandAlone(name)) fail(line.line, "BEGIN:" + line.value + " outside a VCALENDAR");
            IcsBlock block;
            block.name = name;
            block.beginLine = line.line;
            open.push_back(std::move(block));
        } else if (line.name == "END") {
            std::string name = ToUpper(line.value);
            if (open.empty()) {
                fail(line.line, "END:" + line.value + " without a BEGIN");
                continue;
            }
            if (open.back().name != name) {
                fail(line.line, "END:" + line.value + " does not close BEGIN:" + open.back().name + " of line " +
                                    std::to_string(open.back().beginLine));
                return {};
            }
            IcsBlock done = std::move(open.back());
            open.pop_back();
            if (open.empty() && done.name != "VCALENDAR")
                loose.children.push_back(std::move(done));
            else if (open.empty())
                calendars.push_back(std::move(done));
            else
                open.back().children.push_back(std::move(done));
        } else if (open.empty()) {
            fail(line.line, line.name + " outside a VCALENDAR");
        } else {
            open.back().lines.push_back(std::move(line));
        }
    }
    for (const auto& block : open) fail(block.beginLine, "BEGIN:" + block.name + " is never closed");
    if (!loose.children.empty()) calendars.push_back(std::move(loose));
    if (errors.size() == errorsBefore && calendars.empty()) fail(0, "no VCALENDAR in the file");
    return calendars;
}

}  // namespace pim
