#pragma once

#include <QString>

// Operator passwords are stored as salted hashes (Argon2id, libsodium's crypto_pwhash_str).
// Older databases hold them in clear; a stored text that is not a hash counts as plain text.

// The work a new hash costs: libsodium's interactive limits, unless the test programs, which
// hash thousands of passwords, ask for the least. A stored hash carries its own limits, so a
// hash made either way verifies.
enum class THashWork { Interactive, Least };
void SetPasswordHashWork(THashWork work);

// A new salted hash of the password; throws std::runtime_error when out of memory.
QString HashPassword(const QString &password);
// Whether the stored text is a hash made by HashPassword.
bool IsPasswordHash(const QString &stored);
// Checks a typed password against a stored one: a hash is verified, plain text is compared
// exactly (case and spaces matter).
bool VerifyPassword(const QString &stored, const QString &password);
