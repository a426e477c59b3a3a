#pragma once

#include "store/current_user.h"
#include "stock/item_lines.h"
#include "stock/stock_kinds.h"
#include "store/database.h"
#include "store/outcome.h"
#include "store/result.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumo {

// Header fields of the D.R., S.T.R. and Replace areas; field i is column i of the header.
enum DocumentField {
    DocNumber = 0,
    DocSino = 1,
    DocDate = 2,
    DocTo = 3,
    DocToName = 4,
    DocFrom = 5,
    DocFromName = 6,
    DocReceived = 7,
    DocReceivedName = 8,
    DocRemarks = 9,
    DocDiscount = 10,
};

// A stored header.
struct DocumentHeader {
    QString number;
    QString sino;
    QDate date;
    QString toCode;
    QString toDesc;
    QString fromCode; // an outlet; the dealer's I.D. on a replacement
    QString fromDesc;
    QString recCode;
    QString recDesc;
    QString remarks;
    double discount = 0;
    bool posted = false;
};

// What SAVE receives: the fields as typed (the names are looked up again by the core).
struct DocumentForm {
    QString number;
    QString sino;
    QString date;
    QString toCode;
    QString fromCode;
    QString remarks;
    QString discount = QStringLiteral("0.00");
};

// Who saves: the signed-in user, whose name code becomes the Received person.
struct DocumentUser {
    CurrentUser user;
    bool drAccess = false; // the supervisor option "DRAccess" as the session read it
};

struct SavedDocument {
    QString number;
    bool updated = false;
    QString message; // the success box
};

// The document list: numbers, "-PTD" after a posted one.
struct DocumentList {
    QStringList entries;
    int count = 0;
};

// What leaving the number field comes to: the number padded, whether a document has it, and
// the derived number proposed for a second document (empty when none can be).
struct NumberProposal {
    QString number;   // padded as typed
    bool exists = false;
    QString proposal; // the derived number, or ""
    QString warning;  // every suffix is taken
};

// The registers of D.R.s, S.T.R.s and replacements: one pattern, their differences stated in
// the kind's table. Every write re-checks inside its own transaction.
class StockDocuments {
public:
    StockDocuments(Database &db, StockDoc doc);

    StockDoc doc() const { return m_doc; }
    // "D.R." or "S.T.R.": how the messages name the number.
    QString caption() const;

    Result<std::optional<DocumentHeader>> find(const QString &number);
    Result<DocumentList> list(bool descending);
    // "<count> D.&R. Nos." or "<count> S.T.&R. Nos.".
    QString countCaption(int count) const;
    Result<NumberProposal> proposeNumber(const QString &typed);

    // The save checks in their order; done when SAVE may go on.
    Outcome check(const DocumentForm &form, const DocumentUser &user);
    // Adds a new document (`update` false) or rewrites the stored one. A number that another
    // workstation saved meanwhile is refused on the number field, never stored twice.
    OutcomeOf<SavedDocument> save(const DocumentForm &form, const DocumentUser &user,
                                  bool update);
    // Deletes a document without lines.
    Outcome remove(const QString &number, const DocumentUser &user);
    // The access rule of the D.R. area: refused for levels 1 to 3 while "DRAccess" is on.
    Outcome access(const DocumentUser &user) const;

    // Every line of a D.R. as a line of this S.T.R., the D.R. number as typed.
    Outcome importDR(const QString &strNumber, const QString &drNumber);

    // The `statdesc` of a member, "" when there is none (the caption beside Received).
    Result<QString> memberStatus(const QString &idno);

    QString savedMessage(const QString &number, bool updated) const;
    QString deleteQuestion(const QString &number) const;

    // PREVIEW: report 14, 16 or 17 with the selection of one document or of a month.
    static int reportNumber(StockDoc doc);
    static QString reportSelection(StockDoc doc, const QString &number);
    static QString monthSelection(StockDoc doc, int month);
    // The formula PREVIEW sets first.
    static QString previewFormula() { return QStringLiteral("aaa='1'"); }
    // The kind whose report the number is; false for any other report.
    static bool reportKind(int report, StockDoc *doc);

    // The text a new S.T.R. shows and stores as its main center.
    static QString mainCenter();

private:
    Outcome checkFields(const DocumentForm &form, const DocumentUser &user, QDate *date,
                        double *discount, QString *toDesc, QString *fromDesc, QString *recDesc);
    Result<std::optional<DocumentHeader>> findIn(Database &db, const QString &number);

    Database &m_db;
    StockDoc m_doc;
};

} // namespace lumo
