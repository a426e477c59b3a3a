/*
 * Serves one stock document kind (D.R., S.T.R., replacement or T.R.A.), fixed at construction and
 * mapped through stockDocTables to its header and line tables. check validates a form without
 * writing. save repeats the access gate and checkFields inside a UnitOfWork, then rereads the
 * header to catch a concurrent save or a posted document before it inserts or updates. remove and
 * importDR pass writableDocument inside their own transaction. The report helpers map a kind to
 * its report number and build record-selection texts.
 */
#include "stock/stock_documents.h"

#include "members/areas.h"
#include "stock/double_numbers.h"
#include "stock/posting_guard.h"
#include "store/entry_checks.h"
#include "store/formats.h"
#include "store/lookups.h"

#include <QLocale>

namespace lumo {

namespace {

// Only literal table and column names from stockDocTables pass through here into SQL.
QString name(const char *identifier) {
    return QLatin1String(identifier);
}

// A lookup that returns an empty text or "UNKNOWN" counts as naming nobody.
bool unknownName(const QString &text) {
    return text.isEmpty() || text == kUnknown;
}

// T.R.A. falls through the switch to the final return, and so does any value outside the listed
// cases.
DoubleKind doubleKind(StockDoc doc) {
    switch (doc) {
    case StockDoc::DR:
        return DoubleKind::DR;
    case StockDoc::STR:
        return DoubleKind::STR;
    case StockDoc::Rep:
        return DoubleKind::Rep;
    case StockDoc::TRA:
        break;
    }
    return DoubleKind::TRA;
}

// The header columns after the number, in their stored order.
const QString kHeaderColumns = QStringLiteral(
    "sino, Dates, ToCode, ToDesc, FromCode, FromDesc, reccode, recdesc, remarks, Discount");

} // namespace

// Keeps a reference to the database, which must outlive this object.
StockDocuments::StockDocuments(Database &db, StockDoc doc)
    : m_db(db)
    , m_doc(doc) {}

QString StockDocuments::caption() const {
    return QLatin1String(stockDocTables(m_doc).numberCaption);
}

// The S.I. No. stored for an S.T.R. saved with a blank S.I. No.
QString StockDocuments::mainCenter() {
    return QStringLiteral("MANILA");
}

// The same lookup as findIn, on this object's own database.
Result<std::optional<DocumentHeader>> StockDocuments::find(const QString &number) {
    return findIn(m_db, number);
}

Result<std::optional<DocumentHeader>> StockDocuments::findIn(Database &db, const QString &number) {
    const StockDocTables &t = stockDocTables(m_doc);
    // With duplicate numbers, the first row by rowid is read. Column 0 is the number, columns 1 to
    // 10 follow kHeaderColumns in order, and column 11 is posted.
    auto row = db.firstRow(QStringLiteral("SELECT %1, %2, posted FROM %3 WHERE %1 = ? ORDER BY "
                                          "rowid LIMIT 1")
                               .arg(name(t.headerNumber), kHeaderColumns, name(t.header)),
                           {number});
    if (!row)
        return row.status();
    // No row is an empty optional, not an error.
    if (row->isEmpty())
        return std::optional<DocumentHeader>();
    DocumentHeader h;
    h.number = row->value(0).toString();
    h.sino = row->value(1).toString();
    h.date = parseDate(row->value(2).toString());
    h.toCode = row->value(3).toString();
    h.toDesc = row->value(4).toString();
    h.fromCode = row->value(5).toString();
    h.fromDesc = row->value(6).toString();
    h.recCode = row->value(7).toString();
    h.recDesc = row->value(8).toString();
    h.remarks = row->value(9).toString();
    h.discount = row->value(10).toDouble();
    h.posted = row->value(11).toInt() != 0;
    return std::optional<DocumentHeader>(h);
}

// Entries are ordered by the number text; a posted document's entry carries the suffix "-PTD".
Result<DocumentList> StockDocuments::list(bool descending) {
    const StockDocTables &t = stockDocTables(m_doc);
    auto rows = m_db.query(QStringLiteral("SELECT %1, posted FROM %2 ORDER BY %1 %3")
                               .arg(name(t.headerNumber), name(t.header),
                                    descending ? QStringLiteral("DESC") : QStringLiteral("ASC")));
    if (!rows)
        return rows.status();
    DocumentList list;
    while (rows->next()) {
        QString entry = rows->value(0).toString();
        if (rows->value(1).toInt() != 0)
            entry += QStringLiteral("-PTD");
        list.entries << entry;
    }
    list.count = int(list.entries.size());
    return list;
}

// English digit grouping, so 1234 gives "1,234 S.T.&R. Nos." for S.T.R.s; every other kind gets
// "D.&R. Nos.".
QString StockDocuments::countCaption(int count) const {
    const QString n = QLocale(QLocale::English).toString(count);
    return m_doc == StockDoc::STR ? n + QStringLiteral(" S.T.&R. Nos.")
                                  : n + QStringLiteral(" D.&R. Nos.");
}

// A free number returns with exists false and no proposal. A taken one gets GetDoubleNo's
// alternative and warning for this kind.
Result<NumberProposal> StockDocuments::proposeNumber(const QString &typed) {
    NumberProposal p;
    p.number = padCode(CleanEntry(typed), 6);
    auto found = find(p.number);
    if (!found)
        return found.status();
    p.exists = found->has_value();
    if (!p.exists)
        return p;
    auto derived = GetDoubleNo(m_db, doubleKind(m_doc), p.number);
    if (!derived)
        return derived.status();
    p.proposal = derived->number;
    p.warning = derived->warning;
    return p;
}

// Only D.R.s are gated: a user with drAccess at level 1 to 3 is refused, while level 0 and levels
// above 3 pass. Other kinds always pass.
Outcome StockDocuments::access(const DocumentUser &user) const {
    if (m_doc == StockDoc::DR && user.drAccess && user.user.level >= 1 && user.user.level <= 3)
        return Outcome::refused(levelFourRefusal(user.user));
    return Outcome::done();
}

// Checks run in a fixed order and stop at the first refusal, which names the field for the cursor:
// date range, posted month, number, S.I. No. (not for S.T.R.s), To area, From, personnel,
// discount. Each output is written only once its check passes.
Outcome StockDocuments::checkFields(const DocumentForm &form, const DocumentUser &user,
                                    QDate *date, double *discount, QString *toDesc,
                                    QString *fromDesc, QString *recDesc) {
    *date = parseDate(form.date.trimmed());
    if (!entryDateInRange(*date))
        return Outcome::refused(invalidEntryDateMessage(), DocDate);
    if (Outcome o = postedMonthRefusal(m_db, *date, DocDate); !o)
        return o;

    // The number is cleaned and padded to 6 before the test, so an entry that pads to "000000" is
    // refused like an empty one.
    const QString number = padCode(CleanEntry(form.number), 6);
    if (number.isEmpty() || number == QLatin1String("000000"))
        return Outcome::refused(
            caption() + QStringLiteral(" No. field should not be empty or 000000. Re-check entries."),
            DocNumber);
    if (m_doc != StockDoc::STR && form.sino.trimmed().isEmpty())
        return Outcome::refused(
            QStringLiteral("S.I. No. field should not be empty. Re-check entries."), DocSino);

    // Each code's name, or the refusal of a code that names nobody.
    const auto named = [](const Result<QString> &name, const QString &message, int field,
                          QString *out) {
        if (!name)
            return Outcome::failed(name.error());
        if (unknownName(*name))
            return Outcome::refused(message, field);
        *out = *name;
        return Outcome::done();
    };
    if (Outcome o = named(GetAreaName(m_db, padCode(CleanEntry(form.toCode), 6)),
                          QStringLiteral("Area Code (To) not found in library database. Re-check "
                                         "entries."),
                          DocTo, toDesc);
        !o)
        return o;
    const QString fromCode = padCode(CleanEntry(form.fromCode), 6);
    // For replacements the From code is a franchise dealer's member code; for the other kinds it
    // is an area.
    if (Outcome o =
            m_doc == StockDoc::Rep
                ? named(GetMemberName(m_db, fromCode),
                        QStringLiteral("Franchise Dealer Code not found in library database. "
                                       "Re-check entries."),
                        DocFrom, fromDesc)
                : named(GetAreaName(m_db, fromCode),
                        QStringLiteral("Area Code (From) not found in library database. "
                                       "Re-check entries."),
                        DocFrom, fromDesc);
        !o)
        return o;
    // The received-by code is the signed-in user's nameCode, not a form field.
    if (Outcome o = named(GetMemberName(m_db, user.user.nameCode),
                          QStringLiteral("Personnel Code not found in library database. Re-check "
                                         "entries."),
                          DocReceived, recDesc);
        !o)
        return o;

    // A blank discount counts as "0.00"; any other text must be a number from 0 to 100.
    const QString discountText =
        form.discount.trimmed().isEmpty() ? QStringLiteral("0.00") : form.discount;
    if (!numberInRange(discountText, 0, 100, discount))
        return Outcome::refused(numberRangeMessage(0, 100), DocDiscount);
    return Outcome::done();
}

// Runs the same gates as save, with no transaction and no existence test, and discards the
// resolved values.
Outcome StockDocuments::check(const DocumentForm &form, const DocumentUser &user) {
    if (Outcome o = access(user); !o)
        return o;
    QDate date;
    double discount = 0;
    QString toDesc, fromDesc, recDesc;
    return checkFields(form, user, &date, &discount, &toDesc, &fromDesc, &recDesc);
}

// Access is checked before the transaction starts; the field checks and the existence reread run
// inside it, together with the write.
OutcomeOf<SavedDocument> StockDocuments::save(const DocumentForm &form, const DocumentUser &user,
                                              bool update) {
    if (Outcome o = access(user); !o)
        return o;
    const StockDocTables &t = stockDocTables(m_doc);
    UnitOfWork work(m_db);
    if (!work.started())
        return Outcome::failed(work.started().error());

    QDate date;
    double discount = 0;
    QString toDesc, fromDesc, recDesc;
    if (Outcome o = checkFields(form, user, &date, &discount, &toDesc, &fromDesc, &recDesc); !o)
        return o;

    const QString number = padCode(CleanEntry(form.number), 6);
    auto existing = findIn(m_db, number);
    if (!existing)
        return Outcome::failed(existing.error());
    // A new document whose number now exists is refused rather than inserted as a second header.
    if (!update && *existing)
        return Outcome::refused(caption() + QStringLiteral(" No. %1 was saved meanwhile by another "
                                                           "workstation. Re-check entries.")
                                                .arg(number),
                                DocNumber);
    // An update needs a recorded, unposted document whose stored date is outside posted months;
    // checkFields has already checked the new date.
    if (update) {
        if (!*existing)
            return Outcome::refused(notRecordedMessage(m_doc, number), DocNumber);
        if ((*existing)->posted)
            return Outcome::refused(postedDocumentMessage(caption(), number));
        // Moving a document out of a posted month is an edit of that month.
        if (Outcome o = postedMonthRefusal(m_db, (*existing)->date, DocDate); !o)
            return o;
    }

    // The S.I. No. is stored cleaned; only an S.T.R. replaces a blank one with the main center.
    QString sino = CleanEntry(form.sino);
    if (m_doc == StockDoc::STR && sino.isEmpty())
        sino = mainCenter();
    // This order must match kHeaderColumns for the insert and the SET list for the update.
    const QVariantList values = {sino,
                                 storedDate(date),
                                 padCode(CleanEntry(form.toCode), 6),
                                 toDesc,
                                 padCode(CleanEntry(form.fromCode), 6),
                                 fromDesc,
                                 user.user.nameCode,
                                 recDesc,
                                 form.remarks.trimmed(),
                                 discount};
    Status written;
    // The update targets the first header row by rowid, the one findIn reads, with the number
    // bound last; the insert binds it first.
    if (update)
        written = m_db.exec(
            QStringLiteral("UPDATE %1 SET sino = ?, Dates = ?, ToCode = ?, ToDesc = ?, FromCode "
                           "= ?, FromDesc = ?, reccode = ?, recdesc = ?, remarks = ?, Discount = "
                           "? WHERE rowid = (SELECT rowid FROM %1 WHERE %2 = ? ORDER BY rowid "
                           "LIMIT 1)")
                .arg(name(t.header), name(t.headerNumber)),
            values + QVariantList{number});
    else
        written = m_db.exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?, ?, ?, ?, ?, ?, "
                                           "?, ?, ?, ?)")
                                .arg(name(t.header), name(t.headerNumber), kHeaderColumns),
                            QVariantList{number} + values);
    if (!written)
        return Outcome::failed(written.error());
    // The commit comes only after a successful write; every earlier return leaves without
    // committing.
    if (Status s = work.commit(); !s)
        return Outcome::failed(s.error());
    return SavedDocument{number, update, savedMessage(number, update)};
}

