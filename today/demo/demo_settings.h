// Settings of the demo device: the item's defaults, with the two features
// that are off by default switched on (category images beside items, the
// time status bar) and 12 lines instead of 8, so a first look shows them and
// most of the demo day. A block the registry already holds is never replaced.
#pragma once

// Writes the "Content" and "TimeStat" blocks under the plug-in's key when they
// are missing. False when the key cannot be opened or a value written.
bool ApplyDemoSettingsIfMissing();
