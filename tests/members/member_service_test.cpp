/*
 * Tests MemberRegister, which opens the year by path for one MemberEditor and answers each request
 * with an Outcome. An Outcome is a success, a refusal naming a field, an in-use result listing the
 * columns that refer to the member, or a failure. The register checks fields in a fixed order and
 * saves a member as new, existing or either. It guards credit-line changes and I.D. editing by
 * level and super-user rights, and checks deletions. A save also carries the display name into
 * document rows and may set one upline; a rename that fails is expected to leave the member row
 * unchanged.
 */
#include "members/member_register.h"

#include "member_year.h"

#include <gtest/gtest.h>

using namespace lumo;
using lumo::test::MemberYear;

namespace {

const QString kMember = QStringLiteral("000123");

// Credits default to 0.00 and the middle name comes last, unlike the fields helper of the register
// tests.
MemberFields form(const QString &idno, const QString &last, const QString &first,
                  const QString &credits = QStringLiteral("0.00"),
                  const QString &middle = QString()) {
    return {idno,    last, first, middle, QStringLiteral("12 RIZAL ST."), QStringLiteral("0917"),
            "FEMALE", "1", "FRANCHISE DEALER", "March 5, 2010", "YES", credits};
}

// Three editors are used below: level 3, level 4 without super-user rights, and a level 5
// super-user. Only the last may change a credit line.
const MemberEditor kClerk{QStringLiteral("Rose"), 3, false};
const MemberEditor kLevelFour{QStringLiteral("Custodians"), 4, false};
const MemberEditor kSuperUser{QStringLiteral("Supervisor"), 5, true};

TEST(MemberRegisterChecks, RefuseInTheirOrderNamingTheField) {
    // 51 characters, one over the limit of 50.
    const QString longName(51, QLatin1Char('A'));
    const struct {
        const char *id;
        QString last;
        const char *first;
        QString message;
        int field;
    } cases[] = {
        {"", "CRUZ", "ANA", "I.D. No. field should not be empty or 000000. Re-check entries.",
         MemberField::IdNo},
        {"000000", "", "", "I.D. No. field should not be empty or 000000. Re-check entries.",
         MemberField::IdNo},
        {"000005", "", "", "Last Name field should not be empty. Re-check entries.",
         MemberField::LastName},
        {"000005", "*CRUZ", "",
         "Asterisk in filename error. (*) character is reserved for rebates notation. Re-check "
         "entries.",
         MemberField::LastName},
        {"000005", "CRUZ", " ", "First Name field should not be empty. Re-check entries.",
         MemberField::FirstName},
        {"0000055", "CRUZ", "ANA",
         "I.D. No. field should be one line of at most 6 characters. Re-check entries.",
         MemberField::IdNo},
        {"000005", longName, "ANA",
         "Last Name field should be one line of at most 50 characters. Re-check entries.",
         MemberField::LastName},
        {"000005", "CRUZ", "ANA\nMARIE",
         "First Name field should be one line of at most 50 characters. Re-check entries.",
         MemberField::FirstName},
    };
    // The cases show the order of the checks: an empty or 000000 I.D. comes before an empty last
    // name, and the last name, including its asterisk check, comes before the first name. A blank
    // first name counts as empty, and a newline breaks the one-line rule.
    MemberYear year;
    // A super-user, so rights never cause a refusal in this test.
    const MemberRegister reg(year.path, kSuperUser);
    for (const auto &c : cases) {
        const MemberFields f = form(QLatin1String(c.id), c.last, QLatin1String(c.first));
        // check is static and needs no database.
        const Outcome checked = MemberRegister::check(f);
        ASSERT_TRUE(checked.isRefused()) << c.message.toStdString();
        EXPECT_EQ(checked.message(), c.message);
        EXPECT_EQ(checked.field(), c.field) << c.message.toStdString();
        // The save runs the same checks and stores nothing.
        const auto saved = reg.save(f, MemberRegister::SaveAs::Either);
        EXPECT_TRUE(saved.isRefused());
        EXPECT_EQ(saved.message(), c.message);
    }
    // None of the refused saves stored a row.
    EXPECT_EQ(year.text("SELECT count(*) FROM members"), "0");
    // A successful Outcome converts to true.
    EXPECT_TRUE(MemberRegister::check(form(kMember, "CRUZ", "ANA")));
}

TEST(MemberRegisterSave, AddsThenUpdatesAndCountsTheRenamedRows) {
    MemberYear year;
    // Documents that already name the member under an old name before it exists.
    year.row("dr", {"DRNo", "reccode", "recdesc"}, {"000001", kMember, "OLD"});
    year.row("tra", {"TRANo", "namecode", "namedesc", "upcode", "updesc"},
             {"000001", kMember, "OLD", kMember, "OLD"});
    // A level 3 clerk may add, and may update as long as the credit line stays the same.
    const MemberRegister reg(year.path, kClerk);

    const auto added = reg.save(form(kMember, "CRUZ", "ANA", "500.00"),
                                MemberRegister::SaveAs::Either);
    ASSERT_TRUE(added) << added.message().toStdString();
    EXPECT_FALSE(added.value().updated);
    EXPECT_EQ(added.value().name, "CRUZ, ANA");
    EXPECT_EQ(added.value().documentsRenamed, 0);
    // An add renames nothing, so the D.R. still holds its old name.
    EXPECT_EQ(year.text("SELECT recdesc FROM dr"), "OLD");

    // The credits match the stored 500.00, so the clerk's update is not a credit-line change.
    const auto updated = reg.save(form(kMember, "CRUZ", "ANA", "500.00", "LIM"),
                                  MemberRegister::SaveAs::Either);
    ASSERT_TRUE(updated) << updated.message().toStdString();
    EXPECT_TRUE(updated.value().updated);
    EXPECT_EQ(updated.value().name, "CRUZ, ANA L.");
    // The D.R., and the T.R.A. twice: as its dealer and as its upline.
    EXPECT_EQ(updated.value().documentsRenamed, 3);
    EXPECT_EQ(year.text("SELECT namedesc || '|' || updesc FROM tra"), "CRUZ, ANA L.|CRUZ, ANA L.");
}

// The screen said new or shown; another workstation changed that meanwhile.
TEST(MemberRegisterSave, WhatTheScreenAssumedIsCheckedInsideTheSave) {
    MemberYear year;
    const MemberRegister reg(year.path, kSuperUser);
    // Saving as existing when the member is absent is a failure, not a refusal, and adds nothing.
    const auto gone = reg.save(form(kMember, "CRUZ", "ANA"), MemberRegister::SaveAs::Existing);
    EXPECT_TRUE(gone.isFailed());
    EXPECT_TRUE(gone.message().contains("no longer in the register")) << gone.message().toStdString();
    EXPECT_EQ(year.text("SELECT count(*) FROM members"), "0");

    year.member(kMember, "SANTOS", "MARIA");
    // Saving as new when the I.D. is present fails and leaves the stored row as it was.
    const auto taken = reg.save(form(kMember, "CRUZ", "ANA"), MemberRegister::SaveAs::New);
    EXPECT_TRUE(taken.isFailed());
    EXPECT_TRUE(taken.message().contains("already in the register")) << taken.message().toStdString();
    EXPECT_EQ(year.text("SELECT lastname FROM members"), "SANTOS");
}

TEST(MemberRegisterSave, OnlyTheSuperUserOfLevelFourOrMoreChangesACreditLine) {
    const struct {
        MemberEditor editor;
        const char *credits;
        bool stored;
    } cases[] = {
        {kLevelFour, "750.00", false},
        {kClerk, "750", false},
        {kLevelFour, "0.00", true}, // the stored credit line unchanged
        {kSuperUser, "750.00", true},
        {{QStringLiteral("Boss"), 3, true}, "750.00", false},
    };
    // Each case starts from a fresh member whose credit line is the one stored by the year helper.
    for (const auto &c : cases) {
        MemberYear year;
        year.member(kMember, "SANTOS", "MARIA");
        const MemberRegister reg(year.path, c.editor);
        // The right needs both super-user rights and a level of 4 or more; a level 3 super-user
        // does not qualify.
        EXPECT_EQ(reg.mayChangeCreditLine(), c.editor.superUser && c.editor.level >= 4);
        const auto saved = reg.save(form(kMember, "REYES", "MARIA", QLatin1String(c.credits)),
                                    MemberRegister::SaveAs::Existing);
        // A different value is refused whether written as 750 or 750.00. A level 4 editor saving
        // the unchanged 0.00 is accepted.
        EXPECT_EQ(bool(saved), c.stored) << c.editor.displayName.toStdString() << " " << c.credits;
        if (!c.stored) {
            EXPECT_TRUE(saved.isRefused());
            // The refusal names the credits field, and the last name in the same save is not
            // stored either.
            EXPECT_EQ(saved.field(), MemberField::Credits);
        }
        EXPECT_EQ(year.text("SELECT lastname FROM members"), c.stored ? "REYES" : "SANTOS");
    }
    // A new member's credit line is anyone's.
    MemberYear year;
    // Under SaveAs::New the credit-line guard does not apply.
    EXPECT_TRUE(MemberRegister(year.path, kClerk)
                    .save(form(kMember, "CRUZ", "ANA", "900.00"), MemberRegister::SaveAs::New));
}

TEST(MemberRegisterSave, AnUplineGivenWithTheSaveIsAllOrNothing) {
    MemberYear year;
    year.member("000500", "REYES", "LUZ", "DIAZ");
    year.member("000600", "LIM", "AIDA");
    const MemberRegister reg(year.path, kSuperUser);

    // The unknown upline is refused before the member is added, so the member does not exist
    // afterwards.
    const auto unknown =
        reg.save(form(kMember, "CRUZ", "ANA"), MemberRegister::SaveAs::Either, "000999");
    EXPECT_TRUE(unknown.isRefused());
    EXPECT_EQ(unknown.message(), "Upline I.D. No. 000999 not found in database. Re-check entries.");
    EXPECT_EQ(year.text("SELECT count(*) FROM members WHERE idno = ?", {kMember}), "0");

    ASSERT_TRUE(reg.save(form(kMember, "CRUZ", "ANA"), MemberRegister::SaveAs::Either, "000500"));
    // The uplines row holds the member in idno and the upline's I.D. and name parts in idno2,
    // lastname and middlename.
    EXPECT_EQ(year.text("SELECT idno2 || '|' || lastname || '|' || middlename FROM uplines WHERE "
                        "idno = ?",
                        {kMember}),
              "000500|REYES|DIAZ");
    // The same upline again changes nothing; another one is refused and the change with it.
    EXPECT_TRUE(reg.save(form(kMember, "CRUZ", "ANA"), MemberRegister::SaveAs::Either, "000500"));
    // A second, different upline is refused, and the name change in the same save is dropped with
    // it.
    const auto second =
        reg.save(form(kMember, "DELA CRUZ", "ANA"), MemberRegister::SaveAs::Either, "000600");
    EXPECT_TRUE(second.isRefused());
    EXPECT_EQ(second.message(), "Only one Upline is allowed for this system.");
    EXPECT_EQ(year.text("SELECT lastname FROM members WHERE idno = ?", {kMember}), "CRUZ");
    EXPECT_EQ(year.text("SELECT count(*) FROM uplines"), "1");
}

// A rename that cannot reach every copy of the name must not leave the member's row changed: the
// row and its copies are written and committed together.
TEST(MemberRegisterSave, AFailedRenameKeepsTheMemberRowAsItWas) {
    MemberYear year;
    year.member(kMember, "SANTOS", "MARIA");
    year.row("dr", {"DRNo", "reccode", "recdesc"}, {"000001", kMember, "SANTOS, MARIA"});
    // The last copy the rename writes cannot be written.
    ASSERT_TRUE(year.db.exec("CREATE TRIGGER no_upline_rename BEFORE UPDATE ON uplines BEGIN "
                             "SELECT RAISE(ABORT, 'uplines are read-only'); END"));
    // This row names the member as upline, so the rename must update it and runs into the trigger
    // after the D.R. copy.
    year.row("uplines", {"idno", "idno2", "lastname"}, {"000777", kMember, "SANTOS"});
    const QString before = year.dump();

    const auto saved = MemberRegister(year.path, kSuperUser)
                           .save(form(kMember, "REYES", "MARIA"), MemberRegister::SaveAs::Existing);
    // The failure carries the database's own message from the trigger.
    EXPECT_TRUE(saved.isFailed());
    EXPECT_TRUE(saved.message().contains("read-only")) << saved.message().toStdString();
    EXPECT_EQ(year.dump(), before);
    // updateMember on its own also fails and keeps the D.R. copy and the member row as they were.
    EXPECT_FALSE(updateMember(year.db, form(kMember, "REYES", "MARIA")));
    EXPECT_EQ(year.dump(), before);
}

TEST(MemberRegisterDelete, SaysWhatNamesTheMemberOrThatThereIsNone) {
    MemberYear year;
    year.member(kMember, "SANTOS", "MARIA");
    year.member("000124", "CRUZ", "ANA");
    // A receipt the member paid and an area whose secretary the member is both refer to the I.D.
    year.row("ofr", {"ORNo", "paycode"}, {"00000001", kMember});
    year.row("dummy", {"areacode", "fdcode"}, {"000001", kMember});
    const MemberRegister reg(year.path, kClerk);

    const QString inUse = "I.D. No. 000123 is being used by the system. You can not delete this "
                          "I.D. number unless you remove its links. Thank you.";
    const Outcome checked = reg.checkDelete(kMember);
    EXPECT_TRUE(checked.isInUse());
    EXPECT_EQ(checked.message(), inUse);
    // Each referring column is listed as table.column, in the order the check visits them.
    EXPECT_EQ(checked.users(), QStringList({"ofr.paycode", "dummy.fdcode"}));
    // remove makes the same check and deletes nothing.
    const Outcome removed = reg.remove(kMember);
    EXPECT_TRUE(removed.isInUse());
    EXPECT_EQ(removed.message(), inUse);

    EXPECT_TRUE(reg.checkDelete("000124"));
    EXPECT_TRUE(reg.remove("000124"));
    // The second remove finds nothing and is a refusal, not a failure.
    const Outcome again = reg.remove("000124");
    EXPECT_TRUE(again.isRefused());
    EXPECT_EQ(again.message(), "I.D. No. 000124 not found in database. Re-check entries.");
    EXPECT_EQ(year.text("SELECT group_concat(idno) FROM members"), kMember);
}

TEST(MemberRegisterLevels, EditingAnIdIsForLevelsFourAndFive) {
    MemberYear year;
    for (int level = 1; level <= 5; ++level) {
        // Super-user rights play no part here; only the level decides.
        const Outcome may = MemberRegister(year.path, {"Rose", level, false}).mayEditId();
        EXPECT_EQ(bool(may), level >= 4) << level;
        if (level < 4) {
            // The message names the editor's display name and level: for level 2 it reads ...is
            // only 2. Thank you.
            EXPECT_EQ(may.message(), "Only users with level access of 4 are allowed to use this "
                                     "option. Your level of access Rose is only " +
                                         QString::number(level) + ". Thank you.");
        }
    }
}

} // namespace
