/*
 * Hashes passwords with libsodium's Argon2id string format and verifies typed passwords against
 * either a hash or a plain-text value. libsodium is initialised on first use. The work level
 * chosen with SetPasswordHashWork applies to every later new hash.
 */
#include "core/PasswordHash.h"

#include <sodium.h>

#include <stdexcept>

namespace {

void ensureSodium()
{
    // sodium_init runs once; a failure is kept in rc and rethrown on every later call.
    static const int rc = sodium_init();
    if (rc < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

const QLatin1String kHashPrefix("$argon2");

// A plain global with no locking, read by each HashPassword call.
THashWork hashWork = THashWork::Interactive;

} // namespace

void SetPasswordHashWork(THashWork work)
{
    hashWork = work;
}

QString HashPassword(const QString &password)
{
    ensureSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const bool least = hashWork == THashWork::Least;
    if (crypto_pwhash_str(out, utf8.constData(), quint64(utf8.size()),
                          least ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          least ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) !=
        0)
        throw std::runtime_error("out of memory while hashing a password");
    // The output is a NUL-terminated ASCII string, so reading it as Latin-1 keeps every byte.
    return QString::fromLatin1(out);
}

bool IsPasswordHash(const QString &stored)
{
    return stored.startsWith(kHashPrefix);
}

bool VerifyPassword(const QString &stored, const QString &password)
{
    // Text without the prefix is treated as plain text and needs no libsodium.
    if (!IsPasswordHash(stored))
        return stored == password;
    ensureSodium();
    const QByteArray hash = stored.toLatin1();
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), quint64(utf8.size())) == 0;
}
