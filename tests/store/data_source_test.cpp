/*
 * Tests DataSource, a cursor over one table of a yearly file described by table, filter, filter
 * parameters and sort column. Each fixture test makes a fresh year file and seeds it through its
 * own Database connection. It then refreshes a DataSource opened on the same path and walks,
 * searches, reorders or edits it. Cases cover cursor edges, field metadata, text conversion and
 * display, and edits against rows changed elsewhere. They also check that no lock is held between
 * calls and that a large source is read on demand. A last test pins the column order of entry
 * tables.
 */
#include "store/data_source.h"

#include "store/database.h"
#include "temp_files.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace lumo;
using lumo::test::TempFiles;

namespace {

// m_db is a connection apart from any DataSource, which opens the file by path, so writes through
// m_db reach the file behind the cursor's back.
class DataSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = m_files.make(FileKind::Year);
        auto db = Database::open(m_path);
        ASSERT_TRUE(db.ok()) << db.error().toStdString();
        m_db = *db;
    }

    void addMember(const QString &idno, const QString &lastname, const QString &statcode) {
        ASSERT_TRUE(m_db.exec("INSERT INTO members (idno, lastname, statcode) VALUES (?, ?, ?)",
                              {idno, lastname, statcode}));
    }

    // A failed query gives an empty list instead of a failure, so callers compare the list itself.
    QStringList column(const QString &sql, const QVariantList &params = {}) {
        QStringList out;
        auto q = m_db.query(sql, params);
        while (q && q->next())
            out << q->value(0).toString();
        return out;
    }

    // Steps from the first row until moveNext returns false, leaving the cursor past the last row;
    // an empty source gives an empty list.
    QStringList walk(DataSource &ds, const QString &name) {
        QStringList out;
        for (bool on = ds.moveFirst(); on; on = ds.moveNext())
            out << ds.value(name).toString();
        return out;
    }

    TempFiles m_files;
    QString m_path;
    Database m_db;
};

TEST_F(DataSourceTest, CursorWalksTheFilteredRowsInOrderWithBofAndEof) {
    addMember("000003", "CRUZ", "1");
    addMember("000001", "SANTOS", "1");
    addMember("000002", "ABAD", "2");
    addMember("000004", "BAUTISTA", "1");

    // Statcode 1 in lastname order gives BAUTISTA 000004, CRUZ 000003 and SANTOS 000001, leaving
    // out ABAD. refresh lands on the first of them, at position 0.
    DataSource ds(m_path, {"members", "statcode = ?", {"1"}, "lastname"});
    ASSERT_TRUE(ds.refresh());
    EXPECT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(ds.position(), 0);
    EXPECT_FALSE(ds.bof());
    EXPECT_EQ(ds.value("LASTNAME").toString(), "BAUTISTA");

    // Column 1 is lastname in the members column order.
    EXPECT_TRUE(ds.moveLast());
    EXPECT_EQ(ds.value(1).toString(), "SANTOS");
    // Past the last row the position equals the count, 3, eof is set and value returns an invalid
    // QVariant; another moveNext stays there.
    EXPECT_FALSE(ds.moveNext());
    EXPECT_TRUE(ds.eof());
    EXPECT_FALSE(ds.value(0).isValid());
    EXPECT_FALSE(ds.moveNext()); // stays after the last
    EXPECT_EQ(ds.position(), 3);

    EXPECT_TRUE(ds.moveFirst());
    // movePrevious from the first row fails and sets bof; the next moveNext comes back to the
    // first row.
    EXPECT_FALSE(ds.movePrevious());
    EXPECT_TRUE(ds.bof());
    EXPECT_TRUE(ds.moveNext());
    EXPECT_EQ(ds.value("idno").toString(), "000004");

    EXPECT_EQ(walk(ds, "lastname"), QStringList({"BAUTISTA", "CRUZ", "SANTOS"}));
    // Positions run from 0 to 2, so 3 is refused.
    EXPECT_FALSE(ds.moveTo(3));
    EXPECT_TRUE(ds.moveTo(1));
    EXPECT_EQ(ds.record().value("lastname").toString(), "CRUZ");
}

