#pragma once
// Qt's QTextToSpeech as the speech engine's connection to speech-dispatcher, with a Korean voice
// where there is one. Its constructor blocks while it fetches and parses the list of every voice
// from speech-dispatcher (see TextToSpeechEngine.h): make it on the engine's thread only.
#include <QByteArray>
#include <functional>
#include <memory>

#include "display/announce/SpeechConnection.h"

// A new connection; nullptr when Qt has no speech engine at all.
std::unique_ptr<SpeechConnection> ConnectTextToSpeech();

// The locale variables of the environment, as setlocale(LC_ALL, "") reads them, that name a
// locale this machine lacks: "NAME=value" joined by ", ", or empty. Speech-dispatcher does not
// start under such a locale, so the engine's failure names them.
QString MissingLocales(const std::function<QByteArray(const char*)>& environment = [](const char* name) { return qgetenv(name); });