// Refused while any item lines remain. Only the first header row by rowid with this number is
// deleted.
Outcome StockDocuments::remove(const QString &number, const DocumentUser &user) {
    if (Outcome o = access(user); !o)
        return o;
    const StockDocTables &t = stockDocTables(m_doc);
    UnitOfWork work(m_db);
    if (!work.started())
        return Outcome::failed(work.started().error());
    auto target = writableDocument(m_db, m_doc, number);
    if (!target)
        return target;
    auto lines = m_db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?")
                                 .arg(name(t.lines), name(t.linesNumber)),
                             {number});
    if (!lines)
        return Outcome::failed(lines.error());
    if (lines->toInt() > 0)
        return Outcome::refused(caption() +
                                QStringLiteral(" No. %1 has item lines. Remove them first. "
                                               "Re-check entries.")
                                    .arg(number));
    if (Status s = m_db.exec(QStringLiteral("DELETE FROM %1 WHERE rowid = (SELECT rowid FROM %1 "
                                            "WHERE %2 = ? ORDER BY rowid LIMIT 1)")
                                 .arg(name(t.header), name(t.headerNumber)),
                             {number});
        !s)
        return Outcome::failed(s.error());
    return Outcome::from(work.commit());
}

// Copies the D.R.'s lines in rowid order under the S.T.R. number, carrying each line's Posted
// value as it is. The S.T.R. must pass writableDocument; a D.R. without lines inserts nothing and
// still commits.
Outcome StockDocuments::importDR(const QString &strNumber, const QString &drNumber) {
    UnitOfWork work(m_db);
    if (!work.started())
        return Outcome::failed(work.started().error());
    auto target = writableDocument(m_db, StockDoc::STR, strNumber);
    if (!target)
        return target;
    if (Status s = m_db.exec(
            QStringLiteral("INSERT INTO strdetails (ItemCode, ItemDesc, PriceCode, Price, "
                           "PriceDesc, QTY, GrossAmount, Discount, NetAmount, Posted, STRNo) "
                           "SELECT ItemCode, ItemDesc, PriceCode, Price, PriceDesc, QTY, "
                           "GrossAmount, Discount, NetAmount, Posted, ? FROM drdetails WHERE "
                           "DRNo = ? ORDER BY rowid"),
            {strNumber, drNumber});
        !s)
        return Outcome::failed(s.error());
    return Outcome::from(work.commit());
}