// Indexes follow the members order pinned in the YearSchema test, where datereg is tenth and
// credits twelfth.
TEST_F(DataSourceTest, FieldsAreTheTablesColumnsByNameInAnyCaseWithDeclaredTypes) {
    DataSource ds(m_path, {"members"});
    ASSERT_TRUE(ds.refresh());
    ASSERT_EQ(ds.fieldCount(), 12);
    EXPECT_EQ(ds.fieldIndex("IDNO"), 0);
    EXPECT_EQ(ds.fieldIndex("DateReg"), 9);
    EXPECT_EQ(ds.fieldIndex("nosuch"), -1);
    EXPECT_EQ(ds.fieldName(11), "credits");
    EXPECT_EQ(ds.fieldType(0), "TEXT");
    EXPECT_EQ(ds.fieldType(9), "DATE");
    EXPECT_EQ(ds.fieldType(11), "REAL");
}

// With no rows, bof and eof are both true and every row operation fails.
TEST_F(DataSourceTest, EmptySourceHasNoCurrentRowAndRefusesEdit) {
    DataSource ds(m_path, {"members"});
    ASSERT_TRUE(ds.refresh());
    EXPECT_EQ(ds.recordCount(), 0);
    EXPECT_TRUE(ds.bof());
    EXPECT_TRUE(ds.eof());
    EXPECT_FALSE(ds.moveFirst());
    EXPECT_FALSE(ds.value(0).isValid());
    EXPECT_FALSE(ds.edit());
    EXPECT_FALSE(ds.deleteCurrent());
    EXPECT_FALSE(ds.findFirst("idno = ?", {"000001"}));
}

TEST_F(DataSourceTest, MissingFileOrTableFails) {
    DataSource noFile(m_files.path("nosuch.mdb"), {"members"});
    EXPECT_FALSE(noFile.refresh());
    DataSource noTable(m_path, {"nosuch"});
    const Status s = noTable.refresh();
    EXPECT_FALSE(s);
    EXPECT_TRUE(s.error().contains("nosuch"));
}

// In lastname order the rows run ABAD, SANCHEZ 000002, SANCHEZ 000004, SANTOS, so san% stops at
// 000002. Equality also matches sanchez to SANCHEZ.
TEST_F(DataSourceTest, FindFirstTakesTheFirstMatchInTheSourcesOrderIgnoringCase) {
    addMember("000001", "SANTOS", "1");
    addMember("000002", "SANCHEZ", "1");
    addMember("000003", "ABAD", "1");
    addMember("000004", "SANCHEZ", "2");
    DataSource ds(m_path, {"members", {}, {}, "lastname"});
    ASSERT_TRUE(ds.refresh());

    EXPECT_TRUE(ds.findFirst("lastname like ?", {"san%"}));
    EXPECT_FALSE(ds.noMatch());
    EXPECT_EQ(ds.value("idno").toString(), "000002"); // SANCHEZ before SANTOS; ties by storage

    EXPECT_TRUE(ds.findFirst("lastname = ? and statcode = ?", {"sanchez", "2"}));
    EXPECT_EQ(ds.value("idno").toString(), "000004");

    // A search with no match sets noMatch and leaves the cursor where it was.
    const int before = ds.position();
    EXPECT_FALSE(ds.findFirst("lastname = ?", {"REYES"}));
    EXPECT_TRUE(ds.noMatch());
    EXPECT_EQ(ds.position(), before);

    // A bad condition also returns false, but it fills the Status out parameter with a failure,
    // which tells it apart from no match.
    Status error;
    EXPECT_FALSE(ds.findFirst("nosuchcolumn = ?", {"x"}, &error));
    EXPECT_FALSE(error);
    EXPECT_EQ(ds.position(), before);
}

// 000001 sorts first by idno but was inserted after refresh, so the search sees only the refreshed
// rows and finds 000002.
TEST_F(DataSourceTest, FindFirstIgnoresRowsAddedAfterTheRefresh) {
    addMember("000002", "SANTOS", "1");
    DataSource ds(m_path, {"members", {}, {}, "idno"});
    ASSERT_TRUE(ds.refresh());
    addMember("000001", "SANTOS", "1");
    EXPECT_TRUE(ds.findFirst("lastname = ?", {"SANTOS"}));
    EXPECT_EQ(ds.value("idno").toString(), "000002");
    EXPECT_EQ(ds.recordCount(), 1);
}

