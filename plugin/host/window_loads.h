// The private messages of the loader: the stores were filled (3024), and a
// full reload with notifications armed (4038).
#pragma once

#include "platform/today.h"
#include "platform/types.h"

void OnDataReady(HWND window);

void OnReload(HWND window);
