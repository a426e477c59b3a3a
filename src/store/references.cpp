#include "store/references.h"

#include <iterator>

namespace lumo {

namespace {

using K = CodeKind;
using N = NameCopy;

// A document or library row that names a code: it blocks the delete, follows a new code and
// keeps the source's name beside it.
constexpr CodeReference named(K kind, const char *table, const char *code, const char *name,
                              int pass = 1, N copy = N::Whole) {
    return {kind, table, code, false, true, true, name, copy, pass};
}

// A row that names a code for information only: deleting the code leaves it be.
constexpr CodeReference noted(K kind, const char *table, const char *code, const char *name,
                              int pass = 1) {
    return {kind, table, code, false, false, true, name, N::Whole, pass};
}

constexpr CodeReference source(K kind, const char *table, const char *code) {
    return {kind, table, code, true, false, true, nullptr, N::None, 0};
}

// A row that belongs to its source and goes with it (lines of a document, prices of an item).
constexpr CodeReference part(K kind, const char *table, const char *code) {
    return {kind, table, code, false, false, true, nullptr, N::None, 0};
}

// The order within a kind is the order of the routines that walk it: the item code changer runs
// the item rows in this order, and synchronisation rewrites each pass in this order.
constexpr CodeReference kReferences[] = {
    // Member I.D.s. Work tables (otc, iou, cash) are refilled from these and are not listed; the
    // opening balances of the companion file are another file.
    source(K::MemberId, "members", "idno"),
    named(K::MemberId, "dr", "reccode", "recdesc"),
    named(K::MemberId, "tra", "namecode", "namedesc"),
    named(K::MemberId, "tra", "reccode", "recdesc", 1, N::UnlessMarked),
    named(K::MemberId, "tra", "upcode", "updesc"),
    named(K::MemberId, "rep", "fromcode", "fromdesc"),
    named(K::MemberId, "rep", "reccode", "recdesc"),
    named(K::MemberId, "str", "reccode", "recdesc"),
    named(K::MemberId, "ofr", "paycode", "paydesc"),
    named(K::MemberId, "ofr", "reccode", "recdesc"),
    named(K::MemberId, "dummy", "fdcode", "fdname"),
    named(K::MemberId, "rebates", "fdcode", "fdname"),
    // The member's own upline row: a new member under a freed I.D. would inherit it.
    {K::MemberId, "uplines", "idno", false, true, true, nullptr, N::None, 0},
    named(K::MemberId, "uplines", "idno2", nullptr, 1, N::Parts),

    // Item codes.
    named(K::ItemCode, "drdetails", "itemcode", "itemdesc"),
    named(K::ItemCode, "repdetails", "itemcode", "itemdesc"),
    named(K::ItemCode, "tradetails", "itemcode", "itemdesc"),
    named(K::ItemCode, "strdetails", "itemcode", "itemdesc"),
    source(K::ItemCode, "items", "itemcode"),
    part(K::ItemCode, "itemprices", "itemcode"),

    // Area (outlet) codes. Synchronisation walks the areas twice: pass 1, then pass 2.
    source(K::AreaCode, "area", "codes"),
    named(K::AreaCode, "dr", "tocode", "todesc"),
    named(K::AreaCode, "dr", "fromcode", "fromdesc"),
    named(K::AreaCode, "dummy", "areacode", "areadesc"),
    // A receipt or a rebate keeps its outlet's name; neither keeps the outlet from going.
    noted(K::AreaCode, "ofr", "areacode", "areadesc"),
    noted(K::AreaCode, "rebates", "areacode", "areadesc"),
    named(K::AreaCode, "setuptra", "areacode", "areadesc", 2),
    named(K::AreaCode, "rep", "tocode", "todesc", 2),
    named(K::AreaCode, "str", "tocode", "todesc", 2),
    named(K::AreaCode, "str", "fromcode", "fromdesc", 2),
    named(K::AreaCode, "tra", "outcode", "outdesc", 2),

    // Description and type codes.
    source(K::DescriptionCode, "descz", "desccode"),
    named(K::DescriptionCode, "items", "desccode", "itemdesc"),
    source(K::TypeCode, "typez", "typecode"),
    named(K::TypeCode, "items", "typecode", "itemtype"),
    noted(K::TypeCode, "rebates", "typecode", "typename"),

    // Document numbers: a header and its lines.
    source(K::DRNo, "dr", "drno"),
    part(K::DRNo, "drdetails", "drno"),
    source(K::TRANo, "tra", "trano"),
    part(K::TRANo, "tradetails", "trano"),
    source(K::STRNo, "str", "strno"),
    part(K::STRNo, "strdetails", "strno"),
    source(K::RepNo, "rep", "drno"),
    part(K::RepNo, "repdetails", "drno"),
    source(K::ORNo, "ofr", "orno"),
};

template <class Keep> QList<CodeReference> select(CodeKind kind, Keep keep) {
    QList<CodeReference> out;
    for (const CodeReference &r : kReferences)
        if (r.kind == kind && keep(r))
            out << r;
    return out;
}

} // namespace

QString CodeReference::where() const {
    return QLatin1String(table) + QLatin1Char('.') + QLatin1String(codeColumn);
}

std::span<const CodeReference> references::all() {
    return {std::begin(kReferences), std::end(kReferences)};
}

QList<CodeReference> references::of(CodeKind kind) {
    return select(kind, [](const CodeReference &) { return true; });
}

QList<CodeReference> references::blockingDelete(CodeKind kind) {
    return select(kind, [](const CodeReference &r) { return r.blocksDelete; });
}

QList<CodeReference> references::nameCopies(CodeKind kind) {
    return select(kind, [](const CodeReference &r) { return r.copy != NameCopy::None; });
}

QList<CodeReference> references::followingNewCode(CodeKind kind) {
    return select(kind, [](const CodeReference &r) { return r.followsNewCode; });
}

Result<QStringList> references::deleteBlockers(Database &db, CodeKind kind, const QString &code) {
    QStringList found;
    for (const CodeReference &r : blockingDelete(kind)) {
        auto row = db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1")
                                 .arg(QLatin1String(r.table), QLatin1String(r.codeColumn)),
                             {code});
        if (!row)
            return row.status();
        if (row->isValid())
            found << r.where();
    }
    return found;
}

} // namespace lumo
