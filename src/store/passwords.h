#pragma once

#include "store/result.h"

#include <QString>

namespace lumo {

// Passwords are kept as Argon2id hashes of their cleaned text (CleanEntry), so matching
// ignores case as the plain comparison did.
Result<QString> hashPassword(const QString &password);
bool verifyPassword(const QString &storedHash, const QString &password);

} // namespace lumo
