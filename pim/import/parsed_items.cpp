/*
 * ParsedItems is an ItemSink that keeps every item in vectors. The text overloads run the
 * streaming readers into a scratch ParsedItems and move its contents into the caller's only when
 * the read added no errors.
 */
#include "pim/import/parsed_items.h"

#include <iterator>

#include "pim/import/line_reader.h"

namespace pim {

void ParsedItems::Take(ParsedItems&& other) {
    // Elements are moved onto the end; other's vectors keep their moved-from elements and are not
    // cleared.
    auto move = [](auto& to, auto& from) {
        to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    };
    move(appointments, other.appointments);
    move(overrides, other.overrides);
    move(cancelledUids, other.cancelledUids);
    move(tasks, other.tasks);
    move(contacts, other.contacts);
    move(warnings, other.warnings);
    yearlessDates += other.yearlessDates;
}

namespace {

using ItemReader = void (*)(ContentLineReader&, const std::string&, ItemSink&, std::vector<ImportDiagnostic>&);

void ReadText(ItemReader read, std::string_view text, const std::string& file, ParsedItems& out,
              std::vector<ImportDiagnostic>& errors) {
    TextSource source(text);
    ContentLineReader lines(source);
    ParsedItems items;
    // Errors are compared by count, so errors already in the vector before this text do not block
    // it.
    std::size_t errorsBefore = errors.size();
    read(lines, file, items, errors);
    if (errors.size() == errorsBefore) out.Take(std::move(items));
}

}  // namespace

void ReadCalendar(std::string_view text, const std::string& file, ParsedItems& out,
                  std::vector<ImportDiagnostic>& errors) {
    // The ItemReader pointer type selects the ContentLineReader overload here, not this function
    // itself.
    ReadText(ReadCalendar, text, file, out, errors);
}

void ReadVcards(std::string_view text, const std::string& file, ParsedItems& out,
                std::vector<ImportDiagnostic>& errors) {
    ReadText(ReadVcards, text, file, out, errors);
}

}  // namespace pim
