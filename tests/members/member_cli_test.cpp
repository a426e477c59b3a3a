/*
 * Runs lumo-cli next-member-id on a year holding 000001 to 000004 and 000006, and expects the gap
 * 000005 on the first line of output. An extra argument must give a nonzero exit and an error
 * naming the command.
 */
#include "cli_run.h"
#include "member_year.h"

#include <gtest/gtest.h>

using namespace lumo;

namespace {

TEST(MemberCli, NextMemberIdPrintsTheLowestFreeId) {
    test::MemberYear year;
    for (const char *id : {"000001", "000002", "000003", "000004", "000006"})
        year.member(id, "X", "Y");
    const test::CliRun run = test::runCli({"--db", year.path, "next-member-id"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.lines().value(0), "000005");

    const test::CliRun wrong = test::runCli({"--db", year.path, "next-member-id", "5"});
    EXPECT_NE(wrong.exitCode, 0);
    EXPECT_TRUE(wrong.err.contains("next-member-id")) << wrong.err.toStdString();
}

} // namespace
