// Case folding and collation through ICU, on the ical library's side.
#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <memory>
#include <mutex>

#include "pim/store/ical_side.h"

namespace pim::ical {
namespace {

struct CollatorDeleter {
    void operator()(UCollator* c) const { ucol_close(c); }
};

// The root locale's order, ignoring case (secondary strength); null when
// ICU has none, and then code point order holds.
struct SharedCollator {
    std::mutex mutex;  // a collator is not to be used by two threads at once
    std::unique_ptr<UCollator, CollatorDeleter> collator;
    SharedCollator() {
        UErrorCode status = U_ZERO_ERROR;
        collator.reset(ucol_open("", &status));
        if (U_FAILURE(status)) collator.reset();
        if (collator) ucol_setStrength(collator.get(), UCOL_SECONDARY);
    }
};

}  // namespace

std::u16string FoldCase(std::u16string_view text) {
    std::u16string out(text.size() * 3 + 1, u'\0');  // full folding grows a unit to at most three
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = u_strFoldCase(out.data(), static_cast<int32_t>(out.size()), text.data(),
                                   static_cast<int32_t>(text.size()), U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status)) return std::u16string(text);
    out.resize(static_cast<size_t>(length));
    return out;
}

bool CollatesBefore(std::u16string_view a, std::u16string_view b) {
    static SharedCollator shared;
    std::lock_guard lock(shared.mutex);
    if (!shared.collator) return a < b;
    return ucol_strcoll(shared.collator.get(), a.data(), static_cast<int32_t>(a.size()), b.data(),
                        static_cast<int32_t>(b.size())) == UCOL_LESS;
}

}  // namespace pim::ical
