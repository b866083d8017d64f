#include "ui/Fonts.h"

#include <QFont>
#include <QStringList>

void InstallFontSubstitutions() {
  // Display faces map to the rounded and square Nanum families, body faces to Nanum Gothic.
  QFont::insertSubstitutions(QStringLiteral("여기어때 잘난체"), QStringList{QStringLiteral("NanumSquareRound"), QStringLiteral("NanumGothic")});
  QFont::insertSubstitutions(QStringLiteral("Mapo당인리발전소"), QStringList{QStringLiteral("NanumSquare"), QStringLiteral("NanumGothic")});
  QFont::insertSubstitutions(QStringLiteral("나눔고딕"), QStringList{QStringLiteral("NanumGothic")});
  QFont::insertSubstitutions(QStringLiteral("굴림"), QStringList{QStringLiteral("NanumGothic")});
  QFont::insertSubstitutions(QStringLiteral("돋움"), QStringList{QStringLiteral("NanumBarunGothic"), QStringLiteral("NanumGothic")});
}
