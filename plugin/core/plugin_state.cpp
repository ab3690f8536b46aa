/*
 * Defines the shared state record and repaint flag, both zero-initialised globals.
 */
#include "plugin/core/plugin_state.h"

PluginState pluginState;
bool repaintPending = false;
