#pragma once
// Where the web service lives: the key ServiceHost of section Set in the configuration file,
// a host name, an IPv4 address or a bracketed IPv6 address, with an optional port. Nothing
// else (no scheme, path, user, query or blanks) ever reaches the service address.
#include <QString>

inline constexpr const char* kDefaultServiceHost = "127.0.0.1:18080";

bool IsServiceHost(const QString& value);
