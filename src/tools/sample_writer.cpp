/*
 * Writes a generated SampleYear into SQLite files through the raw sqlite3 handle behind the Qt
 * connection. writeYear fills the year database with YearWriter, which walks a fixed list of
 * tables and feeds each one row by row through a reusable prepared Insert; it then fills the
 * companion file with opening balances. writeUsers fills a users file with Argon2id hashes salted
 * from the seed. Records refer to members, areas, users, items and TRA records by index into the
 * year's vectors, and the writer turns those indexes into codes and display names as it binds.
 * Both database fills go through fill, which relaxes syncing while writing and checks integrity
 * afterwards.
 */
#include "tools/sample_writer.h"

#include "store/database.h"
#include "store/formats.h"
#include "store/schema.h"

#include <QByteArray>
#include <QSqlDriver>
#include <QTime>

#include <sodium.h>
#include <sqlite3.h>

#include <functional>
#include <map>
#include <set>

namespace lumo::sample {

namespace {

// Takes the sqlite3 pointer that the Qt SQLite driver wraps in a QVariant. The handle stays owned
// by the Database and is usable only while that Database lives.
sqlite3 *rawHandle(Database &db) {
    const QVariant handle = db.handle().driver()->handle();
    return *static_cast<sqlite3 *const *>(handle.data());
}

// SQLite allocates the error text, so it is copied into the Status before sqlite3_free releases
// it. A failure without text is reported as unknown error. A default Status means success here and
// in everything below.
Status execRaw(sqlite3 *db, const char *sql) {
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : "unknown error");
        sqlite3_free(message);
        return Status::failure(text);
    }
    return {};
}

