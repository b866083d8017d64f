#pragma once
// The service hosts that have answered a login over https, kept for the user beside the login
// record (key HttpsHosts of group Login in the per-user settings store, as "host[:port]" the way
// ServiceHost names them). The login falls back to plain http only for a host that never has:
// once a host speaks https, an https request that gets no answer is far more likely cut off by
// someone on the way, who would then read the password, than a service that lost its https.
#include <QString>

bool HasAnsweredOverHttps(const QString& host);
// Adds host to the list (once). False when the store could not be written.
bool RememberHttpsHost(const QString& host);
