#pragma once
// The login window as designed: its controls' design values, held once, in the order the window
// makes them, which is their tab order. Everything the user reads besides the typed text belongs
// to the background picture; the controls lie over it.
#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

enum class LoginControlKind {
  IdBox,        // the shop ID: centred text in the boxes' font
  PasswordBox,  // the password: the same, every character shown as "*"
  Toggle,       // a picture toggle: element 0 keeps the account, 1 logs in by itself at the next start
  LoginArea,    // the login button area, over the button drawn in the background picture
  WaitPanel,    // the waiting panel in the system's window colour; the load centres and hides it
  WaitPicture,  // the waiting picture, inside the waiting panel
};

struct LoginControl {
  LoginControlKind kind = LoginControlKind::IdBox;
  QString name;
  QRect place;    // in the window (the waiting panel: its size alone); the waiting picture's in the panel
  int index = 0;  // a toggle's element
};

inline constexpr QSize kLoginWindowSize{450, 515};
// The boxes' font, bold.
inline const QString kLoginBoxFontFamily = QStringLiteral("여기어때 잘난체");
inline constexpr int kLoginBoxFontPoints = 24;
// The login area while login is not possible: an opaque dark cover over the drawn button.
inline const QColor kLoginCover{45, 36, 29};

const std::vector<LoginControl>& LoginDesign();
