/*
 * Checks the secretary (dummy F.D.) helpers. The pure functions cover the name with its optional
 * middle initial, the label that round-trips an I.D. and name, and the messages built from an
 * area's display name. The fixture opens a new year per test. Its rows() helper lists the dummy
 * table sorted by area code as pipe-joined text. The register tests show that saving leaves one
 * row per area and leaves other areas alone. They also show that a save failing from a lock or a
 * refused insert keeps the old secretary.
 */
#include "members/secretaries.h"

#include "../setup/fresh_year.h"
#include "members/areas.h"
#include "temp_files.h"

#include <QFile>

#include <gtest/gtest.h>

// Readable failures for texts.
static void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}

using namespace lumo;
using lumo::test::freshYear;
using lumo::test::TempFiles;

namespace {

// A middle name adds only its initial and a period; an empty one adds nothing, not even a trailing
// space.
TEST(SecretaryName, MiddleInitialOnlyWhenThereIsAMiddleName) {
    struct Case {
        const char *last, *first, *middle, *name;
    };
    const Case cases[] = {
        {"DELA CRUZ", "JUAN", "SANTOS", "DELA CRUZ, JUAN S."},
        {"DELA CRUZ", "JUAN", "", "DELA CRUZ, JUAN"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = secretaryName(c.last, c.first, c.middle);
        EXPECT_EQ(name, c.name);
        // the label carries the I.D. and the name, and gives both back
        const Secretary back = secretaryFromLabel(secretaryLabel("000123", name));
        EXPECT_EQ(back.fdcode, "000123");
        EXPECT_EQ(back.fdname, c.name);
    }
}

TEST(SecretaryMessages, NameTheAreaAsItIsDisplayed) {
    struct Case {
        const char *town, *province, *shown;
    };
    // An empty province gives the town alone, with no trailing comma.
    const Case cases[] = {{"LIPA CITY", "BATANGAS", "LIPA CITY, BATANGAS"},
                          {"POBLACION", "", "POBLACION"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        const QString area = areaDisplayName(c.town, c.province);
        EXPECT_EQ(
            secretarySavedMessage("CRUZ, ANA", area),
            QString("CRUZ, ANA is now the Secretary/Dummy F.D.\nof %1. Thank you.").arg(c.shown));
        EXPECT_EQ(
            secretaryDeleteQuestion(area),
            QString("Do you really want to remove the Secretary/Dummy F.D. of\n%1?").arg(c.shown));
        EXPECT_EQ(secretaryDeletedMessage(area),
                  QString("Secretary/Dummy F.D. of\n%1\nsuccessfully deleted.").arg(c.shown));
    }
}

class SecretariesTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = freshYear(files);
        db = *Database::open(path);
    }
    QStringList rows() {
        QStringList out;
        // Sorted by area code so the expected lists can be written in a fixed order.
        auto q = db.query("SELECT areacode, areadesc, fdcode, fdname FROM dummy ORDER BY areacode");
        while (q->next())
            out << QStringList{q->value(0).toString(), q->value(1).toString(),
                               q->value(2).toString(), q->value(3).toString()}
                       .join('|');
        return out;
    }
    TempFiles files;
    QString path;
    Database db;
};

TEST_F(SecretariesTest, AnAreaKeepsOneSecretaryAndOthersAreUntouched) {
    // Area 000013 is saved first and must come through every later step unchanged.
    ASSERT_TRUE(SecretaryRegister(db).save("000013", "LIPA", {"000200", "REYES, ROSA"}));
    // rows left by an old copy of the program: two for one area
    ASSERT_TRUE(db.exec("INSERT INTO dummy (areacode, fdcode) VALUES ('000012','000001')"));
    ASSERT_TRUE(db.exec("INSERT INTO dummy (areacode, fdcode) VALUES ('000012','000002')"));

    // The apostrophe and double quotes must be stored exactly as given.
    ASSERT_TRUE(
        SecretaryRegister(db).save("000012", "TANAUAN, BATANGAS", {"000123", "D'CRUZ, \"JO\""}));
    EXPECT_EQ(rows(), (QStringList{"000012|TANAUAN, BATANGAS|000123|D'CRUZ, \"JO\"",
                                   "000013|LIPA|000200|REYES, ROSA"}));
    auto found = findSecretary(db, "000012");
    ASSERT_TRUE(found.ok() && found->has_value());
    EXPECT_EQ((*found)->fdcode, "000123");

    // A second save replaces the secretary rather than adding a row.
    ASSERT_TRUE(SecretaryRegister(db).save("000012", "TANAUAN, BATANGAS", {"000124", "SY, LI"}));
    EXPECT_EQ(rows(), (QStringList{"000012|TANAUAN, BATANGAS|000124|SY, LI",
                                   "000013|LIPA|000200|REYES, ROSA"}));

    ASSERT_TRUE(SecretaryRegister(db).remove("000012"));
    EXPECT_EQ(rows(), QStringList{"000013|LIPA|000200|REYES, ROSA"});
    // An area with no secretary gives a successful lookup holding an empty optional.
    EXPECT_FALSE(findSecretary(db, "000012")->has_value());
}

TEST_F(SecretariesTest, ALockedFileKeepsTheOldSecretary) {
    ASSERT_TRUE(SecretaryRegister(db).save("000012", "TANAUAN", {"000123", "CRUZ, ANA"}));
    auto other = Database::open(path);
    // The second connection holds the write lock, and the 50 ms busy timeout makes the save fail
    // quickly instead of waiting.
    ASSERT_TRUE(other->exec("BEGIN IMMEDIATE"));
    ASSERT_TRUE(db.exec("PRAGMA busy_timeout = 50"));
    EXPECT_TRUE(SecretaryRegister(db).save("000012", "TANAUAN", {"000124", "SY, LI"}).isFailed());
    ASSERT_TRUE(other->exec("ROLLBACK"));
    // After the lock is released, the old secretary is still the only row.
    EXPECT_EQ(rows(), QStringList{"000012|TANAUAN|000123|CRUZ, ANA"});
}

TEST_F(SecretariesTest, AReplacementThatCannotStoreTheNewSecretaryKeepsTheOldOne) {
    ASSERT_TRUE(SecretaryRegister(db).save("000012", "TANAUAN", {"000123", "CRUZ, ANA"}));
    // the new row is refused after the old one is gone: nothing of the replacement may stay
    ASSERT_TRUE(db.exec("CREATE TRIGGER refuse_new BEFORE INSERT ON dummy "
                        "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    // The trigger's abort text must reach the outcome's message.
    const Outcome replaced = SecretaryRegister(db).save("000012", "TANAUAN", {"000124", "SY, LI"});
    EXPECT_TRUE(replaced.isFailed());
    EXPECT_TRUE(replaced.message().contains("disk full")) << replaced.message().toStdString();
    ASSERT_TRUE(db.exec("DROP TRIGGER refuse_new"));
    // The old row being back means the delete and the insert were undone together.
    EXPECT_EQ(rows(), QStringList{"000012|TANAUAN|000123|CRUZ, ANA"});
    // A separate connection confirms what was committed, not just what this connection sees.
    auto other = Database::open(path);
    EXPECT_EQ(other->scalar("SELECT fdcode FROM dummy WHERE areacode = '000012'")->toString(),
              "000123");
}

} // namespace
