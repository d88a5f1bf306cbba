#pragma once

#include "platform/report/ReportDocument.h"

namespace report {

// Writes a laid-out report as a PDF file: A4, author and creator "ZMB", fonts embedded, every
// picture passed through JPEG of quality 80 and embedded as JPEG. The file appears whole or not
// at all; ReportError when it cannot be written.
void exportPdf(const ReportDocument &document, const QString &fileName,
               const QString &title = QString());

// The PDF made in memory, as the file would hold it.
QByteArray pdfBytes(const ReportDocument &document, const QString &title = QString());

} // namespace report
