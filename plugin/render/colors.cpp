/*
 * Reads a painting colour by its index from the live settings record.
 */
#include "plugin/render/colors.h"

#include "plugin/settings/live_settings.h"

COLORREF GetColor(int index) { return LiveSettingsColor(index); }
