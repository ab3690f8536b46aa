/*
 * Copies ten category indexes, or 255 in each when given none.
 */
#include "plugin/agenda/line_text.h"

void CopyCategoryIndexes(BYTE (&out)[10], const BYTE indexes[10]) {
    for (int i = 0; i < 10; ++i) out[i] = indexes ? indexes[i] : 255;
}