namespace {

// Ties a kind to its report number and to the field names its record selection uses.
struct DocumentReport {
    StockDoc doc;
    int number;
    const char *field; // as the record selection names the number and the date
    const char *dateField;
};

// T.R.A. has no entry here.
constexpr DocumentReport kReports[] = {
    {StockDoc::DR, 14, "{DR.DRNo}", "{DR.Dates}"},
    {StockDoc::STR, 16, "{STR.STRNo}", "{STR.Dates}"},
    {StockDoc::Rep, 17, "{Rep.DRNo}", "{Rep.Dates}"},
};

// Any kind without an entry, such as T.R.A., gets the D.R. entry.
const DocumentReport &reportOf(StockDoc doc) {
    for (const DocumentReport &r : kReports)
        if (r.doc == doc)
            return r;
    return kReports[0];
}

} // namespace

int StockDocuments::reportNumber(StockDoc doc) {
    return reportOf(doc).number;
}

// Example: D.R. 000123 gives "{DR.DRNo}='000123'".
QString StockDocuments::reportSelection(StockDoc doc, const QString &number) {
    // Numbers never hold a quote (entries are cleaned), but a selection doubles one anyway.
    return QStringLiteral("%1='%2'")
        .arg(QLatin1String(reportOf(doc).field), QString(number).replace('\'', "''"));
}

