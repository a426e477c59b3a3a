/*
 * Creates a ScratchFile: a fresh private temporary folder holding a new database of the given kind
 * built from its schema, failing with a message when either step fails.
 */
#include "store/scratch_file.h"

#include <QDir>

namespace lumo {

Result<std::unique_ptr<ScratchFile>> ScratchFile::create(FileKind kind) {
    std::unique_ptr<ScratchFile> file(new ScratchFile);
    if (!file->m_dir.isValid())
        return Result<std::unique_ptr<ScratchFile>>::failure(
            QStringLiteral("No scratch folder could be made in %1: %2")
                .arg(QDir::toNativeSeparators(QDir::tempPath()), file->m_dir.errorString()));
    file->m_path = file->m_dir.filePath(programFileName(kind));
    if (Status s = createDatabaseFile(kind, file->m_path); !s)
        return s;
    return file;
}

} // namespace lumo
