/*
 * Reads bytes in 64 KiB chunks, splits them at LF into physical lines and joins continuations into
 * logical lines. Next keeps one physical line read ahead in next_, because a line is only known to
 * be complete once the following non-blank line is seen not to continue it. Line numbers and the
 * UTF-8 count cover every physical line, including blank and continuation lines.
 */
#include "pim/import/line_reader.h"

#include <algorithm>
#include <cstring>

namespace pim {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
// A line is kept one byte past the limit, so "over the limit" stays visible.
constexpr std::size_t kKeepBytes = kMaxPropertyBytes + 1;

bool IsContinuation(std::string_view text) { return !text.empty() && (text[0] == ' ' || text[0] == '\t'); }
bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

void AppendCapped(std::string& text, std::string_view more) {
    // Once the text holds kKeepBytes, further pieces are dropped; a piece that crosses the cap is
    // cut so exactly kKeepBytes remain.
    if (text.size() < kKeepBytes) text.append(more.substr(0, kKeepBytes - text.size()));
}

}  // namespace

std::size_t TextSource::Read(char* buffer, std::size_t size) {
    // The view is consumed as it is read, so later calls continue where the last one stopped and
    // return 0 at the end.
    std::size_t n = std::min(size, text_.size());
    std::memcpy(buffer, text_.data(), n);
    text_.remove_prefix(n);
    return n;
}

FileSource::FileSource(const std::string& path) : file_(std::fopen(path.c_str(), "rb")) {}

std::size_t FileSource::Read(char* buffer, std::size_t size) { return std::fread(buffer, 1, size, file_.get()); }

ContentLineReader::ContentLineReader(ByteSource& source, Utf8Check check)
    : source_(source), check_(check), buffer_(kChunkBytes) {}

bool ContentLineReader::Fill() {
    // After the source has returned 0 once, it is never called again.
    if (exhausted_) return false;
    begin_ = 0;
    end_ = source_.Read(buffer_.data(), buffer_.size());
    bytesRead_ += end_;
    if (end_ == 0) exhausted_ = true;
    // The BOM is only looked for in the first chunk, and only when that read returned at least 3
    // bytes.
    if (atStart_ && end_ >= 3 && std::memcmp(buffer_.data(), "\xEF\xBB\xBF", 3) == 0) begin_ = 3;
    atStart_ = false;
    return end_ > 0;
}

bool ContentLineReader::ReadPhysical(Physical& line) {
    line.text.clear();
    line.bytes = 0;
    bool any = false;
    char last = '\0';
    while (true) {
        // A line can span chunks; pieces are appended until a newline is found or the source ends.
        if (begin_ == end_ && !Fill()) break;
        // A lone "\n" still sets any, so empty lines are returned and counted.
        any = true;
        const char* start = buffer_.data() + begin_;
        const char* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
        std::size_t length = newline ? static_cast<std::size_t>(newline - start) : end_ - begin_;
        AppendCapped(line.text, std::string_view(start, length));
        line.bytes += length;
        if (length > 0) last = start[length - 1];
        begin_ += length;
        if (newline) {
            ++begin_;
            break;
        }
    }
    if (!any) return false;
    // last is the final byte before the LF, even when the LF starts a new chunk. "AB\r\n" gives
    // text "AB" with bytes 2. If the text was cut, the CR lies beyond the kept text, so only bytes
    // drops it.
    if (last == '\r') {
        if (line.text.size() == line.bytes) line.text.pop_back();
        --line.bytes;
    }
    line.number = ++number_;
    // Each bad line counts once, and firstLine records the first one.
    if (check_ == Utf8Check::CountBadLines && FindBadUtf8Lines(line.text).count > 0 && ++badUtf8_.count == 1)
        badUtf8_.firstLine = line.number;
    return true;
}

void ContentLineReader::Append(ContentLine& line, std::string_view more, std::size_t moreBytes) {
    AppendCapped(line.text, more);
    line.bytes += moreBytes;
}

bool ContentLineReader::Next(ContentLine& line) {
    line = ContentLine();
    // The start of a logical line: a line read ahead, else the next that is not blank.
    while (!haveNext_) {
        if (!ReadPhysical(next_)) return false;
        // Continuations were taken by the line before; one at the very
        // start has nothing to continue and stands on its own.
        if (IsBlank(next_.text)) continue;
        haveNext_ = true;
    }
    haveNext_ = false;
    line.line = next_.number;
    line.text = std::move(next_.text);
    line.bytes = next_.bytes;
    Physical physical;
    // A continuation is appended without its leading blank, and bytes grows by its length minus
    // that blank. Blank lines in between are skipped, so a fold still joins across an empty line.
    while (ReadPhysical(physical)) {
        if (IsContinuation(physical.text)) {
            Append(line, std::string_view(physical.text).substr(1), physical.bytes - 1);
            continue;
        }
        if (IsBlank(physical.text)) continue;
        // The first line that is neither blank nor a continuation is held as the start of the next
        // call's line.
        next_ = std::move(physical);
        haveNext_ = true;
        break;
    }
    return true;
}

std::vector<ContentLine> UnfoldLines(std::string_view text) {
    TextSource source(text);
    // No UTF-8 counting happens here, since the reader uses the default Utf8Check::Off.
    ContentLineReader reader(source);
    std::vector<ContentLine> lines;
    ContentLine line;
    while (reader.Next(line)) lines.push_back(std::move(line));
    return lines;
}

}  // namespace pim