// One prepared INSERT, bound column by column and run once per row.
class Insert {
public:
    // A failed prepare is not reported here. Its message is kept and returned by every later run,
    // so callers see it at the first row.
    Insert(sqlite3 *db, const QString &sql)
        : m_db(db) {
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_stmt, nullptr) != SQLITE_OK)
            m_error = QString::fromUtf8(sqlite3_errmsg(db));
    }
    // Finalizing releases the statement. Copying is deleted because two copies would finalize the
    // same statement twice.
    ~Insert() { sqlite3_finalize(m_stmt); }
    Insert(const Insert &) = delete;
    Insert &operator=(const Insert &) = delete;

    // Each bind takes the next parameter, counting from 1, so binds must come in exactly the order
    // of the column list. SQLITE_TRANSIENT makes SQLite copy the bytes, because the UTF-8 buffer
    // is destroyed when this method returns.
    Insert &text(const QString &value) {
        const QByteArray utf8 = value.toUtf8();
        sqlite3_bind_text(m_stmt, ++m_index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Insert &real(double value) {
        sqlite3_bind_double(m_stmt, ++m_index, value);
        return *this;
    }
    Insert &integer(qint64 value) {
        sqlite3_bind_int64(m_stmt, ++m_index, value);
        return *this;
    }
    Insert &null() {
        sqlite3_bind_null(m_stmt, ++m_index);
        return *this;
    }
    // An invalid date, such as a default QDate, is stored as NULL instead of text.
    Insert &date(const QDate &value) { return value.isValid() ? text(storedDate(value)) : null(); }

    // After stepping, the statement is reset, its bindings are cleared and the index goes back to
    // 0 before the result is checked, so the Insert is ready for the next row whether or not this
    // one failed. Because the bindings are cleared, parameters a row leaves unbound become NULL
    // instead of keeping the previous row's values.
    Status run() {
        if (!m_error.isEmpty())
            return Status::failure(m_error);
        const int rc = sqlite3_step(m_stmt);
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        m_index = 0;
        if (rc != SQLITE_DONE)
            return Status::failure(QString::fromUtf8(sqlite3_errmsg(m_db)));
        return {};
    }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    int m_index = 0;
    QString m_error;
};

// The count must equal the number of names in columns. For example, area with three columns gives
// INSERT INTO area (codes, Description, description2) VALUES (?,?,?).
QString insertSql(const char *table, const QString &columns, int count) {
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(QLatin1String(table), columns, marks.join(QLatin1Char(',')));
}

// Seconds since midnight become a QTime for displayTime; 48600 seconds is 13:30:00.
QString timeText(int seconds) {
    return displayTime(QTime::fromMSecsSinceStartOfDay(seconds * 1000));
}

// Writes every table of the year in one transaction per table.
class YearWriter {
public:
    YearWriter(const SampleYear &y, sqlite3 *db)
        : m_y(y)
        , m_db(db) {}

    // Each step runs in its own BEGIN and COMMIT, so its rows go in as one batch. The names only
    // label errors, and some steps fill more than one table: sched also fills sched2, and the
    // document steps fill their detail tables. A failing step is rolled back and ends the loop
    // with a message such as Table members: followed by the SQLite text. Tables committed before
    // it stay written.
    Status run() {
        using Step = Status (YearWriter::*)();
        const std::pair<const char *, Step> steps[] = {
            {"area", &YearWriter::areas},         {"members", &YearWriter::members},
            {"uplines", &YearWriter::uplines},    {"dummy", &YearWriter::secretaries},
            {"setuptra", &YearWriter::ranges},    {"descz", &YearWriter::descriptions},
            {"typez", &YearWriter::types},        {"items", &YearWriter::items},
            {"itemprices", &YearWriter::prices},  {"discount", &YearWriter::tiers},
            {"surcharge", &YearWriter::brackets}, {"sched", &YearWriter::schedules},
            {"dr", &YearWriter::deliveries},      {"str", &YearWriter::transfers},
            {"rep", &YearWriter::replacements},   {"tra", &YearWriter::tras},
            {"ofr", &YearWriter::receipts},       {"rebates", &YearWriter::rebates},
            {"deposits", &YearWriter::deposits},
        };
        for (const auto &[table, step] : steps) {
            if (Status s = execRaw(m_db, "BEGIN"); !s)
                return s;
            Status s = (this->*step)();
            if (s)
                s = execRaw(m_db, "COMMIT");
            if (!s) {
                execRaw(m_db, "ROLLBACK");
                return Status::failure(
                    QStringLiteral("Table %1: %2").arg(QLatin1String(table), s.error()));
            }
        }
        return {};
    }

private:
    // These indexes come from the year's records and are not checked, so they must lie inside the
    // vectors.
    const Area &area(int i) const { return m_y.areas[size_t(i)]; }
    const Member &member(int i) const { return m_y.members[size_t(i)]; }
    const User &user(int i) const { return m_y.users[size_t(i)]; }
    // A user with a negative member index has no member: its code is empty and its name is
    // UNKNOWN.
    QString userCode(int i) const {
        return user(i).member < 0 ? QString() : member(user(i).member).idno;
    }
    QString userName(int i) const {
        return user(i).member < 0 ? QStringLiteral("UNKNOWN")
                                  : member(user(i).member).displayName();
    }
    // Used as the posting date of posted records: the 17th of a month becomes the 1st of that
    // month.
    static QDate firstOfMonth(const QDate &d) { return QDate(d.year(), d.month(), 1); }

    Status areas() {
        Insert insert(m_db, insertSql("area", "codes, Description, description2", 3));
        for (const Area &a : m_y.areas)
            if (Status s = insert.text(a.code).text(a.description).text(a.province).run(); !s)
                return s;
        return {};
    }

    Status members() {
        Insert insert(m_db, insertSql("members",
                                      "idno, lastname, firstname, middlename, address, telno, sex, "
                                      "statcode, statdesc, datereg, actives, credits",
                                      12));
        for (const Member &m : m_y.members) {
            // The active flag is stored as the text YES or NO, and a missing registration date as
            // NULL.
            insert.text(m.idno).text(m.lastName).text(m.firstName).text(m.middleName);
            insert.text(m.address).text(m.telNo).text(m.sex).text(m.statCode).text(m.statDesc);
            insert.date(m.registered).text(m.active ? QStringLiteral("YES") : QStringLiteral("NO"));
            if (Status s = insert.real(m.credits).run(); !s)
                return s;
        }
        return {};
    }

    Status uplines() {
        Insert insert(m_db, insertSql("uplines",
                                      "idno, idno2, lastname, firstname, middlename, statdesc", 6));
        // Only members that have an upline get a row. idno2 and the name fields describe the
        // upline, copied from its own member record.
        for (const Member &m : m_y.members) {
            if (m.upline < 0)
                continue;
            const Member &up = member(m.upline);
            insert.text(m.idno).text(up.idno).text(up.lastName).text(up.firstName);
            if (Status s = insert.text(up.middleName).text(up.statDesc).run(); !s)
                return s;
        }
        return {};
    }

    Status secretaries() {
        Insert insert(m_db, insertSql("dummy", "areacode, areadesc, fdcode, fdname", 4));
        for (const Secretary &sec : m_y.secretaries) {
            // Each row pairs an area's code and display name with a member's id and display name.
            insert.text(area(sec.area).code).text(area(sec.area).displayName());
            if (Status s = insert.text(member(sec.member).idno)
                               .text(member(sec.member).displayName())
                               .run();
                !s)
                return s;
        }
        return {};
    }

    Status ranges() {
        Insert insert(m_db, insertSql("setuptra", "tralow, trahigh, areacode, areadesc", 4));
        for (const Range &r : m_y.ranges) {
            insert.real(r.low).real(r.high).text(area(r.area).code);
            if (Status s = insert.text(area(r.area).displayName()).run(); !s)
                return s;
        }
        return {};
    }

    Status descriptions() {
        Insert insert(m_db, insertSql("descz", "desccode, descdesc", 2));
        std::set<QString> seen;
        // Items share description codes, so the set lets only the first item with each code write
        // a row. Rows follow the order in which codes first appear, and a later item's different
        // name for the same code is ignored.
        for (const Item &item : m_y.items) {
            if (!seen.insert(item.descCode).second)
                continue;
            if (Status s = insert.text(item.descCode).text(item.descName).run(); !s)
                return s;
        }
        return {};
    }

    Status types() {
        Insert insert(m_db, insertSql("typez", "typecode, typedesc", 2));
        std::map<QString, QString> types;
        // emplace does not overwrite, so each type code keeps its first item's name. The map then
        // writes codes in sorted text order, so 01 comes before 02 whatever order the items were
        // in.
        for (const Item &item : m_y.items)
            types.emplace(item.typeCode, item.typeName);
        for (const auto &[code, name] : types)
            if (Status s = insert.text(code).text(name).run(); !s)
                return s;
        return {};
    }

    Status items() {
        Insert insert(
            m_db,
            insertSql("items", "itemcode, itemname, desccode, itemdesc, typecode, itemtype", 6));
        for (const Item &i : m_y.items) {
            insert.text(i.code).text(i.name).text(i.descCode).text(i.descName).text(i.typeCode);
            if (Status s = insert.text(i.typeName).run(); !s)
                return s;
        }
        return {};
    }

    Status prices() {
        Insert insert(m_db, insertSql("itemprices",
                                      "itemcode, pricecode, pricedesc, date1, date2, price", 6));
        for (const Price &p : m_y.prices) {
            // The item is named by its code, looked up from the item index; an invalid from or to
            // date becomes NULL.
            insert.text(m_y.items[size_t(p.item)].code).text(p.code).text(p.desc);
            if (Status s = insert.date(p.from).date(p.to).real(p.price).run(); !s)
                return s;
        }
        return {};
    }

    Status tiers() {
        // Double quotes make SQL read min and Max as column names.
        Insert insert(m_db, insertSql("discount", "\"min\", \"Max\", orders, types, discount", 5));
        for (const Tier &t : m_y.tiers)
            if (Status s = insert.real(t.min)
                               .real(t.max)
                               .integer(t.orders)
                               .text(t.types)
                               .real(t.percent)
                               .run();
                !s)
                return s;
        return {};
    }

    Status brackets() {
        Insert insert(m_db, insertSql("surcharge", "minn, maxx, surpercent", 3));
        for (const Bracket &b : m_y.brackets)
            if (Status s = insert.real(b.min).real(b.max).real(b.rate).run(); !s)
                return s;
        return {};
    }

    Status schedules() {
        // Both tables use one column list and are filled from the year's sched and sched2 in turn,
        // inside the single transaction that run opens for this step. Each Insert is finalized
        // when its pass of the loop ends.
        for (const char *table : {"sched", "sched2"}) {
            Insert insert(m_db, insertSql(table, "date1, date2, duedate", 3));
            const auto &rows = qstrcmp(table, "sched") == 0 ? m_y.sched : m_y.sched2;
            for (const Window &w : rows)
                if (Status s = insert.date(w.from).date(w.to).date(w.due).run(); !s)
                    return s;
        }
        return {};
    }

    // Writes nine item and amount values, then the document number and the posted flag as 1 or 0.
    // That makes eleven values, matching the detail column lists built below.
    Status lines(Insert &insert, const std::vector<Line> &lines, const QString &number,
                 bool posted) {
        for (const Line &l : lines) {
            const Item &item = m_y.items[size_t(l.item)];
            insert.text(item.code).text(item.name).text(l.priceCode).real(l.price);
            insert.text(l.priceDesc).real(l.qty).real(l.gross).real(l.discount).real(l.net);
            if (Status s = insert.text(number).integer(posted ? 1 : 0).run(); !s)
                return s;
        }
        return {};
    }

    static constexpr const char *kDetailColumns =
        "ItemCode, ItemDesc, PriceCode, Price, PriceDesc, QTY, GrossAmount, Discount, NetAmount";

    // Shared by deliveries, transfers and replacements, which differ only in table names, number
    // column and source. A header takes thirteen values: number, sino, date, destination area,
    // source code and name, receiver code and name, remarks, discount, posted flag and posting
    // date. The source is a member when fromDealer is set and an area otherwise. Each header is
    // written before its own lines.
    Status stockDocs(const char *header, const char *numberColumn, const char *details,
                     const char *detailNumber, const std::vector<StockDoc> &docs, bool fromDealer) {
        Insert head(m_db, insertSql(header,
                                    QStringLiteral("%1, sino, Dates, ToCode, ToDesc, FromCode, "
                                                   "FromDesc, reccode, recdesc, remarks, Discount, "
                                                   "posted, dateposted")
                                        .arg(QLatin1String(numberColumn)),
                                    13));
        Insert line(m_db,
                    insertSql(details,
                              QStringLiteral("%1, %2, Posted")
                                  .arg(QLatin1String(kDetailColumns), QLatin1String(detailNumber)),
                              11));
        for (const StockDoc &doc : docs) {
            // The year's posted check on the date decides the flag. A posted document stores the
            // first of its month as posting date, an unposted one stores NULL, and its lines carry
            // the same flag.
            const bool posted = m_y.posted(doc.date);
            head.text(doc.number).text(doc.sino).date(doc.date);
            head.text(area(doc.to).code).text(area(doc.to).displayName());
            if (fromDealer)
                head.text(member(doc.from).idno).text(member(doc.from).displayName());
            else
                head.text(area(doc.from).code).text(area(doc.from).displayName());
            head.text(userCode(doc.receiver)).text(userName(doc.receiver)).text(doc.remarks);
            head.real(doc.discount).integer(posted ? 1 : 0);
            head.date(posted ? firstOfMonth(doc.date) : QDate());
            if (Status s = head.run(); !s)
                return s;
            if (Status s = lines(line, doc.lines, doc.number, posted); !s)
                return s;
        }
        return {};
    }

    Status deliveries() { return stockDocs("dr", "DRNo", "drdetails", "DRNo", m_y.drs, false); }
    Status transfers() { return stockDocs("str", "STRNo", "strdetails", "STRNo", m_y.strs, false); }
    Status replacements() { return stockDocs("rep", "drno", "repdetails", "drno", m_y.reps, true); }

    Status tras() {
        Insert head(m_db,
                    insertSql("tra",
                              "TRANo, Dates, outcode, outdesc, NameCode, namedesc, nameadd, "
                              "reccode, recdesc, statcode, tratype, UpCode, UpDesc, discount, "
                              "discount2, discount3, times, posted, dateposted, duedate, nets, "
                              "prompt",
                              22));
        Insert line(
            m_db,
            insertSql("tradetails",
                      QStringLiteral("%1, TRANo, Posted").arg(QLatin1String(kDetailColumns)), 11));
        for (const Tra &t : m_y.tras) {
            const bool posted = m_y.posted(t.date);
            const Member &m = member(t.member);
            // Outlet indexes are offset by two into the area list, so outlet 0 is the third area.
            const Area &outlet = area(2 + t.outlet);
            QString address = m.address;
            // For CSH records the address is followed by " - " and the cash number as padNumber
            // gives it at width 8.
            if (t.type == QLatin1String("CSH"))
                address += QStringLiteral(" - ") + padNumber(t.cashNo, 8);
            // A previewed TRA adds U+00BA after the receiver's name and a flagged one adds *, in
            // that order, so a record that is both ends with U+00BA then *.
            QString personnel = userName(t.receiver);
            if (t.previewed)
                personnel += QChar(0x00BA);
            if (t.flagged)
                personnel += QLatin1Char('*');
            // Twenty-two values in the column order above. A missing upline is two empty strings,
            // not NULL, while nets and prompt are NULL unless the TRA was previewed.
            head.text(t.number).date(t.date).text(outlet.code).text(outlet.displayName());
            head.text(m.idno).text(m.displayName()).text(address);
            head.text(userCode(t.receiver)).text(personnel).text(m.statCode).text(t.type);
            if (t.upline >= 0)
                head.text(member(t.upline).idno).text(member(t.upline).displayName());
            else
                head.text(QString()).text(QString());
            head.real(t.d1).real(t.d2).real(t.d3).text(timeText(t.seconds));
            head.integer(posted ? 1 : 0).date(posted ? firstOfMonth(t.date) : QDate()).date(t.due);
            if (t.previewed)
                head.real(t.nets).real(t.prompt);
            else
                head.null().null();
            if (Status s = head.run(); !s)
                return s;
            if (Status s = lines(line, t.lines, t.number, posted); !s)
                return s;
        }
        return {};
    }

    Status receipts() {
        Insert insert(m_db, insertSql("ofr",
                                      "ORNo, Dates, times, tradesc, paycode, paydesc, amount, "
                                      "surcharge, reccode, recdesc, remarks, areacode, areadesc, "
                                      "charpay, tracode, duedate, promptz, posted, dateposted",
                                      19));
        for (const Receipt &r : m_y.receipts) {
            const bool posted = m_y.posted(r.date);
            // The outlet and the receiver come from the TRA record the receipt points at; the
            // payer is the receipt's own member.
            const Tra &record = m_y.tras[size_t(r.record)];
            const Member &payer = member(r.member);
            const Area &outlet = area(2 + record.outlet);
            // When charpay is P or C, the TRA description column holds O.T.C. instead of the
            // record's type.
            const bool editor = r.charpay == QLatin1String("P") || r.charpay == QLatin1String("C");
            insert.text(r.number).date(r.date).text(timeText(r.seconds));
            insert.text(editor ? QStringLiteral("O.T.C.") : record.type);
            insert.text(payer.idno).text(payer.displayName()).real(r.amount).real(r.surcharge);
            insert.text(userCode(record.receiver)).text(userName(record.receiver)).text(r.remarks);
            insert.text(outlet.code).text(outlet.displayName()).text(r.charpay);
            insert.text(payer.statCode).date(r.due).real(r.promptz).integer(posted ? 1 : 0);
            // Unlike the other tables, an unposted receipt stores its own date as posting date
            // instead of NULL.
            if (Status s = insert.date(posted ? firstOfMonth(r.date) : r.date).run(); !s)
                return s;
        }
        return {};
    }

    Status rebates() {
        Insert insert(m_db, insertSql("rebates",
                                      "typecode, TypeName, areacode, areadesc, fdcode, fdname, "
                                      "statcode, netamount, discount, discount2, discount3, "
                                      "discamount, Monthz, posted",
                                      14));
        for (const Rebate &r : m_y.rebates) {
            const Area &a = area(r.area);
            // As the rebates panel builds it from its area list line.
            const QString areaDesc = (a.description + QStringLiteral(", ") + a.province).trimmed();
            // With description CALAMBA and province LAGUNA, the area text is CALAMBA, LAGUNA.
            insert.text(r.typeCode).text(r.typeName).text(a.code).text(areaDesc);
            insert.text(member(r.member).idno)
                .text(member(r.member).displayName())
                .text(r.statCode);
            insert.real(r.netAmount).real(r.p1).real(r.p2).real(r.p3).real(r.amount);
            // The posted flag is 1 when the rebate's month is at or before the year's last posted
            // month. With lastPostedMonth 6, month 6 is posted and month 7 is not.
            if (Status s = insert.integer(r.month).integer(r.month <= m_y.lastPostedMonth).run();
                !s)
                return s;
        }
        return {};
    }

    Status deposits() {
        Insert insert(m_db, insertSql("deposits", "dates, bank, amamount, pmamount", 4));
        for (const Deposit &d : m_y.deposits) {
            insert.date(d.date).text(d.bank);
            // Only one of the two amount columns is filled: amamount for morning deposits,
            // pmamount otherwise, and the other is NULL.
            if (d.morning)
                insert.real(d.amount).null();
            else
                insert.null().real(d.amount);
            if (Status s = insert.run(); !s)
                return s;
        }
        return {};
    }

    const SampleYear &m_y;
    sqlite3 *m_db;
};

Status integrityOk(Database &db) {
    // SQLite answers the check with the single word ok when it finds nothing wrong. Any other text
    // is a failure and goes into the message with the file's path.
    auto check = db.scalar(QStringLiteral("PRAGMA integrity_check"));
    if (!check)
        return check.status();
    if (check->toString() != QLatin1String("ok"))
        return Status::failure(QStringLiteral("The file %1 failed its integrity check: %2")
                                   .arg(db.path(), check->toString()));
    return {};
}

// Fast filling: nothing else has the new file open, and a failed run is thrown away whole.
Status fill(const QString &path, const std::function<Status(sqlite3 *)> &writer) {
    // Syncing and the rollback journal are off while writer runs, then DELETE journaling and FULL
    // sync are put back. They are put back even after a failed write, and a failure there is
    // reported only if nothing failed earlier, so the first failure wins. The integrity check runs
    // only when everything before it succeeded.
    auto db = Database::open(path);
    if (!db)
        return db.status();
    sqlite3 *raw = rawHandle(*db);
    Status s = execRaw(raw, "PRAGMA synchronous=OFF");
    if (s)
        s = execRaw(raw, "PRAGMA journal_mode=OFF");
    if (s)
        s = writer(raw);
    if (Status back = execRaw(raw, "PRAGMA journal_mode=DELETE"); s && !back)
        s = back;
    if (Status back = execRaw(raw, "PRAGMA synchronous=FULL"); s && !back)
        s = back;
    if (s)
        s = integrityOk(*db);
    return s;
}

// Argon2id with a salt taken from the seed and the user name, in the standard encoded form that
// the sign-in check reads.
Result<QString> seededHash(const QString &password, const QString &userName, quint64 seed) {
    // sodium_init may be called again after it has succeeded once; only a negative result means
    // the library cannot be used.
    if (sodium_init() < 0)
        return Result<QString>::failure(QStringLiteral("The password library could not start."));
    const QByteArray text = CleanEntry(password).toUtf8();
    // The salt is a BLAKE2b hash, of length crypto_pwhash_SALTBYTES, over the user name's UTF-8
    // bytes followed by the eight bytes of the seed as held in memory. The same user and seed
    // therefore always give the same salt and the same hash string.
    QByteArray saltSource = userName.toUtf8();
    saltSource.append(reinterpret_cast<const char *>(&seed), sizeof seed);
    unsigned char salt[crypto_pwhash_SALTBYTES];
    crypto_generichash(salt, sizeof salt,
                       reinterpret_cast<const unsigned char *>(saltSource.constData()),
                       size_t(saltSource.size()), nullptr, 0);
    unsigned char hash[32];
    // mem is in bytes, but the encoded form gives memory in KiB, hence mem / 1024 below.
    const unsigned long long ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash(hash, sizeof hash, text.constData(), size_t(text.size()), salt, ops, mem,
                      crypto_pwhash_ALG_ARGON2ID13) != 0)
        return Result<QString>::failure(
            QStringLiteral("Not enough memory to protect the password."));
    // sodium_base64_ENCODED_LEN counts a terminating NUL, so the buffer is one byte longer than
    // the text, and fromLatin1 on constData stops at that NUL.
    auto b64 = [](const unsigned char *bytes, size_t size) {
        QByteArray out(
            int(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL_NO_PADDING)), '\0');
        sodium_bin2base64(out.data(), size_t(out.size()), bytes, size,
                          sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
        return QString::fromLatin1(out.constData());
    };
    // v=19 is Argon2 version 1.3 (0x13), the version ALG_ARGON2ID13 selects. p=1 matches the
    // single lane libsodium computes.
    return QStringLiteral("$argon2id$v=19$m=%1,t=%2,p=1$%3$%4")
        .arg(mem / 1024)
        .arg(ops)
        .arg(b64(salt, sizeof salt), b64(hash, sizeof hash));
}

} // namespace

