#pragma once
// Modal message boxes and the "end the program at once" exit, behind one seam so tests can
// record them instead of blocking or exiting.
#include <QString>
#include <functional>

enum class MsgIcon { None, Critical };

// Shows a modal box with an OK button and the application's title; returns when it is closed.
void ShowMessage(const QString& text, MsgIcon icon);

// Ends the process now: no window is asked, no unload handler runs.
void EndProgramNow();

using MessageHandler = std::function<void(const QString& text, MsgIcon icon)>;
using EndProgramHandler = std::function<void()>;
// An empty handler restores the real behaviour.
void SetMessageHandler(MessageHandler handler);
void SetEndProgramHandler(EndProgramHandler handler);
