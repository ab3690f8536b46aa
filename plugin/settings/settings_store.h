// The registry form of the Settings record and the loader delay.
//
// Both live under HKEY_LOCAL_MACHINE "SOFTWARE\Quillmark, Inc.\Daybrite Plug
// In". A block is read only when the stored value has exactly the block's
// size; any other value (missing, shorter, longer) leaves the block as reset,
// so a hand-edited or foreign value never yields half a block.
#pragma once

#include "platform/types.h"
#include "plugin/settings/settings_record.h"

// The plug-in's own key; the category filter ("Filter") and the category
// images ("CategoryImages") keep their values here too.
extern const WCHAR kPlugInKeyPath[];

// ResetSettings, then the eight blocks from the registry (the key is created
// when missing). Returns ERROR_SUCCESS, or the error of creating the key, in
// which case `record` holds the defaults.
LONG LoadSettings(Settings* record);

// Writes the eight blocks as REG_BINARY. Returns the error of creating the
// key, else the result of closing it; single writes are not examined.
LONG SaveSettings(const Settings* record);

// The loader's pause after each item, in milliseconds: 500 when the key does
// not exist, 15 when "trdelay" cannot be read, else its value capped at 500.
DWORD GetLoaderDelay();