Status writeYear(const SampleYear &year, const QString &yearDatabase, const QString &companion) {
    // The companion file is written only after the year file succeeded. Its begbal rows hold the
    // member's id as paycode, 0 as amount and the opening balance as amount2, all in one
    // transaction.
    Status s = fill(yearDatabase, [&](sqlite3 *db) { return YearWriter(year, db).run(); });
    if (!s)
        return s;
    return fill(companion, [&](sqlite3 *db) -> Status {
        if (Status b = execRaw(db, "BEGIN"); !b)
            return b;
        Insert insert(db, insertSql("begbal", "paycode, amount, amount2", 3));
        for (const OpeningBalance &b : year.openingBalances)
            if (Status r =
                    insert.text(year.members[size_t(b.member)].idno).real(0).real(b.amount).run();
                !r)
                return r;
        return execRaw(db, "COMMIT");
    });
}

Status writeUsers(const SampleYear &year, const QString &path, quint64 seed) {
    return createDatabaseFile(FileKind::Users, path, [&](Database &db) -> Status {
        const QString insert = QStringLiteral("INSERT INTO Logger (Username, RealName, Password, "
                                              "Levels, NameCode, lastaccess) VALUES (?,?,?,?,?,?)");
        // Each user's hash is salted from its own name and the seed. NameCode is its member's id,
        // or empty when it has none, and lastaccess is the year's until date.
        for (const User &u : year.users) {
            auto hash = seededHash(u.password, u.userName, seed);
            if (!hash)
                return hash.status();
            const QString code = u.member < 0 ? QString() : year.members[size_t(u.member)].idno;
            if (Status s = db.exec(
                    insert, {u.userName, u.realName, *hash, u.level, code, storedDate(year.until)});
                !s)
                return s;
        }
        // The finished users file must also pass the integrity check.
        return integrityOk(db);
    });
}

} // namespace lumo::sample
