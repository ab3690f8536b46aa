/*
 * Keeps rendered glyphs across runs in a little-endian binary file. The file holds a magic and a
 * renderer string, then a table of sources, then the glyphs. Each source records a font file, face
 * index, pixel size, synthesis and the file's observed identity; each glyph is keyed by source
 * number and glyph index and carries its coverage bytes. Load refuses the whole file on a renderer
 * mismatch, an exceeded bound, a duplicate source, or bytes missing or left over. SourceId numbers
 * a source and drops its glyphs once if its file changed, and Find and Add work on those numbers.
 * One shared memo, built on first use and saved at exit if it grew, is reached through the locked
 * functions at the end.
 */
#include "gdi/glyph_memo.h"

#include <cstdlib>
#include <fstream>
#include <mutex>

#include "gdi/font_memo.h"

namespace gdi {
namespace {

// "DBGLYPH" and the format's version.
constexpr char kMagic[8] = {'D', 'B', 'G', 'L', 'Y', 'P', 'H', '1'};
// These bounds keep a damaged length or count field from asking for huge reads.
constexpr std::uint32_t kMaxSources = 4096;
constexpr std::uint32_t kMaxPathLength = 4096;

// Little-endian fields, read with bounds checks: a damaged file is refused
// as a whole.
class Reader {
public:
    explicit Reader(const std::string& bytes) : at_(bytes.data()), end_(bytes.data() + bytes.size()) {}
    bool ok() const { return ok_; }
    bool AtEnd() const { return at_ == end_; }

    // Reads `bytes` bytes little-endian: the bytes 0x34 0x12 with `bytes` = 2 give 0x1234. Past
    // the end it returns 0 and clears ok().
    std::uint64_t Unsigned(int bytes) {
        if (!Has(bytes)) return 0;
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) value |= std::uint64_t{static_cast<unsigned char>(at_[i])} << (8 * i);
        at_ += bytes;
        return value;
    }
    // Reads the four bytes as two's complement, so 0xFFFFFFFF gives -1.
    std::int32_t Int() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Unsigned(4))); }
    std::string Text(size_t length) {
        if (!Has(length)) return {};
        std::string text(at_, length);
        at_ += length;
        return text;
    }

private:
    // Once a read fails, every later read fails too, so a caller can check ok() once after a run
    // of reads.
    bool Has(size_t bytes) {
        if (ok_ && static_cast<size_t>(end_ - at_) >= bytes) return true;
        ok_ = false;
        return false;
    }
    const char* at_;
    const char* end_;
    bool ok_ = true;
};

void PutUnsigned(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
void PutInt(std::string& out, std::int32_t value) { PutUnsigned(out, static_cast<std::uint32_t>(value), 4); }

// Only glyphs whose coverage is exactly width × rows, within the side bound, are stored; that is
// what Load accepts back.
bool Keepable(const Glyph& glyph) {
    return glyph.width >= 0 && glyph.rows >= 0 && glyph.width <= GlyphMemo::kMaxKeptSide &&
           glyph.rows <= GlyphMemo::kMaxKeptSide &&
           glyph.coverage.size() == static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.rows);
}

}  // namespace

GlyphMemo::SourceKey GlyphMemo::KeyOf(const GlyphSource& source) {
    return {source.path, source.faceIndex, source.pixelSize, source.syntheticBold, source.syntheticItalic};
}

// The source number goes in the high 32 bits and the glyph index in the low ones, so source 2,
// glyph 7 gives 0x0000000200000007. The high half is what SourceId matches to prune one source's
// glyphs.
std::uint64_t GlyphMemo::GlyphKey(int source, std::uint32_t glyphIndex) {
    return (std::uint64_t{static_cast<std::uint32_t>(source)} << 32) | glyphIndex;
}

