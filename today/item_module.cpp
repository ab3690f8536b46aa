/*
 * Loads the item's shared library through the platform loader and resolves its two exports by
 * ordinal. The result holds either a filled ItemModule or an error naming the absolute path. Every
 * failure goes through one lambda that first frees whatever was loaded. DefaultModulePath chooses
 * between the build location and the installed location from the running executable's path.
 */
#include "today/item_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "pim/utf.h"

namespace {

constexpr const char* kModuleFileName = "QuillmarkDaybrite.so";
// Relative to the folder above the host's: PREFIX/bin/daybrite-today loads
// PREFIX/lib/daybrite/QuillmarkDaybrite.so.
constexpr const char* kInstalledModuleFolder = "lib/daybrite";

// The loader's own words, without the path it repeats in front.
std::string LoaderReason(const std::string& path) {
    // Read after LoadLibraryW has failed. When the message starts with the path and ": ", those
    // characters are cut, so "/x/m.so: bad header" becomes "bad header".
    const char* reason = dlerror();
    // With no pending loader message, a generic reason is given instead.
    if (!reason) return "not a loadable library";
    std::string text = reason;
    if (text.rfind(path + ": ", 0) == 0) text = text.substr(path.size() + 2);
    return text;
}

}  // namespace

ItemModuleResult LoadItemModule(const std::string& path) {
    ItemModuleResult result;
    std::error_code failure;
    std::string absolute = std::filesystem::absolute(path, failure).string();
    // When absolute() fails, the messages name the path as it was given.
    if (failure) absolute = path;
    // The lambda frees and resets result.module, sets the error and returns a copy of result. A
    // failed result therefore always has an empty module.
    auto fail = [&](const std::string& reason) {
        FreeItemModule(result.module);
        result.error = "cannot load module " + absolute + ": " + reason;
        return result;
    };

    // These two cases are checked before loading, so they get a plain reason rather than the
    // loader's.
    if (!std::filesystem::exists(absolute, failure)) return fail("no such file");
    if (std::filesystem::is_directory(absolute, failure)) return fail("it is a folder");
    dlerror();  // forget any earlier failure, so the reason read below is this load's
    result.module.module = LoadLibraryW(pim::Utf8ToUtf16(absolute).c_str());
    if (!result.module.module) return fail(LoaderReason(absolute));

    result.module.initialize = reinterpret_cast<PFNCUSTOMINITIALIZEITEM>(
        GetProcAddressW(result.module.module, MAKEINTRESOURCEW(ORDINAL_INITIALIZECUSTOMITEM)));
    if (!result.module.initialize) return fail("it does not export InitializeCustomItem (ordinal 240)");
    result.module.optionsDialogProc =
        GetProcAddressW(result.module.module, MAKEINTRESOURCEW(ORDINAL_CUSTOMITEMOPTIONSDLGPROC));
    if (!result.module.optionsDialogProc) return fail("it does not export CustomItemOptionsDlgProc (ordinal 241)");
    return result;
}

void FreeItemModule(ItemModule& module) {
    // Resetting to {} means a second call frees nothing.
    if (module.module) FreeLibrary(module.module);
    module = {};
}

std::string DefaultModulePath() {
    std::error_code failure;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure) return kModuleFileName;
    const std::filesystem::path beside = executable.parent_path() / kModuleFileName;
    const std::filesystem::path installed =
        executable.parent_path().parent_path() / kInstalledModuleFolder / kModuleFileName;
    // The build folder keeps the module beside the host; an installed tree in its own folder.
    if (!std::filesystem::exists(beside, failure) && std::filesystem::exists(installed, failure)) {
        return installed.string();
    }
    return beside.string();
}
