// Painting the lines area: the host's background, the day label, the visible
// lines with their icons, category images and colours, the more-items mark
// or the scroll arrows, and the time status bar, all into the agenda surface,
// which is then copied into the item bitmap. Each drawn line stores its tap
// rectangle back into its AgendaLine; lines scrolled out of view get one
// outside the surface. A list that is not built shows only the background
// and the day label.
#pragma once

#include "platform/types.h"
#include "plugin/agenda/agenda_list.h"
#include "plugin/render/day_type.h"

// The whole lines area into the item DC. The caller copies it to the window
// (CopyLinesAreaToWindow).
void PaintAgenda(AgendaList* list, HDC itemDc);

// The steps of PaintAgenda.
void DrawAgendaBackground(AgendaList* list);
void DrawDayLabel(AgendaList* list);
