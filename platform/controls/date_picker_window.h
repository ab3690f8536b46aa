// The picker's window class: its state, painting and pen input.
#pragma once

// Registers "SysDateTimePick32" once per process; true when it is there.
bool RegisterDatePickerClass();