// reorder takes the column name in any case and sorts descending when its second argument is true.
// It keeps the statcode filter, so ZAMORA never appears. It refuses text that is not a column
// name, and the table survives.
TEST_F(DataSourceTest, ReorderRereadsByAColumnBothWaysAndKeepsTheFilter) {
    addMember("000001", "CRUZ", "1");
    addMember("000002", "ABAD", "1");
    addMember("000003", "BAUTISTA", "1");
    addMember("000004", "ZAMORA", "3");
    DataSource ds(m_path, {"members", "statcode = ?", {"1"}, {}});
    ASSERT_TRUE(ds.refresh());
    ASSERT_TRUE(ds.reorder("LastName"));
    EXPECT_EQ(walk(ds, "lastname"), QStringList({"ABAD", "BAUTISTA", "CRUZ"}));
    ASSERT_TRUE(ds.reorder("lastname", true));
    EXPECT_EQ(walk(ds, "lastname"), QStringList({"CRUZ", "BAUTISTA", "ABAD"}));
    EXPECT_FALSE(ds.reorder("lastname; drop table members"));
    EXPECT_TRUE(m_db.hasTable("members"));
}

TEST_F(DataSourceTest, TypedTextsAreStoredByColumnTypeOrRefused) {
    const struct {
        const char *type;
        const char *text;
        QVariant stored; // invalid QVariant: refused
        bool refused;
    } cases[] = {
        {"DATE", "March 5, 2010", QString("2010-03-05"), false},
        {"DATE", "03/05/2010", QString("2010-03-05"), false},
        {"DATE", "3-5-2010", QString("2010-03-05"), false},
        {"DATE", "2010-03-05", QString("2010-03-05"), false},
        {"DATE", "02/30/2010", {}, true},
        {"DATE", "SOON", {}, true},
        {"DATE", "  ", {}, false},
        {"REAL", "1,234.50", 1234.5, false},
        {"REAL", "-7", -7.0, false},
        {"REAL", "12A", {}, true},
        {"REAL", "", {}, false},
        {"INTEGER", "12", qlonglong(12), false},
        {"INTEGER", "1.5", {}, true},
        {"BOOLEAN", "yes", 1, false},
        {"BOOLEAN", "TRUE", 1, false},
        {"BOOLEAN", "0", 0, false},
        {"BOOLEAN", "no", 0, false},
        {"BOOLEAN", "maybe", {}, true},
        {"TEXT", "", QString(""), false},
        {"TEXT", "DELA CRUZ", QString("DELA CRUZ"), false},
    };
    // Dates read month first, so 03/05/2010 is March 5 and 02/30/2010 is refused. Blank dates and
    // empty reals are accepted as null, while empty TEXT stays a non-null empty string. A refused
    // case checks only that toStored failed.
    for (const auto &c : cases) {
        auto stored = DataSource::toStored(c.type, c.text);
        SCOPED_TRACE(std::string(c.type) + " '" + c.text + "'");
        EXPECT_EQ(stored.ok(), !c.refused);
        if (stored.ok()) {
            EXPECT_EQ(stored->isNull(), c.stored.isNull());
            if (!c.stored.isNull()) {
                EXPECT_EQ(*stored, c.stored);
            }
        }
    }
}

// A stored 2010-03-05 shows as March 5, 2010 and reads back as a QDate, 1234.5 shows as 1,234.50,
// and a null lastname shows as empty.
TEST_F(DataSourceTest, DisplayTextShowsLongDatesAmountsAndEmptyForNull) {
    ASSERT_TRUE(m_db.exec("INSERT INTO members (idno, datereg, credits) VALUES (?, ?, ?)",
                          {"000001", "2010-03-05", 1234.5}));
    DataSource ds(m_path, {"members"});
    ASSERT_TRUE(ds.refresh());
    EXPECT_EQ(ds.text("datereg"), "March 5, 2010");
    EXPECT_EQ(ds.date("datereg"), QDate(2010, 3, 5));
    EXPECT_EQ(ds.text("credits"), "1,234.50");
    EXPECT_EQ(ds.text("lastname"), "");
    EXPECT_EQ(ds.text("idno"), "000001");
}