// Example: month 5 of S.T.R.s gives "month({STR.Dates})=5".
QString StockDocuments::monthSelection(StockDoc doc, int month) {
    return QStringLiteral("month(%1)=%2").arg(QLatin1String(reportOf(doc).dateField)).arg(month);
}

// The reverse of reportNumber; doc is left untouched when the number matches no entry.
bool StockDocuments::reportKind(int report, StockDoc *doc) {
    for (const DocumentReport &r : kReports)
        if (r.number == report) {
            *doc = r.doc;
            return true;
        }
    return false;
}

QString StockDocuments::savedMessage(const QString &number, bool updated) const {
    return entrySavedMessage(caption() + QStringLiteral(" No. ") + number, updated);
}

// The status of the first member row by rowid with this ID number.
Result<QString> StockDocuments::memberStatus(const QString &idno) {
    auto status = m_db.scalar(
        QStringLiteral("SELECT statdesc FROM members WHERE idno = ? ORDER BY rowid LIMIT 1"), {idno});
    if (!status)
        return status.status();
    return status->toString();
}

// Used before remove; the caption names this object's kind.
QString StockDocuments::deleteQuestion(const QString &number) const {
    return QStringLiteral("Do you really want to delete %1 No. %2 permanently?")
        .arg(caption(), number);
}

} // namespace lumo
