// The fontconfig pattern both font lookups ask with: a family (or none),
// then sans as the fallback of any name, the weight and slant, scalable
// faces only, with fontconfig's substitutions applied.
#pragma once

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>

namespace gdi {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// Null when fontconfig refuses a step. `mustHold`, when given, asks for
// faces that hold those characters.
PatternPtr SansPattern(const std::string& family, bool bold, bool italic, const FcCharSet* mustHold = nullptr);

}  // namespace gdi
