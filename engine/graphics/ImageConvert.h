// Choice of row routines for ImageData::ConvertInto.
//
// Some conversions have a routine for wider vector units next to the portable one; the wider
// one is used where the processor has those units. Both give the same bytes. Switching the
// wider ones off lets tests hold the portable routines to the same results on any machine.
#pragma once

// Whether this processor runs the wider routines.
bool ImageConvertWideRowsSupported();
// Off: every conversion takes its portable routine. On (the default): the wider ones where
// supported.
void ImageConvertUseWideRows(bool use);
