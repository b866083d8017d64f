#pragma once
// Modal message boxes, behind a seam so tests can record them instead of blocking.
#include <QString>
#include <functional>

enum class MsgIcon { None, Critical };

// Shows a modal box with an OK button and the application's title; returns when it is closed.
void ShowMessage(const QString& text, MsgIcon icon);

using MessageHandler = std::function<void(const QString& text, MsgIcon icon)>;
// An empty handler restores the real box.
void SetMessageHandler(MessageHandler handler);
