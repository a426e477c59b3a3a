#pragma once

#include "store/result.h"
#include "store/schema.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace lumo {

// A scratch database that belongs to this running program alone: the statement, receipt and
// journal work tables of one user never meet another's, even when several users start the
// program from one shared folder. It is made from the schema in a private temporary folder and
// removed with this object.
class ScratchFile {
public:
    static Result<std::unique_ptr<ScratchFile>> create(FileKind kind = FileKind::Scratch);

    const QString &path() const { return m_path; }

private:
    ScratchFile() = default;
    QTemporaryDir m_dir;
    QString m_path;
};

} // namespace lumo