// firstRow can read the new row because the table starts empty. Dates is stored in ISO form, and
// discount2 and posted hold 1.0 and 0 without being set.
TEST_F(DataSourceTest, NewRowTakesSetColumnsAndTheTableDefaultsForTheRest) {
    DataSource ds(m_path, {"tra"});
    ASSERT_TRUE(ds.refresh());
    ASSERT_TRUE(ds.addNew());
    ASSERT_TRUE(ds.setField("trano", "000042"));
    ASSERT_TRUE(ds.setField("Dates", "March 5, 2010"));
    ASSERT_TRUE(ds.setField("discount", "2.5"));
    ASSERT_TRUE(ds.update());
    EXPECT_FALSE(ds.editing());

    auto row = m_db.firstRow("SELECT TRANo, Dates, discount, discount2, posted FROM tra");
    ASSERT_TRUE(row.ok());
    EXPECT_EQ(row->value(0).toString(), "000042");
    EXPECT_EQ(row->value(1).toString(), "2010-03-05");
    EXPECT_DOUBLE_EQ(row->value(2).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(row->value(3).toDouble(), 1.0);
    EXPECT_EQ(row->value(4).toInt(), 0);
}

// The refused datereg error names its column. After cancelUpdate nothing is pending, so update
// fails and no row is written.
TEST_F(DataSourceTest, RefusedValueLeavesTheColumnUnsetAndCancelWritesNothing) {
    DataSource ds(m_path, {"members"});
    ASSERT_TRUE(ds.refresh());
    ASSERT_TRUE(ds.addNew());
    ASSERT_TRUE(ds.setField("idno", "000001"));
    const Status refused = ds.setField("datereg", "02/30/2010");
    EXPECT_FALSE(refused);
    EXPECT_TRUE(refused.error().contains("datereg"));
    ds.cancelUpdate();
    EXPECT_FALSE(ds.update());
    EXPECT_EQ(m_db.scalar("SELECT count(*) FROM members")->toInt(), 0);
}

// Both rows hold the same values, yet only the second in rowid order changes, so the cursor tells
// rows apart by more than their values.
TEST_F(DataSourceTest, EditWritesTheCurrentRowOnlyEvenAmongEqualRows) {
    addMember("000001", "SANTOS", "1");
    addMember("000001", "SANTOS", "1");
    DataSource ds(m_path, {"members"});
    ASSERT_TRUE(ds.refresh());
    ASSERT_TRUE(ds.moveNext());
    ASSERT_TRUE(ds.edit());
    ASSERT_TRUE(ds.setField("lastname", "REYES"));
    ASSERT_TRUE(ds.update());
    EXPECT_EQ(column("SELECT lastname FROM members ORDER BY rowid"),
              QStringList({"SANTOS", "REYES"}));
    EXPECT_EQ(ds.value("lastname").toString(), "REYES"); // the cursor reads the new value
}

// The row is deleted through m_db after refresh. edit and setField still succeed on the cursor's
// copy, but update fails and nothing is written back.
TEST_F(DataSourceTest, EditOfARowDeletedElsewhereFailsInsteadOfPretendingToSave) {
    addMember("000001", "SANTOS", "1");
    DataSource ds(m_path, {"members"});
    ASSERT_TRUE(ds.refresh());
    ASSERT_TRUE(m_db.exec("DELETE FROM members"));
    ASSERT_TRUE(ds.edit());
    ASSERT_TRUE(ds.setField("lastname", "REYES"));
    EXPECT_FALSE(ds.update());
    EXPECT_EQ(m_db.scalar("SELECT count(*) FROM members")->toInt(), 0);
}

// For 000001 the source holds 000010, 000011 and 000012. Deleting position 1 removes 000011, and
// the cursor then shows 000012 at the same position.
TEST_F(DataSourceTest, DeleteCurrentMovesOnAndDeleteAllTakesOnlyTheSourcesRows) {
    ASSERT_TRUE(m_db.exec("INSERT INTO uplines (idno, idno2) VALUES ('000001', '000010'), "
                          "('000001', '000011'), ('000001', '000012'), ('000002', '000010')"));
    DataSource ds(m_path, {"uplines", "idno = ?", {"000001"}, "idno2"});
    ASSERT_TRUE(ds.refresh());
    ASSERT_TRUE(ds.moveTo(1));
    ASSERT_TRUE(ds.deleteCurrent());
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.value("idno2").toString(), "000012");
    EXPECT_EQ(column("SELECT idno2 FROM uplines WHERE idno='000001' ORDER BY idno2"),
              QStringList({"000010", "000012"}));

    // A row moved out of the source elsewhere is no longer ours to delete.
    ASSERT_TRUE(m_db.exec("UPDATE uplines SET idno='000003' WHERE idno2='000012'"));
    // deleteAll removes 000010 and leaves 000012, now under 000003, though the source ends empty.
    ASSERT_TRUE(ds.deleteAll());
    EXPECT_EQ(ds.recordCount(), 0);
    EXPECT_EQ(column("SELECT idno || '/' || idno2 FROM uplines ORDER BY idno"),
              QStringList({"000002/000010", "000003/000012"}));
}

