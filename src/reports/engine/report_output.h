#pragma once

#include "reports/engine/report_document.h"
#include "store/result.h"

#include <QString>
#include <QStringList>

class QFile;

namespace lumo {

// True when both name the same file, however spelled (links, "..", another name of it).
bool sameFile(const QString &a, const QString &b);

// Refused when `path` is one of the files the report was made from.
Status checkOutputPath(const QString &path, const QStringList &filesInUse);

// The report as a PDF file. The file appears whole or not at all: it is written beside its
// place and renamed into it only once every byte is on the disk. A device (/dev/stdout) is
// written in place, every write checked. Never over a file the report was made from.
Status writeReportPdf(const ReportDocument &doc, const QString &path);

// The text dump onto an open file (standard output), every write and the flush checked.
// Refused when that file is one the report was made from.
Status writeReportText(const ReportDocument &doc, QFile &out);

} // namespace lumo
