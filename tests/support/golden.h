#pragma once

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace lumo::test {

// Compares a text with the expected text kept in a file beside the tests. LUMO_UPDATE_GOLDEN=1
// rewrites the file instead, after a deliberate change (read the difference before committing).
inline void expectGolden(const QString &text, const QString &path) {
    QFile golden(path);
    if (qEnvironmentVariableIntValue("LUMO_UPDATE_GOLDEN") == 1) {
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        golden.write(text.toUtf8());
        return;
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << "missing " << path.toStdString();
    EXPECT_EQ(text.toStdString(), QString::fromUtf8(golden.readAll()).toStdString());
}

} // namespace lumo::test
