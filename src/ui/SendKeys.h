#pragma once
// The Tab key of the login window's Enter handling.
#include <QString>

// Key sending, limited to our own active window: "{TAB}" (any case, repeatable) moves the focus
// to the next control, as the Tab key would. With wait false the move happens when events next
// run; with wait true before the call returns. Other keys are ignored; nothing is ever sent to
// another program. Ends quietly on any error.
void SendKeys(const QString& keys, bool wait);
