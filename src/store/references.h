#pragma once

#include "store/database.h"
#include "store/result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <span>

namespace lumo {

// The codes that rows of the yearly database name.
enum class CodeKind {
    MemberId,        // members.idno
    ItemCode,        // items.itemcode
    AreaCode,        // area.codes
    DescriptionCode, // descz.desccode
    TypeCode,        // typez.typecode
    DRNo,            // dr.DRNo
    TRANo,           // tra.TRANo
    STRNo,           // str.STRNo
    RepNo,           // rep.drno
    ORNo,            // ofr.ORNo
};

// How the name kept beside a code follows the name at its source.
enum class NameCopy {
    None,         // no name beside the code
    Whole,        // the source's name as one text (a member's or an area's display name)
    UnlessMarked, // as Whole, but a text ending in a mark ("º" previewed, "*" printed past due
                  // or over the limit) keeps the name it was printed with
    Parts,        // the member's last, first and middle names in the table's own `lastname`,
                  // `firstname` and `middlename` columns
};

// One column through which a table names a code.
struct CodeReference {
    CodeKind kind;
    const char *table;
    const char *codeColumn;
    // The table that owns the code (the register row, the library row, the document header).
    bool isSource = false;
    // A row here keeps the code from being deleted: deleting it would leave the row naming a code
    // that a new entry could later take over.
    bool blocksDelete = false;
    // A new code given to an existing one (item code changer, number editor) is carried here.
    bool followsNewCode = false;
    // The name kept beside the code, nullptr when none (for Parts: unused, the three columns).
    const char *nameColumn = nullptr;
    NameCopy copy = NameCopy::None;
    // Description synchronisation walks the code table once per pass; the area codes walk it
    // twice, and each rewrite belongs to one pass.
    int pass = 0;

    // "dr.reccode": how the reference is named to a user or in a log.
    QString where() const;
};

namespace references {

// Every reference, grouped by kind, in the order the routines that walk them run.
std::span<const CodeReference> all();

// The references of one kind, in catalogue order.
QList<CodeReference> of(CodeKind kind);
// Those that keep a code of the kind from being deleted.
QList<CodeReference> blockingDelete(CodeKind kind);
// Those that keep a name beside the code, which a rename or a synchronisation rewrites.
QList<CodeReference> nameCopies(CodeKind kind);
// Those a new code is carried into, the source included.
QList<CodeReference> followingNewCode(CodeKind kind);

// Where a row names the code and keeps it from being deleted ("dr.reccode", ...), in catalogue
// order; empty when nothing does. Run it inside the delete's transaction.
Result<QStringList> deleteBlockers(Database &db, CodeKind kind, const QString &code);

} // namespace references

} // namespace lumo
