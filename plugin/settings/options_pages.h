// The dialog procedures of the eight options pages, in sheet order. Each
// edits the options working copy as its controls change.
#pragma once

#include "platform/dialog.h"

INT_PTR ContentPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR IconsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR ColorsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR AppointmentsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR ViewPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR TimeStatusPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR MorePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR AboutPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
