/*
 * Hashes and checks passwords in libsodium's crypto_pwhash string format. The text first goes
 * through CleanEntry, so letter case and surrounding spaces do not matter. sodium_init runs once,
 * on first use.
 */
#include "store/passwords.h"

#include "store/formats.h"

#include <sodium.h>

namespace lumo {

namespace {
bool ready() {
    // sodium_init returns 1 when already initialised, which still counts as ready.
    static const bool initialised = sodium_init() >= 0;
    return initialised;
}
} // namespace

Result<QString> hashPassword(const QString &password) {
    if (!ready())
        return Result<QString>::failure(QStringLiteral("The password library could not start."));
    const QByteArray text = CleanEntry(password).toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, text.constData(), text.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return Result<QString>::failure(
            QStringLiteral("Not enough memory to protect the password."));
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString &storedHash, const QString &password) {
    // An empty stored hash never matches.
    if (!ready() || storedHash.isEmpty())
        return false;
    const QByteArray hash = storedHash.toLatin1();
    // crypto_pwhash_STRBYTES includes the terminating NUL, so a longer text cannot be a hash of
    // this format.
    if (hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray text = CleanEntry(password).toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), text.constData(), text.size()) == 0;
}

} // namespace lumo
