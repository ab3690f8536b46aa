/*
 * Gathers the module's export ordinals and its string, bitmap, icon and dialog tables into one
 * descriptor, which is filled on first request. Each table function writes its own length into the
 * count field it is handed.
 */
#include "plugin/resources/module_descriptor.h"

#include <iterator>

#include "platform/today.h"
#include "plugin/resources/dialog_templates.h"
#include "plugin/resources/pictures.h"
#include "plugin/resources/string_table.h"

namespace {

const ModuleOrdinal kOrdinals[] = {
    {ORDINAL_INITIALIZECUSTOMITEM, "InitializeCustomItem"},
    {ORDINAL_CUSTOMITEMOPTIONSDLGPROC, "CustomItemOptionsDlgProc"},
};

ModuleDescriptor BuildDescriptor() {
    ModuleDescriptor d{};
    d.ordinals = kOrdinals;
    d.ordinalCount = static_cast<UINT>(std::size(kOrdinals));
    d.strings = GetStringTable(&d.stringCount);
    d.bitmaps = ModuleBitmaps(&d.bitmapCount);
    d.icons = ModuleIcons(&d.iconCount);
    d.dialogs = ModuleDialogs(&d.dialogCount);
    return d;
}

}  // namespace

const ModuleDescriptor* DaybriteModuleDescriptor() {
    // The function-local static is built on the first call only, and its address stays valid for
    // the rest of the module's life.
    static const ModuleDescriptor descriptor = BuildDescriptor();
    return &descriptor;
}
