/*
 * Table-driven tests of signIn, each case against a fresh copy of the staff users file. They check
 * the refusal message and the field to focus for each way sign-in fails, and the level, level name
 * and display name filled in on success. They also check that only a successful sign-in stamps
 * today's date as the user's last access. A second test checks the rest of the signed-in record
 * and the captions built from it.
 */
#include "shell/product.h"
#include "shell/users.h"
#include "staff_users.h"

#include <gtest/gtest.h>

using namespace lumo;

namespace {

// Common end of every refusal message; each case puts "Sorry " and the user name in front of it.
const QString kRefusalTail = QStringLiteral(", access not granted to you by the system. Your "
                                            "password maybe invalid or you are not a valid user.");

} // namespace

TEST(SignIn, ChecksInOrderAndFillsTheSignInRecord) {
    using Field = SignInOutcome::Field;
    // The cases show two rules: the user name and password match ignoring case, and a leading $ is
    // dropped only when Enter submitted the password. Without Enter, "$SECRET" is compared with
    // its $ and refused.
    const struct {
        const char *what;
        QString user, password;
        bool withEnter;
        QString message; // empty: signed in
        Field focus;
        int level;
        QString levelName, displayName;
    } cases[] = {
        {"empty user name", "", "SECRET", true, "Username field is empty. Please input something.",
         Field::UserName, 0, "", ""},
        {"empty password", "ANNA", "", true, "Password field is empty. Please input something.",
         Field::Password, 0, "", ""},
        {"wrong password", "ANNA", "WRONG", true, "Sorry ANNA" + kRefusalTail, Field::UserName, 0,
         "", ""},
        {"unknown user", "NOBODY", "SECRET", true, "Sorry NOBODY" + kRefusalTail, Field::UserName,
         0, "", ""},
        {"the user name of one user with another's password", "ANNA", "D3V", true,
         "Sorry ANNA" + kRefusalTail, Field::UserName, 0, "", ""},
        {"scanned password not submitted with Enter keeps its $", "ANNA", "$SECRET", false,
         "Sorry ANNA" + kRefusalTail, Field::UserName, 0, "", ""},
        {"scanned password submitted with Enter", "ANNA", "$SECRET", true, "", Field::None, 3,
         "Encoder Access", "ANNA"},
        {"case is ignored; the display name keeps the rest as typed", "anna", "secret", false, "",
         Field::None, 3, "Encoder Access", "Anna"},
        {"level 5", "DEV", "D3V", false, "", Field::None, 5, "Developer", "DEV"},
        {"a stored level outside 1 to 5 has no name", "ODD", "SEVEN", false, "", Field::None, 7, "",
         "ODD"},
    };
    // A fixed date, so the stamp written on success can be compared exactly.
    const QDate today(2010, 3, 5);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy per case keeps one case's lastaccess stamp from showing up in the next.
        test::TempFiles files;
        const QString path = test::copyStaffUsers(files);
        auto users = UsersFile::open(path);
        ASSERT_TRUE(users);
        const SignInOutcome out = signIn(*users, c.user, c.password, c.withEnter, today);
        EXPECT_FALSE(out.fileFailure);
        EXPECT_EQ(out.message, c.message);
        EXPECT_EQ(out.ok, c.message.isEmpty());
        EXPECT_EQ(out.focus, c.focus);
        // Read straight from the users file rather than from the outcome, so the test sees what
        // was actually stored.
        const QDate stamped = test::lastAccessOf(path, c.user);
        if (!out.ok) {
            EXPECT_FALSE(out.user.signedIn());
            EXPECT_FALSE(stamped.isValid()) << "a refused sign-in leaves lastaccess alone";
            continue;
        }
        EXPECT_EQ(out.user.level, c.level);
        EXPECT_EQ(out.user.levelName, c.levelName);
        EXPECT_EQ(out.user.displayName, c.displayName);
        // userName keeps the text exactly as typed, while displayName may differ: typed "anna"
        // gives userName "anna" and displayName "Anna".
        EXPECT_EQ(out.user.userName, c.user);
        EXPECT_EQ(stamped, today);
    }
}

TEST(SignIn, SignedInRecordCarriesTheRowsNamesAndCaptions) {
    test::TempFiles files;
    auto users = UsersFile::open(test::copyStaffUsers(files));
    ASSERT_TRUE(users);
    const SignInOutcome anna = signIn(*users, "ANNA", "SECRET", false, QDate(2010, 3, 5));
    ASSERT_TRUE(anna.ok);
    EXPECT_EQ(anna.user.fullName, "ANNA CRUZ");
    EXPECT_EQ(anna.user.nameCode, "000123");
    EXPECT_EQ(anna.user.memberName, "UNKNOWN");
    EXPECT_FALSE(anna.user.superUser);
    EXPECT_EQ(mainWindowCaption(anna.user),
              "Online LUMO Credit/Sales and Inventory System vWin.8         Username: ANNA"
              "         Level of Access: 3 (Encoder Access)");
    EXPECT_EQ(logOffCaption(anna.user), "&Log Off ANNA...");
    EXPECT_EQ(aboutCaption(), "&About Online LUMO Credit/Sales and Inventory System vWin.8...");

    // SUPERVISOR is not in the staff list passed to copyStaffUsers; it is one of the starter
    // accounts, which the helper gives "KVX".
    const SignInOutcome super = signIn(*users, "SUPERVISOR", "KVX", false, QDate(2010, 3, 5));
    ASSERT_TRUE(super.ok);
    EXPECT_TRUE(super.user.superUser);
}
