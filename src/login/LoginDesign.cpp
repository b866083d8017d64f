// The login window as designed: its controls' design values, held once.
#include "login/LoginDesign.h"

const std::vector<LoginControl>& LoginDesign() {
  using K = LoginControlKind;
  // A function-local static, built on the first call and returned by reference afterwards. Its
  // entries follow creation and tab order, and only the toggles set index.
  static const std::vector<LoginControl> design{
      {K::IdBox, QStringLiteral("ID"), {51, 243, 342, 38}},
      {K::PasswordBox, QStringLiteral("PW"), {51, 309, 342, 38}},
      {K::Toggle, QStringLiteral("chkLoadValue(0)"), {42, 367, 29, 29}, 0},
      {K::Toggle, QStringLiteral("chkLoadValue(1)"), {230, 367, 29, 29}, 1},
      {K::LoginArea, QStringLiteral("lblLogin"), {50, 439, 350, 76}},
      {K::WaitPanel, QStringLiteral("picWait"), {0, 0, 100, 100}},
      {K::WaitPicture, QStringLiteral("imgWait"), {16, 16, 64, 64}},
  };
  return design;
}
