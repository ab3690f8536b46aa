// Getting the device ready before the item is loaded: the device root and
// its folders, the host's registry image, the demo store.
//
// The registry image is applied whenever the plug-in's key is missing, however
// the device root was made; an existing key is never touched, so values set
// with daybrite-reg survive.
#pragma once

#include <string>

// HKEY_LOCAL_MACHINE key of the plug-in's settings.
extern const char16_t* const kPluginRegistryKey;

// Creates the root with "Windows" and "My Documents" when missing, applies the
// registry image and seeds the demo store. False with `error` set when the
// root cannot be created.
bool PrepareDevice(std::string& error);

// Writes trdelay = 0 (REG_DWORD) under the plug-in key when the key does not
// exist: the loader's pause between items spares a handheld's store, which a
// desktop does not need. Returns true when the image was applied, false when
// the key existed or the registry could not be written.
bool ApplyRegistryImageIfMissing();
