// Logical content lines read one at a time from a file or a text, so an
// import holds one property at a time, never the whole file.
//
// A physical line that starts with a blank or tab continues the previous one
// (the blank is dropped); blank lines are skipped; CRLF and LF endings are
// both accepted and a UTF-8 BOM is skipped. Each logical line keeps the
// number of its first physical line. A line longer than kMaxPropertyBytes is
// cut just past the limit (its `bytes` keeps the full length), so one
// runaway property cannot take the memory a whole file would.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pim/import/content_lines.h"
#include "pim/import/utf8_lines.h"

namespace pim {

// Bytes to read lines from.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `size` bytes into `buffer`; 0 at the end.
    virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

class TextSource : public ByteSource {
public:
    explicit TextSource(std::string_view text) : text_(text) {}
    std::size_t Read(char* buffer, std::size_t size) override;

private:
    std::string_view text_;
};

class FileSource : public ByteSource {
public:
    // Check ok() before reading.
    explicit FileSource(const std::string& path);
    bool ok() const { return file_ != nullptr; }
    std::size_t Read(char* buffer, std::size_t size) override;

private:
    struct Closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
};

enum class Utf8Check { Off, CountBadLines };

class ContentLineReader {
public:
    explicit ContentLineReader(ByteSource& source, Utf8Check check = Utf8Check::Off);

    // The next logical line (text, line and bytes filled in); false at the end.
    bool Next(ContentLine& line);

    std::uint64_t bytesRead() const { return bytesRead_; }
    // Physical lines holding bytes that are not UTF-8 (with Utf8Check::CountBadLines).
    const BadUtf8Lines& badUtf8() const { return badUtf8_; }

private:
    struct Physical {
        std::string text;       // without its line ending, cut past the limit
        std::size_t bytes = 0;  // full length
        int number = 0;
    };
    bool ReadPhysical(Physical& line);
    bool Fill();
    void Append(ContentLine& line, std::string_view more, std::size_t moreBytes);

    ByteSource& source_;
    Utf8Check check_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool atStart_ = true;
    bool exhausted_ = false;
    int number_ = 0;
    Physical next_;
    bool haveNext_ = false;
    std::uint64_t bytesRead_ = 0;
    BadUtf8Lines badUtf8_;
};

// Every logical line of a text at once, for small texts.
std::vector<ContentLine> UnfoldLines(std::string_view text);

}  // namespace pim
