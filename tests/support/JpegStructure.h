#pragma once

#include <QByteArray>
#include <QSize>

#include <vector>

// What a JPEG file's markers say, for tests of the stored picture format.

// A marker up to the first scan, with its segment's payload.
struct JpegSegment
{
    uchar marker;
    QByteArray payload;
};

std::vector<JpegSegment> segmentsOf(const QByteArray &jpeg);
// The first segment with the marker; nullptr when there is none.
const JpegSegment *findSegment(const std::vector<JpegSegment> &segments, uchar marker);
// Expects the dish picture format: one baseline (not progressive) JPEG of 8-bit colour in three
// components, quality 90, of the given size.
void expectDishPictureFormat(const QByteArray &jpeg, QSize size);