GlyphMemo GlyphMemo::Load(const std::string& path, const std::string& renderer) {
    GlyphMemo empty;
    // Every failure returns this memo, which still carries the current renderer, so a later Save
    // writes a file the next run accepts.
    empty.renderer_ = renderer;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return empty;
    const std::streamoff size = in.tellg();
    // Twice the bound on pixels is far past any memo of real fonts: not read.
    if (size <= 0 || static_cast<size_t>(size) > 2 * kMaxCoverageBytes) return empty;
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return empty;
    Reader read(bytes);
    if (read.Text(sizeof kMagic) != std::string(kMagic, sizeof kMagic)) return empty;
    const std::uint64_t rendererLength = read.Unsigned(4);
    // Glyphs from another FreeType version or other properties may differ, so a different renderer
    // string discards the file.
    if (rendererLength > kMaxPathLength || read.Text(rendererLength) != renderer) return empty;

    GlyphMemo memo;
    memo.renderer_ = renderer;
    const std::uint32_t sourceCount = static_cast<std::uint32_t>(read.Unsigned(4));
    if (!read.ok() || sourceCount > kMaxSources) return empty;
    for (std::uint32_t i = 0; i < sourceCount; ++i) {
        Source source;
        const std::uint64_t pathLength = read.Unsigned(4);
        if (pathLength > kMaxPathLength) return empty;
        source.key.path = read.Text(pathLength);
        source.key.faceIndex = read.Int();
        source.key.pixelSize = read.Int();
        const std::uint64_t synthesis = read.Unsigned(1);
        source.key.syntheticBold = (synthesis & 1) != 0;
        source.key.syntheticItalic = (synthesis & 2) != 0;
        const std::uint64_t identityLength = read.Unsigned(4);
        if (identityLength > kMaxPathLength) return empty;
        source.identity = read.Text(identityLength);
        // A repeated source key would give one source two numbers, so the file is refused.
        if (!read.ok() || !memo.sourceIds_.emplace(KeyOf(source.key), static_cast<int>(i)).second) return empty;
        memo.sources_.push_back(std::move(source));
    }
    const std::uint32_t glyphCount = static_cast<std::uint32_t>(read.Unsigned(4));
    if (!read.ok() || glyphCount > kMaxGlyphs) return empty;
    for (std::uint32_t i = 0; i < glyphCount; ++i) {
        const std::uint32_t source = static_cast<std::uint32_t>(read.Unsigned(4));
        const std::uint32_t index = static_cast<std::uint32_t>(read.Unsigned(4));
        Glyph glyph;
        glyph.advance = read.Int();
        glyph.left = read.Int();
        glyph.top = read.Int();
        glyph.width = read.Int();
        glyph.rows = read.Int();
        // A source number beyond the table, or a size outside the bounds, refuses the file before
        // its coverage is read.
        if (!read.ok() || source >= sourceCount || glyph.width < 0 || glyph.rows < 0 || glyph.width > kMaxKeptSide ||
            glyph.rows > kMaxKeptSide)
            return empty;
        const std::string coverage = read.Text(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.rows));
        memo.coverageBytes_ += coverage.size();
        // The running total enforces the same coverage limit that Add keeps.
        if (!read.ok() || memo.coverageBytes_ > kMaxCoverageBytes) return empty;
        glyph.coverage.assign(coverage.begin(), coverage.end());
        memo.glyphs_.emplace(GlyphKey(static_cast<int>(source), index), std::move(glyph));
    }
    // Leftover bytes mean the counts did not describe the file, so it is refused.
    if (!read.AtEnd()) return empty;
    return memo;
}

int GlyphMemo::SourceId(const GlyphSource& wanted) {
    const std::string identity = Observe({StampSource::Kind::File, wanted.path});
    // A file that cannot be stat'ed gets no number, so its glyphs are neither found nor stored.
    if (identity.empty() || identity[0] != '+') return kNoSource;
    const SourceKey key = KeyOf(wanted);
    if (auto found = sourceIds_.find(key); found != sourceIds_.end()) {
        Source& source = sources_[static_cast<size_t>(found->second)];
        // The identity is compared only on the first request in a run; later requests rely on
        // `checked`.
        if (!source.checked && source.identity != identity) {
            // The file changed since: its glyphs go, the number stays.
            for (auto it = glyphs_.begin(); it != glyphs_.end();) {
                if ((it->first >> 32) != static_cast<std::uint64_t>(found->second)) {
                    ++it;
                    continue;
                }
                coverageBytes_ -= it->second.coverage.size();
                it = glyphs_.erase(it);
            }
            source.identity = identity;
            // Marked as grown so that the new identity and the pruned glyph set are saved.
            grown_ = true;
        }
        source.checked = true;
        return found->second;
    }
    // New sources beyond the limits Load enforces get no number, so the saved file stays loadable.
    if (sources_.size() >= kMaxSources || wanted.path.size() >= kMaxPathLength || identity.size() >= kMaxPathLength)
        return kNoSource;
    // Numbers are positions in sources_, so they stay stable and match the order in which Save
    // writes the table.
    const int id = static_cast<int>(sources_.size());
    sources_.push_back({wanted, identity, true});
    sourceIds_.emplace(key, id);
    return id;
}

const Glyph* GlyphMemo::Find(int source, std::uint32_t glyphIndex) const {
    if (source == kNoSource) return nullptr;
    auto it = glyphs_.find(GlyphKey(source, glyphIndex));
    return it == glyphs_.end() ? nullptr : &it->second;
}

