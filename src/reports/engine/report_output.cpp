/*
 * Writes a laid-out report either as a PDF file or as a text dump onto an open file, and refuses
 * any target that resolves to one of the files the report was built from. writeReportPdf runs
 * checkOutputPath first, then hands a writer callback to writeWhole. writeWhole writes devices and
 * pipes in place and everything else through QSaveFile, which replaces the target only on a
 * successful commit. The callback uses ready-made bytes from reportPdfBytes when it returns some,
 * and otherwise paints the pages through QPdfWriter. sameFile decides identity by device and inode
 * on Unix, and falls back to comparing canonical or cleaned absolute paths.
 */
#include "reports/engine/report_output.h"

#include "reports/engine/page_painter.h"
#include "reports/engine/pdf_writer.h"
#include "reports/engine/text_dump.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>

#include <functional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace lumo {

namespace {

#ifdef Q_OS_UNIX
// Two stat results name one file when device and inode match, so hard links and differently
// spelled paths compare equal.
bool sameIdentity(const struct stat &a, const struct stat &b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
#endif

// Empty entries in the list are skipped rather than compared.
bool isInUse(const QString &path, const QStringList &filesInUse) {
    for (const QString &file : filesInUse)
        if (!file.isEmpty() && sameFile(path, file))
            return true;
    return false;
}

QString inUseMessage(const QString &path) {
    return QStringLiteral("The report cannot be written to %1: the report is made from that file.")
        .arg(QDir::toNativeSeparators(path));
}

QString notWritten(const QString &path, const QString &reason) {
    return QStringLiteral("The file %1 could not be written: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

// A device or pipe cannot be renamed into; it takes the bytes in place.
bool isDevice(const QString &path) {
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

// On the QSaveFile path a failed callback cancels the write, so an existing target keeps its old
// content. A device is written directly, so bytes sent before a failure stay sent.
Status writeWhole(const QString &path, const std::function<Status(QIODevice &)> &write) {
    if (isDevice(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return Status::failure(notWritten(path, file.errorString()));
        if (Status s = write(file); !s)
            return Status::failure(notWritten(path, s.error()));
        // The device's error state is checked as well as the flush result, so an earlier failed
        // write is still reported.
        if (!file.flush() || file.error() != QFileDevice::NoError)
            return Status::failure(notWritten(path, file.errorString()));
        return {};
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Status::failure(notWritten(path, file.errorString()));
    if (Status s = write(file); !s) {
        file.cancelWriting();
        return Status::failure(notWritten(path, s.error()));
    }
    // commit() flushes, syncs and renames, and refuses when any write fell short.
    if (!file.commit())
        return Status::failure(notWritten(path, file.errorString()));
    return {};
}

} // namespace

// On Unix, identity decides only when both paths stat successfully; if either is missing, the path
// comparison below is used. Existing files compare by canonical path, which resolves links and
// "..". Otherwise cleaned absolute paths are compared, so "out/../r.pdf" and "r.pdf" in the same
// directory match.
bool sameFile(const QString &a, const QString &b) {
#ifdef Q_OS_UNIX
    struct stat sa {};
    struct stat sb {};
    if (::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
        ::stat(QFile::encodeName(b).constData(), &sb) == 0)
        return sameIdentity(sa, sb);
#endif
    const QFileInfo ia(a), ib(b);
    if (ia.exists() && ib.exists())
        return ia.canonicalFilePath() == ib.canonicalFilePath();
    return QDir::cleanPath(ia.absoluteFilePath()) == QDir::cleanPath(ib.absoluteFilePath());
}

// The checks run in order (empty path, source-file collision, folder), and the first failure is
// returned. A path that does not exist yet passes.
Status checkOutputPath(const QString &path, const QStringList &filesInUse) {
    if (path.isEmpty())
        return Status::failure(QStringLiteral("No file was given for the report."));
    if (isInUse(path, filesInUse))
        return Status::failure(inUseMessage(path));
    if (QFileInfo(path).isDir())
        return Status::failure(
            QStringLiteral("%1 is a folder, not a file.").arg(QDir::toNativeSeparators(path)));
    return {};
}

Status writeReportPdf(const ReportDocument &doc, const QString &path) {
    if (Status s = checkOutputPath(path, doc.filesInUse); !s)
        return s;
    // The lambda captures doc by reference; writeWhole calls it before returning, so doc outlives
    // it.
    return writeWhole(path, [&doc](QIODevice &device) -> Status {
        if (const std::optional<QByteArray> bytes = reportPdfBytes(doc)) {
            if (device.write(*bytes) != bytes->size())
                return Status::failure(device.errorString());
            return {};
        }
        QPdfWriter writer(&device);
        writer.setResolution(300);
        writer.setTitle(doc.title);
        writer.setCreator(QStringLiteral("LUMO"));
        return paintReport(writer, doc);
    });
}

Status writeReportText(const ReportDocument &doc, QFile &out) {
#ifdef Q_OS_UNIX
    struct stat so {};
    // The open handle is compared with fstat, so the check works for standard output, whose path
    // is unknown. A negative handle or a failed fstat skips the check entirely.
    if (out.handle() >= 0 && ::fstat(out.handle(), &so) == 0) {
        for (const QString &file : doc.filesInUse) {
            struct stat sf {};
            if (!file.isEmpty() && ::stat(QFile::encodeName(file).constData(), &sf) == 0 &&
                sameIdentity(so, sf))
                return Status::failure(inUseMessage(file));
        }
    }
#endif
    const QByteArray bytes = textDump(doc).toUtf8();
    // A short write, a failed flush and a sticky device error all give the same failure message.
    if (out.write(bytes) != bytes.size() || !out.flush() || out.error() != QFileDevice::NoError)
        return Status::failure(
            QStringLiteral("The report could not be written completely: %1").arg(out.errorString()));
    return {};
}

} // namespace lumo
