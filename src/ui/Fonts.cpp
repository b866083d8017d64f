/*
 * Maps the designs' font names onto installed families and turns design point sizes into pixel
 * sizes.
 */
#include "ui/Fonts.h"

#include <QFont>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "state/ProgramState.h"

void InstallFontSubstitutions() {
  // Display faces map to the rounded and square Nanum families, body faces to Nanum Gothic.
  QFont::insertSubstitutions(QStringLiteral("여기어때 잘난체"), QStringList{QStringLiteral("NanumSquareRound"), QStringLiteral("NanumGothic")});
  QFont::insertSubstitutions(QStringLiteral("Mapo당인리발전소"), QStringList{QStringLiteral("NanumSquare"), QStringLiteral("NanumGothic")});
  QFont::insertSubstitutions(QStringLiteral("나눔고딕"), QStringList{QStringLiteral("NanumGothic")});
  QFont::insertSubstitutions(QStringLiteral("굴림"), QStringList{QStringLiteral("NanumGothic")});
  QFont::insertSubstitutions(QStringLiteral("돋움"), QStringList{QStringLiteral("NanumBarunGothic"), QStringLiteral("NanumGothic")});
}

int FontPixelSize(double points) {
  // A zero or negative measure falls back to 15, so the division below never divides by zero.
  const int32_t twips = gTwipsPerPixelY > 0 ? gTwipsPerPixelY : 15;
  // At 20 twips per point and 15 twips per pixel, 12 points is 16 pixels and 9 points is 12. 0.2
  // points rounds to 0 and is held up at 1.
  return std::max(1, int(std::floor(points * 20.0 / twips + 0.5)));
}