void GlyphMemo::Add(int source, std::uint32_t glyphIndex, const Glyph& glyph) {
    if (source == kNoSource || glyphs_.size() >= kMaxGlyphs || !Keepable(glyph) ||
        coverageBytes_ + glyph.coverage.size() > kMaxCoverageBytes)
        return;
    // An existing entry is kept rather than replaced, so adding the same glyph twice counts its
    // bytes once.
    if (!glyphs_.emplace(GlyphKey(source, glyphIndex), glyph).second) return;
    coverageBytes_ += glyph.coverage.size();
    grown_ = true;
}

bool GlyphMemo::Save(const std::string& path) const {
    // The renderer must fit the length that Load accepts.
    if (path.empty() || renderer_.size() > kMaxPathLength) return false;
    std::string out(kMagic, sizeof kMagic);
    PutUnsigned(out, renderer_.size(), 4);
    out += renderer_;
    PutUnsigned(out, sources_.size(), 4);
    for (const Source& source : sources_) {
        PutUnsigned(out, source.key.path.size(), 4);
        out += source.key.path;
        PutInt(out, source.key.faceIndex);
        PutInt(out, source.key.pixelSize);
        PutUnsigned(out, (source.key.syntheticBold ? 1 : 0) | (source.key.syntheticItalic ? 2 : 0), 1);
        PutUnsigned(out, source.identity.size(), 4);
        out += source.identity;
    }
    PutUnsigned(out, glyphs_.size(), 4);
    for (const auto& [key, glyph] : glyphs_) {
        // Each glyph writes the two halves of its key, then five fields and its coverage bytes,
        // the layout that Load reads back.
        PutUnsigned(out, key >> 32, 4);
        PutUnsigned(out, key & 0xFFFF'FFFF, 4);
        for (int field : {glyph.advance, glyph.left, glyph.top, glyph.width, glyph.rows}) PutInt(out, field);
        out.append(glyph.coverage.begin(), glyph.coverage.end());
    }
    return ReplaceWhole(path, out);
}

std::string GlyphRenderer() {
    const char* properties = std::getenv("FREETYPE_PROPERTIES");
    // FreeType's packed version plus FREETYPE_PROPERTIES, which can change how glyphs render; any
    // change in either retires the memo.
    return "freetype " + std::to_string(FreeTypeVersion()) + "; " + (properties ? properties : "");
}

std::string GlyphMemoPath() {
    const std::string cache = UserFolder("XDG_CACHE_HOME", "/.cache");
    return cache.empty() ? cache : cache + "/daybrite/glyph-memo";
}

namespace {

struct SharedGlyphMemo {
    std::mutex lock;
    GlyphMemo memo;
};

SharedGlyphMemo& TheGlyphMemo() {
    // Never destroyed: glyphs may be drawn from other areas' static
    // destructors. Saved by an exit handler instead.
    static SharedGlyphMemo* shared = [] {
        auto* made = new SharedGlyphMemo;
        // Loaded inside the static initialiser, so it runs once even when several threads ask
        // first.
        made->memo = GlyphMemo::Load(GlyphMemoPath(), GlyphRenderer());
        // Registered after the load, within the same initialiser; when the handler calls
        // TheGlyphMemo it gets the memo already built.
        std::atexit([] {
            SharedGlyphMemo& memo = TheGlyphMemo();
            std::lock_guard lock(memo.lock);
            if (memo.memo.grown()) memo.memo.Save(GlyphMemoPath());
        });
        return made;
    }();
    return *shared;
}

}  // namespace

// Lets a caller pay the load cost up front rather than at the first glyph.
void PrepareGlyphMemo() { TheGlyphMemo(); }

int GlyphMemoSource(const GlyphSource& source) {
    SharedGlyphMemo& shared = TheGlyphMemo();
    // Each entry point holds the memo's mutex for its whole call, so a prune in SourceId cannot
    // run while Find copies a glyph.
    std::lock_guard lock(shared.lock);
    return shared.memo.SourceId(source);
}

bool FindMemoGlyph(int source, std::uint32_t glyphIndex, Glyph* glyph) {
    SharedGlyphMemo& shared = TheGlyphMemo();
    std::lock_guard lock(shared.lock);
    const Glyph* known = shared.memo.Find(source, glyphIndex);
    // The glyph is copied out under the lock, because a pointer into the map could be erased by a
    // later prune.
    if (known) *glyph = *known;
    return known != nullptr;
}

void AddMemoGlyph(int source, std::uint32_t glyphIndex, const Glyph& glyph) {
    SharedGlyphMemo& shared = TheGlyphMemo();
    std::lock_guard lock(shared.lock);
    shared.memo.Add(source, glyphIndex, glyph);
}

}  // namespace gdi