TEST_F(DataSourceTest, HoldsNoLockBetweenOperations) {
    addMember("000001", "SANTOS", "1");
    DataSource ds(m_path, {"members", {}, {}, "idno"});
    ASSERT_TRUE(ds.refresh());
    ASSERT_TRUE(ds.findFirst("idno = ?", {"000001"}));
    EXPECT_EQ(ds.value("lastname").toString(), "SANTOS");
    ASSERT_TRUE(ds.edit());
    ASSERT_TRUE(ds.setField("lastname", "REYES"));
    ASSERT_TRUE(ds.update());

    // Another workstation writes between our operations without waiting for us.
    auto other = Database::open(m_path);
    ASSERT_TRUE(other.ok());
    // With a zero busy timeout the second connection fails at once on a lock instead of waiting.
    // Its commit succeeding shows the DataSource kept no lock after find, edit and update.
    ASSERT_TRUE(other->exec("PRAGMA busy_timeout = 0"));
    {
        UnitOfWork work(*other);
        ASSERT_TRUE(work.started()) << work.started().error().toStdString();
        ASSERT_TRUE(other->exec("INSERT INTO members (idno) VALUES ('000002')"));
        ASSERT_TRUE(work.commit());
    }
    ASSERT_TRUE(ds.refresh());
    EXPECT_EQ(ds.recordCount(), 2);
}

TEST_F(DataSourceTest, ReadsRowsOnDemandAcrossBlocksOfALargeSource) {
    {
        UnitOfWork work(m_db);
        // Item i is named ITEM 999-i, so name order reverses the codes: position p holds ITEM p
        // and code 999-p.
        for (int i = 0; i < 1000; ++i)
            ASSERT_TRUE(m_db.exec("INSERT INTO items (itemcode, itemname) VALUES (?, ?)",
                                  {QString::number(i).rightJustified(8, '0'),
                                   QString("ITEM %1").arg(999 - i, 3, 10, QLatin1Char('0'))}));
        ASSERT_TRUE(work.commit());
    }
    DataSource ds(m_path, {"items", {}, {}, "itemname"});
    ASSERT_TRUE(ds.refresh());
    ASSERT_EQ(ds.recordCount(), 1000);
    EXPECT_EQ(ds.recordAt(0).value("itemcode").toString(), "00000999");
    EXPECT_EQ(ds.recordAt(999).value("itemcode").toString(), "00000000");
    // Positions are read out of sequence, forward to 500 and back to 130, so rows must be fetched
    // wherever asked.
    for (int p : {63, 64, 500, 130})
        EXPECT_EQ(ds.recordAt(p).value("itemname").toString(),
                  QString("ITEM %1").arg(p, 3, 10, QLatin1Char('0')))
            << p;
    // item 5% matches ITEM 500 to 599 in any case, and the first of them in name order sits at
    // position 500.
    EXPECT_TRUE(ds.findFirst("itemname like ?", {"item 5%"}));
    EXPECT_EQ(ds.position(), 500);
}

// Field groups are saved by position, so these tables must keep their documented order.
TEST(YearSchema, EntryTablesKeepTheirColumnOrder) {
    TempFiles files;
    auto db = Database::open(files.make(FileKind::Year));
    ASSERT_TRUE(db.ok());
    // Names are lowered before comparing, so only names and order are checked, not their case.
    const auto lower = [](QStringList names) {
        for (QString &n : names)
            n = n.toLower();
        return names;
    };
    const struct {
        const char *table;
        QStringList columns;
    } tables[] = {
        {"members",
         {"idno", "lastname", "firstname", "middlename", "address", "telno", "sex", "statcode",
          "statdesc", "datereg", "actives", "credits"}},
        {"dr",
         {"drno", "sino", "dates", "tocode", "todesc", "fromcode", "fromdesc", "reccode", "recdesc",
          "remarks", "discount", "posted", "dateposted"}},
        {"tra", {"trano",      "dates",    "outcode",   "outdesc",   "namecode", "namedesc",
                 "nameadd",    "reccode",  "recdesc",   "statcode",  "tratype",  "upcode",
                 "updesc",     "discount", "discount2", "discount3", "times",    "posted",
                 "dateposted", "duedate",  "nets",      "prompt"}},
        {"tradetails",
         {"itemcode", "itemdesc", "pricecode", "price", "pricedesc", "qty", "grossamount",
          "discount", "netamount", "trano", "posted"}},
        {"ofr",
         {"orno", "dates", "times", "tradesc", "paycode", "paydesc", "amount", "surcharge",
          "reccode", "recdesc", "remarks", "areacode", "areadesc", "charpay", "tracode", "duedate",
          "promptz", "posted", "dateposted"}},
    };
    for (const auto &t : tables)
        EXPECT_EQ(lower(db->columns(t.table)), t.columns) << t.table;
}

} // namespace
