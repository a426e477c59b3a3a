/*
 * Tests that a year database opened read-only refuses every write, and that readOnlyQuery refuses
 * statements that would change data even on a connection that could write. The fixture creates a
 * fresh year file and inserts one area row, so every test starts from exactly one row. areas()
 * opens the file again on its own connection to count the rows stored there, and returns -1 when
 * that open fails.
 */
#include "temp_files.h"

#include "store/database.h"

#include <gtest/gtest.h>

using namespace lumo;

namespace {

class ReadOnlyDatabase : public testing::Test {
protected:
    void SetUp() override {
        m_year = m_files.make(FileKind::Year);
        auto db = Database::open(m_year);
        ASSERT_TRUE(db.ok());
        ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO area VALUES ('000001', 'SILAY', '')")));
    }
    int areas() {
        auto db = Database::open(m_year);
        // A separate connection counts what the file holds; -1 keeps a failed open apart from any
        // real count, including zero.
        return db ? db->scalar(QStringLiteral("SELECT count(*) FROM area"))->toInt() : -1;
    }
    test::TempFiles m_files;
    QString m_year;
};

TEST_F(ReadOnlyDatabase, AReadOnlyConnectionCannotWrite) {
    auto db = Database::openReadOnly(m_year);
    ASSERT_TRUE(db.ok()) << db.error().toStdString();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM area"))->toInt(), 1);
    EXPECT_FALSE(db->exec(QStringLiteral("DELETE FROM area")).ok());
    EXPECT_FALSE(db->exec(QStringLiteral("CREATE TABLE evil (a)")).ok());
    EXPECT_EQ(areas(), 1);
    // A read-only open of a path where no file exists must report failure.
    EXPECT_FALSE(Database::openReadOnly(m_files.path(QStringLiteral("none.mdb"))).ok());
}

TEST_F(ReadOnlyDatabase, AReadOnlyQueryRefusesAWriterBeforeItRuns) {
    // On a connection that could write, the statement itself is refused.
    auto db = Database::open(m_year);
    ASSERT_TRUE(db.ok());
    // With RETURNING a DELETE yields rows like a SELECT, yet it still changes the table, so it
    // must be refused as well.
    for (const char *sql : {"DELETE FROM area", "DELETE FROM area RETURNING codes",
                            "UPDATE area SET codes = 'X'", "DROP TABLE area"}) {
        SCOPED_TRACE(sql);
        const auto q = db->readOnlyQuery(QString::fromUtf8(sql));
        ASSERT_FALSE(q.ok());
        EXPECT_TRUE(q.error().contains(QLatin1String("would change the database")))
            << q.error().toStdString();
    }
    // None of the refused statements ran: the single fixture row is still stored.
    EXPECT_EQ(areas(), 1);
    // The code is bound to the placeholder, so a read-only query must also accept bound values.
    auto q = db->readOnlyQuery(QStringLiteral("SELECT codes FROM area WHERE codes = ?"),
                               {QStringLiteral("000001")});
    ASSERT_TRUE(q.ok()) << q.error().toStdString();
    ASSERT_TRUE(q->next());
    EXPECT_EQ(q->value(0).toString(), QStringLiteral("000001"));
}

} // namespace
