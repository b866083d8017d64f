#pragma once
// Where the web service lives: the key ServiceHost of section Set in the configuration file,
// a host name, an IPv4 address or a bracketed IPv6 address, with an optional port. Nothing
// else (no scheme, path, user, query or blanks) ever reaches the service address.
#include <QString>
#include <optional>

bool IsServiceHost(const QString& value);

// The configured host; the default (the bundled demo service) when the key is missing or empty.
// Nothing, with a line in the main log naming the value, when the key holds anything but a host:
// then no request goes anywhere.
std::optional<QString> ServiceHost();
