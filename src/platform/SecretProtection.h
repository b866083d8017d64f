#pragma once
// Secrets kept at rest for the current user only: a text is sealed with a key that lives in a
// file only this user can read, and stored as Base64 of (version, nonce, sealed box).
#include <QString>
#include <optional>

// The sealed, Base64 form of a text; nothing when it cannot be sealed (no usable key file).
// Creates the key file on first use.
std::optional<QString> ProtectSecret(const QString& plain);

// The text a sealed form holds; nothing when the form is not one this user's key opens
// (not Base64, wrong version or length, another key, tampered, no key file). Never creates a key.
std::optional<QString> UnprotectSecret(const QString& sealed);

// $XDG_DATA_HOME/Brenvik (or ~/.local/share/Brenvik) and the key file inside it.
QString SecretKeyFolder();
QString SecretKeyFilePath();
