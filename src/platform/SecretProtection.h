#pragma once
// Secrets kept at rest for the current user only: a text is sealed with a key that lives in a
// file only this user can read, and stored as Base64 of (version, nonce, sealed box).
#include <QString>
#include <optional>

// The sealed, Base64 form of a text; nothing when it cannot be sealed (no usable key file).
// Creates the key file on first use.
std::optional<QString> ProtectSecret(const QString& plain);

enum class SecretState {
  NotSealed,  // not in the sealed form: not Base64, another version, too short
  NotOpened,  // in the sealed form, but it does not open: the key is missing or refused, or the
              // box was sealed with another key or tampered with
  Opened,
};

struct OpenedSecret {
  SecretState state = SecretState::NotSealed;
  QString text;    // the secret, byte for byte, when opened
  QString reason;  // why a sealed form did not open (which check the key file failed, ...)
};

// Opens a stored field. Never creates a key.
OpenedSecret OpenSecret(const QString& field);

// The text a sealed form holds; nothing when it is not one that this user's key opens.
std::optional<QString> UnprotectSecret(const QString& sealed);

// $XDG_DATA_HOME/Brenvik (or ~/.local/share/Brenvik) and the key file inside it.
QString SecretKeyFolder();
QString SecretKeyFilePath();
