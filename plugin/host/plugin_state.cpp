/*
 * Defines the shared state record and repaint flag; both start zero.
 */
#include "plugin/host/plugin_state.h"

PluginState pluginState;
bool repaintPending = false;
